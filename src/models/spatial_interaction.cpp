#include "models/spatial_interaction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/large_block_allocator.h"
#include "models/two_way_split.h"
#include "models/vector_exp.h"

namespace forecast::models {

ImpedanceTerms::ImpedanceTerms(const ImpedanceMatrix& matrix) : zones_(matrix.zoneCount), cost_(matrix.values) {
  double smallest = std::numeric_limits<double>::infinity();
  for (double c : cost_) {
    if (c > 0) smallest = std::min(smallest, c);
    raisedCells_ += c > 0 ? 0 : 1;
    largestCost_ = std::max(largestCost_, c);
  }
  raisedTo_ = std::isfinite(smallest) ? smallest / 2 : 1.0;
  smallestCost_ = raisedCells_ > 0 ? raisedTo_ : smallest;
  if (!(largestCost_ > 0)) largestCost_ = raisedTo_;
}

double ImpedanceTerms::Shift(double alpha, double beta) const {
  // At either end of the range, or at c = -alpha / beta where the curve has its top inside it.
  const auto exponent = [&](double cost) { return alpha * std::log(cost) + beta * cost; };
  double shift = std::max(exponent(smallestCost_), exponent(largestCost_));
  if (alpha > 0 && beta < 0 && -alpha / beta > smallestCost_ && -alpha / beta < largestCost_) shift = std::max(shift, exponent(-alpha / beta));
  return shift;
}

void ImpedanceTerms::CostRow(size_t origin, double* cost, double* logCost) const {
  const auto zones = static_cast<size_t>(zones_);
  const double* c = cost_.data() + origin * zones;
  const double raised = raisedTo_;
  for (size_t j = 0; j < zones; ++j) cost[j] = c[j] > 0 ? c[j] : raised;
  LogOf(cost, logCost, zones);
}

double LogOrMinusInfinity(double value) {
  return value > 0 ? std::log(value) : -std::numeric_limits<double>::infinity();
}

std::vector<double> WeightsFromLogs(const std::vector<double>& logWeights) {
  double largest = -std::numeric_limits<double>::infinity();
  for (double v : logWeights) largest = std::max(largest, v);
  std::vector<double> weights(logWeights.size(), 0.0);
  if (!std::isfinite(largest)) return weights;
  for (size_t i = 0; i < logWeights.size(); ++i) weights[i] = std::exp(logWeights[i] - largest);
  return weights;
}

namespace {

// Sums gathered by the two halves of the origins, added in a fixed order.
struct HalfSums {
  std::vector<double> sums[2];
  HalfSums(size_t categories, size_t zones) {
    for (std::vector<double>& half : sums) half.assign(categories * zones, 0.0);
  }
  double* Of(size_t half, size_t category, size_t zones) { return sums[half].data() + category * zones; }
  double Total(size_t category, size_t zones, size_t j) const { return sums[0][category * zones + j] + sums[1][category * zones + j]; }
};

// row = alpha ln c + beta c - shift; the rows never overlap, which lets the
// compiler take several at a time (no fused multiply-add: the same bits everywhere).
__attribute__((target_clones("avx2", "default"))) void Exponents(double* __restrict row, const double* __restrict logCost,
                                                                  const double* __restrict cost, double alpha, double beta, double shift,
                                                                  size_t n) {
  for (size_t j = 0; j < n; ++j) row[j] = alpha * logCost[j] + beta * cost[j] - shift;
}

// sum += factor * row, likewise.
__attribute__((target_clones("avx2", "default"))) void AddScaled(double* __restrict sum, double factor, const double* __restrict row,
                                                                  size_t n) {
  for (size_t j = 0; j < n; ++j) sum[j] += factor * row[j];
}

// sum of a[j] b[j] in four running sums, j taken by its remainder over 4,
// added in a fixed order: several products per instruction, and the same
// bits whatever instructions the processor has.
__attribute__((target_clones("avx2", "default"))) double Dot(const double* __restrict a, const double* __restrict b, size_t n) {
  double lane[4] = {0, 0, 0, 0};
  size_t j = 0;
  for (; j + 4 <= n; j += 4) {
    for (size_t l = 0; l < 4; ++l) lane[l] += a[j + l] * b[j + l];
  }
  for (; j < n; ++j) lane[j % 4] += a[j] * b[j];
  return (lane[0] + lane[1]) + (lane[2] + lane[3]);
}

std::vector<double> Shifts(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories) {
  std::vector<double> shifts;
  for (const CategoryInteraction& c : categories) shifts.push_back(terms.Shift(c.alpha, c.beta));
  return shifts;
}

// visit(half, origin, category, row of deterrences) for every origin and
// category in [first, last) where the category's `needed` values are not 0,
// the origins in two fixed halves on two threads. rowOf(origin, category)
// gives where a row is computed (nullptr: a scratch row of the thread).
template <typename RowOf, typename Visit>
void ForEachDeterrenceRow(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories, size_t first, size_t last,
                          const std::vector<double>& shifts, std::vector<double> CategoryInteraction::*needed, const RowOf& rowOf,
                          const Visit& visit) {
  const auto n = static_cast<size_t>(terms.ZoneCount());
  InTwoHalves(n, [&](size_t begin, size_t end) {
    const size_t half = begin == 0 ? 0 : 1;
    std::vector<double> scratch(n), cost(n), logCost(n);
    for (size_t i = begin; i < end; ++i) {
      bool costRead = false;
      for (size_t k = first; k < last; ++k) {
        const CategoryInteraction& c = categories[k];
        if ((c.*needed)[i] == 0) continue;
        if (!costRead) {
          terms.CostRow(i, cost.data(), logCost.data());
          costRead = true;
        }
        double* row = rowOf(i, k);
        if (row == nullptr) row = scratch.data();
        // c^alpha exp(beta c), relative to the largest the curve reaches.
        Exponents(row, logCost.data(), cost.data(), c.alpha, c.beta, shifts[k], n);
        ExpInPlace(row, n);
        visit(half, i, k, row);
      }
    }
  });
}

template <typename Visit>
void ForEachDeterrenceRow(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories,
                          const std::vector<double>& shifts, std::vector<double> CategoryInteraction::*needed, const Visit& visit) {
  ForEachDeterrenceRow(terms, categories, 0, categories.size(), shifts, needed, [](size_t, size_t) -> double* { return nullptr; }, visit);
}

// The deterrences of a destination-constrained interaction are needed twice:
// for each destination's pull, then for what each origin supplies. They are
// kept between the two for as many categories at a time as fit this many bytes.
constexpr size_t kKeptDeterrenceBytes = size_t{256} << 20;

// Room for the kept deterrences, left unset: every row read is written first.
class KeptRows {
 public:
  explicit KeptRows(size_t count) : count_(count), values_(LargeBlockAllocator<double>{}.allocate(count)) {}
  KeptRows(const KeptRows&) = delete;
  KeptRows& operator=(const KeptRows&) = delete;
  ~KeptRows() { LargeBlockAllocator<double>{}.deallocate(values_, count_); }
  double* data() const { return values_; }

