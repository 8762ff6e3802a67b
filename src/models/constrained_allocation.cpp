// Applying the location constraints to a category's allocation.
#include "models/constrained_allocation.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "models/model_error.h"
#include "models/proportional_share.h"
#include "platform/number_text.h"

namespace forecast::models {

namespace {

// Limits for one (category, zone) cell gathered from the constraints. fixed marks a value settled
// before the regional share, either by an exact constraint or by a zone total, and fixedValue
// holds that value.
struct CellLimits {
  std::optional<double> exact;
  ShareBounds bounds;
  bool fixed = false;
  double fixedValue = 0;
};

// Tolerance is relative to b with a floor of 1: for b = 1000 the allowance is 1e-6, for b = 0.5 it
// is 1e-9.
bool Close(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// Run's steps depend on their order: limits are collected, contradictions resolved, zone totals
// fix their cells, and only then do the regional totals share what remains.
class Allocator {
 public:
  // Maps card zone numbers to indices 0 to zones-1. Outcomes get one slot per constraint up front,
  // so Note can attach text by constraint index.
  explicit Allocator(const AllocationRequest& request) : request_(request) {
    categories_ = request.forecast.Categories();
    zones_ = static_cast<int>(request.zoneNumbers.size());
    for (int z = 0; z < zones_; ++z) zoneIndex_[request.zoneNumbers[static_cast<size_t>(z)]] = z;
    cells_.assign(static_cast<size_t>(categories_), std::vector<CellLimits>(static_cast<size_t>(zones_)));
    zoneTotals_.assign(static_cast<size_t>(zones_), std::nullopt);
    result_.outcomes.resize(request.constraints.size());
  }

  ConstrainedAllocation Run() {
    CollectLimits();
    ResolveContradictions();
    FixZoneTotals();
    ShareRegionalTotals();
    DescribeOutcomes();
    return std::move(result_);
  }

 private:
  CellLimits& Cell(int category, int zone) { return cells_[static_cast<size_t>(category)][static_cast<size_t>(zone)]; }
  double Forecast(int category, int zone) const { return request_.forecast(category, zone); }
  // Shows categories numbered from 1; a missing or empty name leaves just "category 3".
  std::string CategoryName(int category) const {
    const auto index = static_cast<size_t>(category);
    const std::string name = index < request_.categoryNames.size() ? request_.categoryNames[index] : std::string();
    return "category " + std::to_string(category + 1) + (name.empty() ? "" : " (" + name + ")");
  }
  std::string ZoneName(int zone) const { return "zone " + std::to_string(request_.zoneNumbers[static_cast<size_t>(zone)]); }
  // An index past the outcomes, which ConstraintIndex returns when nothing matches, still records
  // the problem, just without a constraint to attach it to.
  void Note(size_t constraint, const std::string& text) {
    if (constraint < result_.outcomes.size()) {
      std::string& note = result_.outcomes[constraint].note;
      note += (note.empty() ? "" : " ") + text;
    }
    result_.problems.push_back(text);
  }

  int ZoneOf(const LocationConstraint& c) const {
    const auto found = zoneIndex_.find(c.zone);
    if (found == zoneIndex_.end()) {
      throw ModelInputError(request_.cardName + " line " + std::to_string(c.cardLine) + ": the " + ConstraintKindName(c.kind) +
                            " constraint names zone " + std::to_string(c.zone) + ", which the region does not have.");
    }
    return found->second;
  }

  // Later constraints overwrite earlier ones in the same slot, so the last one in card order is
  // used; ConstraintIndex finds that same one. An unknown zone throws here, before anything is
  // computed.
  void CollectLimits() {
    constraintZones_.resize(request_.constraints.size());
    for (size_t i = 0; i < request_.constraints.size(); ++i) {
      const LocationConstraint& c = request_.constraints[i];
      const int zone = ZoneOf(c);
      constraintZones_[i] = zone;
      const std::string where = ZoneName(zone) + (c.kind == ConstraintKind::ZoneTotal ? "" : ", " + CategoryName(c.category - 1));
      std::optional<double>* slot = nullptr;
      double* bound = nullptr;
      if (c.kind == ConstraintKind::ZoneTotal) slot = &zoneTotals_[static_cast<size_t>(zone)];
      if (c.kind == ConstraintKind::Exact) slot = &Cell(c.category - 1, zone).exact;
      if (c.kind == ConstraintKind::Minimum) bound = &Cell(c.category - 1, zone).bounds.lower;
      if (c.kind == ConstraintKind::Maximum) bound = &Cell(c.category - 1, zone).bounds.upper;
      // Exact and zone-total slots show repetition by already holding a value. Bounds start at
      // their defaults and cannot show it, so seenBounds_ records which bounds were given.
      const bool repeated = slot != nullptr ? slot->has_value() : seenBounds_.count({c.kind, zone, c.category}) > 0;
      if (repeated) {
        Note(i, std::string("The ") + ConstraintKindName(c.kind) + " for " + where + " is given more than once; the value " +
                    platform::FormatShortestPlain(c.value) + " of card line " + std::to_string(c.cardLine) + " is used.");
      }
      if (slot != nullptr) *slot = c.value;
      if (bound != nullptr) *bound = c.value;
      seenBounds_.insert({c.kind, zone, c.category});
    }
  }

  // Scans every constraint and keeps the last match; size() means none matched. category is the
  // card's 1-based number, and 0 is used for zone totals.
  size_t ConstraintIndex(ConstraintKind kind, int zone, int category) const {
    size_t found = request_.constraints.size();
    for (size_t i = 0; i < request_.constraints.size(); ++i) {
      const LocationConstraint& c = request_.constraints[i];
      if (c.kind == kind && constraintZones_[i] == zone && c.category == category) found = i;  // the last one is in force
    }
    return found;
  }

  void ResolveContradictions() {
    for (int k = 0; k < categories_; ++k) {
      for (int z = 0; z < zones_; ++z) {
        CellLimits& cell = Cell(k, z);
        // Named only for a note: building the name for every cell costs more than the check.
        const auto where = [&] { return ZoneName(z) + ", " + CategoryName(k); };
        // The maximum gives way: a minimum of 50 with a maximum of 30 becomes minimum 50, maximum
        // 50.
        if (cell.bounds.lower > cell.bounds.upper) {
          Note(ConstraintIndex(ConstraintKind::Maximum, z, k + 1),
               "The minimum " + platform::FormatShortestPlain(cell.bounds.lower) + " for " + where() + " is above its maximum " +
                   platform::FormatShortestPlain(cell.bounds.upper) + "; the minimum is kept.");
          cell.bounds.upper = cell.bounds.lower;
        }
        // An exact value outside its bounds is still kept; it only gets a note.
        if (cell.exact && (*cell.exact < cell.bounds.lower || *cell.exact > cell.bounds.upper)) {
          Note(ConstraintIndex(ConstraintKind::Exact, z, k + 1),
               "The exact value " + platform::FormatShortestPlain(*cell.exact) + " for " + where() + " lies outside its minimum or maximum; the exact value is kept.");
        }
        // Exact cells are fixed now, so both the zone totals and the regional share treat them as
        // given.
        if (cell.exact) {
          cell.fixed = true;
          cell.fixedValue = *cell.exact;
        }
      }
    }
  }

  // Runs before the regional share, so a zone total settles every non-exact category in its zone.
  // Those cells then count as fixed toward their category's regional target.
  void FixZoneTotals() {
    for (int z = 0; z < zones_; ++z) {
      const std::optional<double>& total = zoneTotals_[static_cast<size_t>(z)];
      if (!total) continue;
      const size_t constraint = ConstraintIndex(ConstraintKind::ZoneTotal, z, 0);
      double exactSum = 0;
      std::vector<int> free;
      std::vector<double> weights, fallback;
      std::vector<ShareBounds> bounds;
      for (int k = 0; k < categories_; ++k) {
        CellLimits& cell = Cell(k, z);
        if (cell.fixed) {
          exactSum += cell.fixedValue;
          continue;
        }
        free.push_back(k);
        // Free categories share the total minus the exact sum, weighted by their forecasts within
        // their bounds; the regional targets serve as ShareInProportion's fallback weights.
        // Example: total 100, exact 20, forecasts 30 and 10, bounds not binding: the 80 splits
        // into 60 and 20.
        weights.push_back(Forecast(k, z));
        fallback.push_back(request_.targets[static_cast<size_t>(k)]);
        bounds.push_back(cell.bounds);
      }
      // When every category is exact there is nothing to adjust; a mismatch beyond Close's
      // tolerance is only noted.
      if (free.empty()) {
        if (!Close(exactSum, *total)) {
          Note(constraint, "The total " + platform::FormatShortestPlain(*total) + " for " + ZoneName(z) + " cannot be met: exact values fix every category at " +
                               platform::FormatShortestPlain(exactSum) + " together.");
        }
        continue;
      }
      // reached is false when the bounds prevent the remainder from being shared out in full; the
      // zone still keeps what the sharing gives.
      const SharedTotal shared = ShareInProportion(weights, bounds, *total - exactSum, fallback);
      if (!shared.reached) {
        Note(constraint, "The total " + platform::FormatShortestPlain(*total) + " for " + ZoneName(z) + " cannot be met within the zone's other constraints; it gets " +
                             platform::FormatShortestPlain(exactSum + shared.total) + ".");
      }
      // Every free category becomes fixed, even when the total was not reached.
      for (size_t i = 0; i < free.size(); ++i) {
        CellLimits& cell = Cell(free[i], z);
        cell.fixed = true;
        cell.fixedValue = shared.values[i];
      }
    }
  }

  // For each category, fixed cells keep their values and the free zones share the target minus the
  // fixed sum. Zones beyond the end of fallbackZoneWeights get a weight of 1.
  void ShareRegionalTotals() {
    result_.values = CategoryZoneMatrix(categories_, zones_);
    for (int k = 0; k < categories_; ++k) {
      const std::span<double> values = result_.values.Category(k);
      const double target = request_.targets[static_cast<size_t>(k)];
      double fixedSum = 0;
      std::vector<int> free;
      std::vector<double> weights, fallback;
      std::vector<ShareBounds> bounds;
      for (int z = 0; z < zones_; ++z) {
        const CellLimits& cell = Cell(k, z);
        if (cell.fixed) {
          values[static_cast<size_t>(z)] = cell.fixedValue;
          fixedSum += cell.fixedValue;
          continue;
        }
        free.push_back(z);
        weights.push_back(Forecast(k, z));
        bounds.push_back(cell.bounds);
        const auto index = static_cast<size_t>(z);
        fallback.push_back(index < request_.fallbackZoneWeights.size() ? request_.fallbackZoneWeights[index] : 1.0);
      }
      // Example: target 500 with 120 already fixed leaves 380 for the free zones, in proportion to
      // their forecasts within their bounds.
      const SharedTotal shared = ShareInProportion(weights, bounds, target - fixedSum, fallback);
      for (size_t i = 0; i < free.size(); ++i) values[static_cast<size_t>(free[i])] = shared.values[i];
      CategoryBalance balance;
      balance.target = target;
      balance.achieved = fixedSum + shared.total;
      // reached is judged on the sum, so a fixed zone total can push a category off its target.
      // The shortfall goes into problems, but the values are not changed.
      balance.reached = Close(balance.achieved, target);
      if (!balance.reached) {
        result_.problems.push_back("The regional total " + platform::FormatShortestPlain(target) + " of " + CategoryName(k) +
                                   " cannot be met within the constraints; the forecast comes as close as they allow: " +
                                   platform::FormatFixedHalfEven(balance.achieved, 4) + ".");
      }
      result_.balances.push_back(balance);
    }
  }

  // Runs last, so after shows the final values. For a zone total, before and after are summed over
  // every category of the zone.
  void DescribeOutcomes() {
    for (size_t i = 0; i < request_.constraints.size(); ++i) {
      const LocationConstraint& c = request_.constraints[i];
      const int zone = constraintZones_[i];
      ConstraintOutcome& outcome = result_.outcomes[i];
      outcome.constraint = c;
      if (c.kind == ConstraintKind::ZoneTotal) {
        for (int k = 0; k < categories_; ++k) {
          outcome.before += Forecast(k, zone);
          outcome.after += result_.values(k, zone);
        }
      } else {
        outcome.before = Forecast(c.category - 1, zone);
        outcome.after = result_.values(c.category - 1, zone);
      }
    }
  }

  // Key for bounds already seen; category is the card's 1-based number.
  struct BoundKey {
    ConstraintKind kind;
    int zone;
    int category;
    bool operator<(const BoundKey& o) const {
      return std::tie(kind, zone, category) < std::tie(o.kind, o.zone, o.category);
    }
  };

  const AllocationRequest& request_;
  int categories_ = 0;
  int zones_ = 0;
  std::map<int, int> zoneIndex_;
  std::vector<std::vector<CellLimits>> cells_;
  std::vector<std::optional<double>> zoneTotals_;
  std::vector<int> constraintZones_;
  std::set<BoundKey> seenBounds_;
  ConstrainedAllocation result_;
};

}  // namespace

// The Allocator is a temporary that holds a reference to the request; each call builds a fresh
// one.
ConstrainedAllocation AllocateWithConstraints(const AllocationRequest& request) { return Allocator(request).Run(); }

}  // namespace forecast::models
