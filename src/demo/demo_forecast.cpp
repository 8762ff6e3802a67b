/*
 * Runs the demo region's forecast in memory and measures how far zones move between two snapshots.
 * RunDemoForecast chains the periods: each period's employment allocation starts from the previous
 * period's tables, the household allocation then uses that period's new jobs, and both results
 * feed the next period.
 */
#include "demo/demo_forecast.h"

#include <algorithm>
#include <cmath>

#include "demo/demo_model_data.h"
#include "demo/demo_region_parameters.h"
#include "demo/demo_settlement.h"
#include "models/employment_allocation.h"
#include "models/household_allocation.h"

namespace forecast::models {

DemoForecast RunDemoForecast(const inputs::DemoRegion& region, bool baseYearInputs) {
  EmploymentTable employment = DemoBaseEmployment(region);
  HouseholdTable households = DemoBaseHouseholds(region);
  const int zones = employment.ZoneCount();
  const KFactorTable employmentK = DemoAttractionFactorTable(region, KFactorSide::Employment, zones, employment.categoryCount);
  const KFactorTable householdK = DemoAttractionFactorTable(region, KFactorSide::Households, zones, households.householdCategories);
  std::vector<int> basic;
  for (int k = 0; k < inputs::kDemoBasicCategories; ++k) basic.push_back(k);
  std::vector<double> baseJobs;
  for (int k = 0; k < employment.categoryCount; ++k) baseJobs.push_back(employment.CategoryTotal(k));
  double basePopulation = 0;
  for (const ZoneHouseholds& zone : households.zones) basePopulation += zone.population;

  // The base-year tables come first, so each vector holds one more entry than there are forecast
  // periods.
  DemoForecast forecast{{employment}, {households}};
  int startYear = region.options.baseYear;
  for (size_t p = 0; p < region.forecastYears.size(); ++p) {
    const int endYear = region.forecastYears[p];
    // With baseYearInputs every period gets the base year's impedances, jobs and population, yet
    // the zone tables still carry forward from period to period.
    const ImpedanceMatrix impedance = DemoImpedanceOfYear(region, baseYearInputs ? region.options.baseYear : endYear);
    const EmpalCard empal = DemoEmpalCard(region, zones, baseYearInputs ? baseJobs : region.projectedEmployment[p], startYear, endYear);
    const DramCard dram = DemoDramCard(region, zones, baseYearInputs ? basePopulation : region.projectedPopulation[p], startYear, endYear);
    EmploymentAllocation jobs = AllocateEmployment({empal, employment, households, impedance, employmentK, basic});
    HouseholdAllocation placed = AllocateHouseholds({dram, jobs.forecast, households, impedance, householdK});
    employment = std::move(jobs.forecast);
    households = std::move(placed.forecast);
    startYear = endYear;
    employment.year = households.year = endYear;
    forecast.employment.push_back(employment);
    forecast.households.push_back(households);
  }
  return forecast;
}

double LargestZoneMove(const EmploymentTable& jobsBefore, const HouseholdTable& householdsBefore, const EmploymentTable& jobsAfter,
                       const HouseholdTable& householdsAfter) {
  // A zone with nothing before counts as no change; otherwise the change is relative either way:
  // 200 becoming 230 gives 0.15, 200 becoming 150 gives 0.25.
  const auto change = [](double before, double after) { return before > 0 ? std::fabs(after / before - 1) : 0.0; };
  double largest = 0;
  // Households are indexed by the jobs table's zone positions, so both snapshots must list zones
  // in the same order.
  for (int z = 0; z < jobsBefore.ZoneCount(); ++z) {
    const auto i = static_cast<size_t>(z);
    largest = std::max({largest, change(jobsBefore.ZoneTotal(z), jobsAfter.ZoneTotal(z)),
                        change(householdsBefore.zones[i].HouseholdTotal(), householdsAfter.zones[i].HouseholdTotal())});
  }
  return largest;
}

}  // namespace forecast::models