 private:
  size_t count_;
  double* values_;
};

}  // namespace

std::vector<InteractionResult> SpreadFromOrigins(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories) {
  const auto n = static_cast<size_t>(terms.ZoneCount());
  const size_t count = categories.size();
  const std::vector<double> shifts = Shifts(terms, categories);
  HalfSums gathered(count, n);
  std::vector<char> unreached(count * n, 0);
  ForEachDeterrenceRow(terms, categories, shifts, &CategoryInteraction::amount, [&](size_t half, size_t i, size_t k, const double* row) {
    const double* w = categories[k].weight.data();
    const double reach = Dot(w, row, n);
    if (!(reach > 0)) {
      unreached[k * n + i] = 1;
      return;
    }
    const double factor = categories[k].amount[i] / reach;
    AddScaled(gathered.Of(half, k, n), factor, row, n);
  });
  std::vector<InteractionResult> results(count);
  for (size_t k = 0; k < count; ++k) {
    InteractionResult& result = results[k];
    result.arriving.resize(n);
    for (size_t j = 0; j < n; ++j) result.arriving[j] = categories[k].weight[j] * gathered.Total(k, n, j);
    for (size_t i = 0; i < n; ++i) {
      if (unreached[k * n + i]) result.unplaced += categories[k].amount[i];
    }
  }
  return results;
}

std::vector<InteractionResult> DrawFromOrigins(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories) {
  const auto n = static_cast<size_t>(terms.ZoneCount());
  const size_t count = categories.size();
  const std::vector<double> shifts = Shifts(terms, categories);
  std::vector<InteractionResult> results(count);
  if (n == 0) return results;
  const size_t perGroup = std::clamp<size_t>(kKeptDeterrenceBytes / (n * n * sizeof(double)), 1, std::max<size_t>(count, 1));
  const KeptRows kept(std::min(count, perGroup) * n * n);
  for (size_t first = 0; first < count; first += perGroup) {
    const size_t last = std::min(count, first + perGroup);
    const auto keptRow = [&](size_t i, size_t k) { return kept.data() + ((k - first) * n + i) * n; };
    // Each destination's pull over all origins.
    HalfSums pull(last - first, n);
    ForEachDeterrenceRow(terms, categories, first, last, shifts, &CategoryInteraction::weight, keptRow,
                         [&](size_t half, size_t i, size_t k, const double* row) {
                           AddScaled(pull.Of(half, k - first, n), categories[k].weight[i], row, n);
                         });
    std::vector<double> perPull((last - first) * n, 0.0);
    for (size_t k = first; k < last; ++k) {
      for (size_t j = 0; j < n; ++j) {
        const double amount = categories[k].amount[j];
        if (amount == 0) continue;
        const double total = pull.Total(k - first, n, j);
        if (total > 0) perPull[(k - first) * n + j] = amount / total;
        else results[k].unplaced += amount;
      }
      results[k].arriving.assign(n, 0.0);
    }
    // What each origin supplies: a sum over its own row, so each origin belongs to one half.
    InTwoHalves(n, [&](size_t begin, size_t end) {
      for (size_t k = first; k < last; ++k) {
        const double* per = perPull.data() + (k - first) * n;
        for (size_t i = begin; i < end; ++i) {
          const double w = categories[k].weight[i];
          if (w == 0) continue;
          const double* row = keptRow(i, k);
          results[k].arriving[i] = w * Dot(per, row, n);
        }
      }
    });
  }
  return results;
}

}  // namespace forecast::models
