/*
 * Builds the demo's EMPAL and DRAM cards and attraction-factor tables, then uses them to change
 * the region's zones in place. MatchHouseholdTotalsToJobs runs the household allocation once with
 * unit K-factors and scales each household category to the regional target it returns.
 * SettleDemoRegion alternates employment and household allocation at fixed regional totals,
 * feeding each period's forecasts into the next, until LargestZoneMove falls under
 * kDemoSettledMove or kDemoMostSettlingPeriods periods have run. It then rounds the settled zones
 * back into the region.
 */
#include "demo/demo_settlement.h"

#include <algorithm>
#include <cmath>

#include "demo/demo_region_parameters.h"
#include "demo/demo_forecast.h"
#include "demo/demo_model_data.h"
#include "demo/demo_residuals.h"
#include "models/employment_allocation.h"
#include "models/household_allocation.h"
#include "platform/number_text.h"

namespace forecast::models {

namespace {

using inputs::DemoRegion;

// Rounds to the nearest multiple of step, halves away from zero: Rounded(3.14, 0.1) is round(31.4)
// * 0.1, about 3.1.
double Rounded(double value, double step) { return std::round(value / step) * step; }


}  // namespace

// One coefficient row per employment category, numbered from 1; projections are the regional job
// totals per category, taken as given.
EmpalCard DemoEmpalCard(const DemoRegion& region, int zones, const std::vector<double>& projections, int startYear, int endYear) {
  EmpalCard card;
  card.zoneCount = zones;
  card.employmentCategories = static_cast<int>(region.employmentCategoryNames.size());
  card.householdCategories = static_cast<int>(region.householdCategoryNames.size());
  card.preamble.startYear = startYear;
  card.preamble.endYear = endYear;
  for (int k = 1; k <= card.employmentCategories; ++k) {
    const inputs::DemoEmpalCoefficients c = inputs::DemoEmpalCoefficientsOf(k);
    card.coefficients.push_back({c.alpha, c.beta, c.emp, c.land, c.lambda});
  }
  card.projections = projections;
  return card;
}

DramCard DemoDramCard(const DemoRegion& region, int zones, double projectedPopulation, int startYear, int endYear) {
  DramCard card;
  const int ne = static_cast<int>(region.employmentCategoryNames.size());
  const int nh = static_cast<int>(region.householdCategoryNames.size());
  card.zoneCount = zones;
  card.householdCategories = nh;
  card.employmentCategories = ne;
  card.preamble.startYear = startYear;
  card.preamble.endYear = endYear;
  card.use.householdsFromJobs = true;
  // The serving-jobs power is kept as text in the region parameters and parsed here.
  card.use.servingJobsPower = *platform::ParseNumber(inputs::kDemoServingJobsPower);
  for (int h = 1; h <= nh; ++h) {
    const inputs::DemoDramCoefficients c = inputs::DemoDramCoefficientsOf(h, nh);
    card.coefficients.push_back({c.alpha, c.beta, c.vacDev, c.perDev, c.resLand,
                                 std::vector<double>(c.householdMix.begin(), c.householdMix.begin() + nh), c.lagHH});
    card.workersPerHousehold.push_back(inputs::DemoWorkersPerHousehold(h));
  }
  // As the card carries them: four decimals.
  for (double value : inputs::kDemoRegressionValues) card.regressionValues.push_back(platform::FormatFixedHalfEven(value, 4));
  card.hasGroups = true;
  // Categories 1 to kDemoBasicCategories form the first group and the rest the second: with 2
  // basic and 5 categories, {1, 2} and {3, 4, 5}.
  for (int k = 1; k <= ne; ++k) (k <= inputs::kDemoBasicCategories ? card.firstGroup : card.secondGroup).push_back(k);
  for (int k = 1; k <= ne; ++k) {
    card.unemploymentRates.push_back(inputs::DemoUnemploymentRate(k));
    const std::vector<double> row = inputs::DemoConversionRow(k, nh);
    card.conversion.emplace_back(row.begin(), row.begin() + nh);
  }
  card.netCommutationRate = inputs::kDemoNetCommutationRate;
  card.rjpeOption = inputs::kDemoRjpeOption;
  card.projectedPopulation = projectedPopulation;
  return card;
}

// Factors are stored category after category, a block of zones values each, so zone z of category
// k sits at k * zones + z.
KFactorTable DemoAttractionFactorTable(const DemoRegion& region, KFactorSide side, int zones, int categories) {
  KFactorTable table;
  table.side = side;
  table.zoneCount = zones;
  table.categoryCount = categories;
  for (int k = 0; k < categories; ++k) {
    const std::vector<double> factors =
        DemoAttractionFactors(static_cast<size_t>(zones), DemoResidualSeed(region, side == KFactorSide::Employment, static_cast<size_t>(k)));
    table.factors.insert(table.factors.end(), factors.begin(), factors.end());
  }
  return table;
}

void MatchHouseholdTotalsToJobs(DemoRegion* region) {
  const EmploymentTable employment = DemoBaseEmployment(*region);
  const HouseholdTable households = DemoBaseHouseholds(*region);
  const int zones = employment.ZoneCount();
  // With no zones there is nothing to allocate and the region is left unchanged.
  if (zones == 0) return;
  const ImpedanceMatrix impedance{zones, MatrixValues(region->impedance.begin(), region->impedance.end())};
  double population = 0;
  for (const ZoneHouseholds& zone : households.zones) population += zone.population;
  const DramCard dram = DemoDramCard(*region, zones, population, region->options.baseYear - 5, region->options.baseYear);
  // Unit K-factors keep the zones' residual attraction out of this run; only the regional targets
  // per category are used.
  const KFactorTable ones = KFactorTable::Ones(KFactorSide::Households, zones, households.householdCategories);
  const HouseholdAllocation placed = AllocateHouseholds({dram, employment, households, impedance, ones});
  for (inputs::DemoZone& zone : region->zones) {
    const double before = zone.HouseholdTotal();
    // Persons per household is kept so that population follows households: 1000 persons, 100 in
    // group quarters and 300 households give 3; scaled to 330 households, population becomes 100 +
    // 990 = 1090.
    const double personsPerHousehold = before > 0 ? (zone.population - zone.groupQuartersPopulation) / before : 0.0;
    for (size_t h = 0; h < zone.households.size(); ++h) {
      const HouseholdCategoryOutcome& category = placed.categories[h];
      // Each category is scaled by target over start total; a category with no households at the
      // start keeps its counts.
      if (category.startTotal > 0) zone.households[h] = std::round(zone.households[h] * category.target / category.startTotal);
    }
    // A zone without households keeps its population.
    if (before > 0) zone.population = zone.groupQuartersPopulation + std::round(zone.HouseholdTotal() * personsPerHousehold);
  }
}

void SettleDemoRegion(DemoRegion* region) {
  EmploymentTable employment = DemoBaseEmployment(*region);
  HouseholdTable households = DemoBaseHouseholds(*region);
  const int zones = employment.ZoneCount();
  if (zones == 0) return;
  const ImpedanceMatrix impedance{zones, MatrixValues(region->impedance.begin(), region->impedance.end())};
  employment.year = households.year = region->options.baseYear - 5;

  double population = 0;
  for (const ZoneHouseholds& zone : households.zones) population += zone.population;
  std::vector<double> jobTotals;
  for (int k = 0; k < employment.categoryCount; ++k) jobTotals.push_back(employment.CategoryTotal(k));
  const int start = region->options.baseYear - 5, end = region->options.baseYear;
  const EmpalCard empal = DemoEmpalCard(*region, zones, jobTotals, start, end);
  const DramCard dram = DemoDramCard(*region, zones, population, start, end);
  const KFactorTable employmentFactors = DemoAttractionFactorTable(*region, KFactorSide::Employment, zones, employment.categoryCount);
  const KFactorTable householdFactors = DemoAttractionFactorTable(*region, KFactorSide::Households, zones, households.householdCategories);
  std::vector<int> basic;
  // Basic categories as 0-based indices, unlike the 1-based groups on the DRAM card.
  for (int k = 0; k < inputs::kDemoBasicCategories; ++k) basic.push_back(k);

  for (int period = 0; period < kDemoMostSettlingPeriods; ++period) {
    EmploymentAllocation jobs = AllocateEmployment({empal, employment, households, impedance, employmentFactors, basic});
    jobs.forecast.year = employment.year;
    // Households are placed against this period's job forecast, not the previous jobs.
    HouseholdAllocation placed = AllocateHouseholds({dram, jobs.forecast, households, impedance, householdFactors, false});
    placed.forecast.year = employment.year;
    // The move compares the old tables with the new ones, so it must be taken before they are
    // replaced below.
    const double move = LargestZoneMove(employment, households, jobs.forecast, placed.forecast);
    employment = std::move(jobs.forecast);
    households = std::move(placed.forecast);
    // The period that settles is kept, and after kDemoMostSettlingPeriods the last period stands
    // even if it is not settled.
    if (move < kDemoSettledMove) break;
  }

  // The region's zones and the settled tables are matched by position.
  for (size_t z = 0; z < region->zones.size(); ++z) {
    inputs::DemoZone& zone = region->zones[z];
    const ZoneHouseholds& settled = households.zones[z];
    for (size_t k = 0; k < zone.employment.size(); ++k) zone.employment[k] = std::round(employment.Jobs(static_cast<int>(z), static_cast<int>(k)));
    for (size_t h = 0; h < zone.households.size(); ++h) zone.households[h] = std::round(settled.households[h]);
    zone.groupQuartersPopulation = std::round(settled.groupQuartersPopulation);
    // Population is never less than group quarters plus the rounded households.
    zone.population = std::max(zone.groupQuartersPopulation + zone.HouseholdTotal(), std::round(settled.population));
    zone.employedResidents = std::round(settled.employedResidents);
    const LandAccount& land = settled.land;
    const double parts[6] = {land.residential, land.commercial, land.basic, land.streets, land.vacant, land.unusable};
    // Slot 6 holds the total of the six rounded parts, rounded again so that a floating-point sum
    // such as 0.1 + 0.2 stays at one decimal.
    zone.landUse[6] = 0;
    for (int i = 0; i < 6; ++i) {
      zone.landUse[i] = Rounded(parts[i], 0.1);
      zone.landUse[6] += zone.landUse[i];
    }
    zone.landUse[6] = Rounded(zone.landUse[6], 0.1);
  }
}

}  // namespace forecast::models
