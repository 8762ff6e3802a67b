// Fitting the zones' K-factors to a region's base year, and measuring the fit.
#include "models/zone_fit.h"

#include <algorithm>
#include <cmath>

#include "models/attractiveness_modification.h"
#include "models/employment_allocation.h"
#include "models/household_allocation.h"
#include "platform/number_text.h"

namespace forecast::models {

namespace {

struct PeriodResult {
  EmploymentAllocation jobs;
  HouseholdAllocation households;
};

PeriodResult RunPeriod(const HeldPeriod& period, const KFactorTable& employmentK, const KFactorTable& householdK, bool keepStock) {
  EmploymentAllocation jobs = AllocateEmployment({period.empal, period.employment, period.households, period.impedance, employmentK,
                                                  period.basicCategories});
  HouseholdAllocation households =
      AllocateHouseholds({period.dram, jobs.forecast, period.households, period.impedance, householdK, keepStock});
  return {std::move(jobs), std::move(households)};
}

double Move(double start, double end) { return end / start - 1; }

// One category's factors while they are fitted.
struct FactorsInFit {
  bool employment = true;
  int category = 0;
  std::vector<double>* k = nullptr;  // the category's K-factors, zone by zone
  std::vector<bool> held;            // zones with something at the start that the factor can hold
  double limit = kHighestKFactor;
  double power = 1;                  // the factor enters the model as K^power
  int iterations = 0;
  bool fitted = true;                // false: the model leaves the factors out
  bool narrowed = false;             // the limits were drawn in to the held zones' factors once
  std::vector<double> moves;         // of the last run, per zone (0 where nothing is held)
  std::vector<int> pressed;          // per zone: rounds in a row its step pushed it past a limit
};

// Rounds in a row a zone's step must push it past a limit before the limit
// widens: long enough that the first rounds' overshoot does not widen it,
// short enough that a zone the limit really holds back waits little.
constexpr int kPressedRounds = 3;

// Centres the held zones' factors on 1 in logarithms, keeps them within the
// limits and puts the zones without anything at the lower limit.
void CentreAndBound(FactorsInFit& f) {
  std::vector<double>& k = *f.k;
  double low = INFINITY, high = -INFINITY;
  for (size_t z = 0; z < k.size(); ++z) {
    if (!f.held[z]) continue;
    low = std::min(low, std::log(k[z]));
    high = std::max(high, std::log(k[z]));
  }
  const double centre = std::isfinite(low) ? std::exp((low + high) / 2) : 1.0;
  for (size_t z = 0; z < k.size(); ++z) {
    k[z] = f.held[z] ? std::clamp(k[z] / centre, 1 / f.limit, f.limit) : 1 / f.limit;
  }
}

bool AtLimit(const FactorsInFit& f, size_t z) {
  const double k = (*f.k)[z];
  return f.held[z] && (k <= 1 / f.limit * (1 + 1e-12) || k >= f.limit * (1 - 1e-12));
}

// One step of a category: divides each held zone's factor by the share of
// its start that the interaction term gave it (1 + move / weight, weight the
// interaction term's part of the forecast), then centres and bounds them.
// The limits widen by 4 when the zones within them are held while a zone at
// a limit still moves, or when a zone's step has pushed it past a limit
// kPressedRounds rounds in a row: it needs a factor beyond the limit.
void Step(FactorsInFit& f, double interactionWeight) {
  std::vector<double>& k = *f.k;
  double freeLargest = 0, boundLargest = 0;
  for (size_t z = 0; z < k.size(); ++z) {
    if (!f.held[z]) continue;
    double& largest = AtLimit(f, z) ? boundLargest : freeLargest;
    largest = std::max(largest, std::fabs(f.moves[z]));
  }
  if (std::max(freeLargest, boundLargest) < kFitTolerance) return;
  ++f.iterations;
  bool pressedPast = false;
  for (size_t z = 0; z < k.size(); ++z) {
    if (!f.held[z]) continue;
    const double drawnShare = std::max(0.02, 1 + f.moves[z] / interactionWeight);
    const double wanted = k[z] * std::pow(drawnShare, -1 / f.power);
    const bool pushing = AtLimit(f, z) && std::fabs(f.moves[z]) >= kFitTolerance && (k[z] > 1 ? wanted > k[z] : wanted < k[z]);
    f.pressed[z] = pushing ? f.pressed[z] + 1 : 0;
    pressedPast = pressedPast || f.pressed[z] >= kPressedRounds;
    k[z] = wanted;
  }
  if ((pressedPast || (boundLargest >= kFitTolerance && freeLargest < kFitTolerance)) && f.limit < kWidestKFactorLimit) {
    f.limit *= 4;
    std::fill(f.pressed.begin(), f.pressed.end(), 0);
  }
  CentreAndBound(f);
}

// Once a category is held: its limits drawn in to the smallest that hold its
// held zones' factors, as ATRMODT.EXE will draw them from the residual files
// (a limit widened for an early round's overshoot would otherwise put the
// zones with nothing of the category further down than the forecast will).
// True when that changed the limits, so the category is run again.
bool DrawInLimits(FactorsInFit& f) {
  if (f.narrowed) return false;
  std::vector<double> needed;
  for (size_t z = 0; z < f.held.size(); ++z) {
    if (f.held[z]) needed.push_back((*f.k)[z]);
  }
  const double tight = KFactorLimit(needed);
  if (!(tight < f.limit)) return false;
  f.limit = tight;
  f.narrowed = true;
  CentreAndBound(f);
  return true;
}

}  // namespace

std::vector<ResidualRow> FittedResiduals(const std::vector<double>& observed, const std::vector<double>& k, double attenuation) {
  std::vector<ResidualRow> rows;
  for (size_t z = 0; z < observed.size(); ++z) {
    const double estimated = observed[z] > 0 ? observed[z] / std::pow(k[z], 1 / attenuation) : 1.0;
    rows.push_back({static_cast<int>(z + 1), observed[z], estimated});
  }
  return rows;
}

void HoldRegionalTotals(HeldPeriod* period) {
  period->empal.projections.clear();
  for (int n = 0; n < period->employment.categoryCount; ++n) period->empal.projections.push_back(period->employment.CategoryTotal(n));
  double population = 0;
  for (const ZoneHouseholds& zone : period->households.zones) population += zone.population;
  period->dram.projectedPopulation = population;
  for (auto* card : {&period->empal.constraints, &period->dram.constraints}) card->clear();
  period->empal.constraintCode = period->dram.constraintCode = 0;
  period->basicCategories.clear();
  if (period->dram.hasGroups) {
    for (int k : period->dram.firstGroup) period->basicCategories.push_back(k - 1);
  }
}

HeldPeriodMoves MeasureHeldPeriod(const HeldPeriod& period, const KFactorTable& employmentK, const KFactorTable& householdK) {
  const PeriodResult result = RunPeriod(period, employmentK, householdK, true);
  HeldPeriodMoves measured;
  const int zones = period.employment.ZoneCount();
  measured.employmentLargest.assign(static_cast<size_t>(period.employment.categoryCount), 0.0);
  measured.householdLargest.assign(static_cast<size_t>(period.households.householdCategories), 0.0);
  for (int z = 0; z < zones; ++z) {
    const int number = period.employment.zoneNumbers[static_cast<size_t>(z)];
    for (int n = 0; n < period.employment.categoryCount; ++n) {
      const double start = period.employment.Jobs(z, n);
      if (!(start > 0)) continue;
      const ZoneMove move{true, n, number, start, result.jobs.forecast.Jobs(z, n), Move(start, result.jobs.forecast.Jobs(z, n))};
      double& largest = measured.employmentLargest[static_cast<size_t>(n)];
      largest = std::max(largest, std::fabs(move.move));
      measured.moves.push_back(move);
    }
    const ZoneHouseholds& before = period.households.zones[static_cast<size_t>(z)];
    const ZoneHouseholds& after = result.households.forecast.zones[static_cast<size_t>(z)];
    for (size_t h = 0; h < before.households.size(); ++h) {
      const double start = before.households[h];
      if (!(start > 0)) continue;
      const ZoneMove move{false, static_cast<int>(h), number, start, after.households[h], Move(start, after.households[h])};
      measured.householdLargest[h] = std::max(measured.householdLargest[h], std::fabs(move.move));
      measured.moves.push_back(move);
    }
  }
  std::stable_sort(measured.moves.begin(), measured.moves.end(),
                   [](const ZoneMove& a, const ZoneMove& b) { return std::fabs(a.move) > std::fabs(b.move); });
  return measured;
}

ZoneFit FitZoneFactors(const HeldPeriod& period) {
  const int zones = period.employment.ZoneCount();
  const int ne = period.employment.categoryCount;
  const int nh = period.households.householdCategories;
  ZoneFit fit;
  fit.employment = KFactorTable::Ones(KFactorSide::Employment, zones, ne);
  fit.households = KFactorTable::Ones(KFactorSide::Households, zones, nh);
  std::vector<std::vector<double>> employmentK(static_cast<size_t>(ne), std::vector<double>(static_cast<size_t>(zones), 1.0));
  std::vector<std::vector<double>> householdK(static_cast<size_t>(nh), std::vector<double>(static_cast<size_t>(zones), 1.0));
  std::vector<FactorsInFit> factors;
  const double employmentPower = period.empal.useKFactors ? period.empal.kFactorPower : 0.0;
  for (int n = 0; n < ne; ++n) {
    FactorsInFit f;
    f.employment = true;
    f.category = n;
    f.k = &employmentK[static_cast<size_t>(n)];
    f.power = employmentPower;
    f.fitted = employmentPower != 0;
    const double landPower = period.empal.coefficients[static_cast<size_t>(n)].land;
    for (int z = 0; z < zones; ++z) {
      const LandAccount& land = period.households.zones[static_cast<size_t>(z)].land;
      // Without land open to jobs a zone's attractiveness is 0 whatever its factor.
      const bool landless = landPower != 0 && !(land.commercial + land.basic + land.vacant > 0);
      f.held.push_back(period.employment.Jobs(z, n) > 0 && !landless);
    }
    factors.push_back(std::move(f));
  }
  for (int h = 0; h < nh; ++h) {
    FactorsInFit f;
    f.employment = false;
    f.category = h;
    f.k = &householdK[static_cast<size_t>(h)];
    f.fitted = period.dram.use.useKFactors;
    for (int z = 0; z < zones; ++z) f.held.push_back(period.households.zones[static_cast<size_t>(z)].households[static_cast<size_t>(h)] > 0);
    factors.push_back(std::move(f));
  }
  for (FactorsInFit& f : factors) {
    f.moves.assign(static_cast<size_t>(zones), 0.0);
    f.pressed.assign(static_cast<size_t>(zones), 0);
    if (f.fitted) CentreAndBound(f);
  }
  const auto toTables = [&] {
    for (int n = 0; n < ne; ++n) {
      std::copy(employmentK[static_cast<size_t>(n)].begin(), employmentK[static_cast<size_t>(n)].end(),
                fit.employment.factors.begin() + static_cast<std::ptrdiff_t>(n) * zones);
    }
    for (int h = 0; h < nh; ++h) {
      std::copy(householdK[static_cast<size_t>(h)].begin(), householdK[static_cast<size_t>(h)].end(),
                fit.households.factors.begin() + static_cast<std::ptrdiff_t>(h) * zones);
    }
  };

  std::vector<double> interactionWeight(factors.size(), 0.0);
  std::vector<double> regionalShift(factors.size(), 1.0);
  for (int iteration = 0; iteration <= kMostFitIterations; ++iteration) {
    toTables();
    const PeriodResult result = RunPeriod(period, fit.employment, fit.households, false);
    bool held = true;
    for (size_t c = 0; c < factors.size(); ++c) {
      FactorsInFit& f = factors[c];
      if (f.employment) {
        interactionWeight[c] = result.jobs.categories[static_cast<size_t>(f.category)].lambda;
      } else {
        const HouseholdCategoryOutcome& outcome = result.households.categories[static_cast<size_t>(f.category)];
        interactionWeight[c] = 1 - outcome.lagHH;
        // The share each zone keeps of its category, whatever the region's total does.
        regionalShift[c] = outcome.startTotal > 0 ? outcome.target / outcome.startTotal : 1.0;
      }
      for (int z = 0; z < zones; ++z) {
        const auto i = static_cast<size_t>(z);
        double start = 0, end = 0;
        if (f.employment) {
          start = period.employment.Jobs(z, f.category);
          end = result.jobs.forecast.Jobs(z, f.category);
        } else {
          start = period.households.zones[i].households[static_cast<size_t>(f.category)] * regionalShift[c];
          end = result.households.forecast.zones[i].households[static_cast<size_t>(f.category)];
        }
        f.moves[i] = start > 0 ? Move(start, end) : 0.0;
        if (f.held[i] && std::fabs(f.moves[i]) >= kFitTolerance && f.fitted && interactionWeight[c] > 0 && !AtLimit(f, i)) held = false;
      }
    }
    // Zones at a limit that still move keep fitting going while the limits can widen.
    for (const FactorsInFit& f : factors) {
      if (!f.fitted || f.limit >= kWidestKFactorLimit) continue;
      for (size_t z = 0; z < f.held.size(); ++z) {
        if (f.held[z] && AtLimit(f, z) && std::fabs(f.moves[z]) >= kFitTolerance) held = false;
      }
    }
    if (held) {
      for (FactorsInFit& f : factors) {
        if (f.fitted && DrawInLimits(f)) held = false;
      }
    }
    if (held || iteration == kMostFitIterations) break;
    for (size_t c = 0; c < factors.size(); ++c) {
      if (factors[c].fitted && interactionWeight[c] > 0) Step(factors[c], interactionWeight[c]);
    }
  }
  toTables();

  for (size_t c = 0; c < factors.size(); ++c) {
    const FactorsInFit& f = factors[c];
    CategoryFit summary;
    summary.employment = f.employment;
    summary.category = f.category;
    summary.iterations = f.iterations;
    summary.limit = f.limit;
    for (size_t z = 0; z < f.held.size(); ++z) {
      if (f.held[z]) summary.largestMove = std::max(summary.largestMove, std::fabs(f.moves[z]));
      if (f.held[z] && AtLimit(f, z)) summary.zonesAtLimits.push_back(period.employment.zoneNumbers[z]);
    }
    if (!f.fitted) {
      summary.note = f.employment ? "EMPALT.EXE leaves the K-factors out (IFKFAC or AKFAC is 0); they cannot hold the zones."
                                  : "DRAMT.EXE leaves the K-factors out (IFKK is 0); they cannot hold the zones.";
    } else if (!(interactionWeight[c] > 0)) {
      summary.note = f.employment ? "Lambda is 0: the category keeps its start jobs." : "LagHH is 1: the category keeps its start households.";
    } else if (std::fabs(regionalShift[c] - 1) >= kFitTolerance) {
      summary.note = "the region's households of the category move by " + platform::FormatFixedHalfEven(100 * (regionalShift[c] - 1), 2) +
                     "% with the totals held: the base year's jobs call for other households (TRIP_GEN, the conversion matrix); the "
                     "factors hold each zone's share.";
    }
    int landless = 0;
    if (f.employment) {
      for (int z = 0; z < zones; ++z) landless += period.employment.Jobs(z, f.category) > 0 && !f.held[static_cast<size_t>(z)];
    }
    if (landless > 0) {
      summary.note += (summary.note.empty() ? "" : " ") + std::to_string(landless) +
                      " zones with jobs have no land open to jobs, so no factor holds them.";
    }
    fit.categories.push_back(summary);
  }
  return fit;
}

}  // namespace forecast::models
