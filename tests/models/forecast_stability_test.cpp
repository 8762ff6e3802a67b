// Properties of a forecast over several periods, each period's forecast the
// next one's start as the forecast run chains them: no zone's housing empties
// while the region grows, and a lasting change of one zone's travel times
// moves it by a bounded amount that settles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "models/dram_card_reader.h"
#include "models/empal_card_reader.h"
#include "models/employment_allocation.h"
#include "models/household_allocation.h"
#include "test_region.h"

namespace forecast::models {
namespace {

struct Forecast {
  std::vector<EmploymentTable> jobs;        // the start, then the end of every period
  std::vector<HouseholdTable> households;
};

// growth: the region's jobs and population per period, against the start's.
Forecast RunPeriods(testing::TestRegion region, int periods, double growth) {
  std::vector<double> startJobs;
  for (int k = 0; k < region.EmploymentCategories(); ++k) startJobs.push_back(region.employment.CategoryTotal(k));
  double startPopulation = 0;
  for (const ZoneHouseholds& zone : region.households.zones) startPopulation += zone.population;
  const KFactorTable employmentK = KFactorTable::Ones(KFactorSide::Employment, region.Zones(), region.EmploymentCategories());
  const KFactorTable householdK = KFactorTable::Ones(KFactorSide::Households, region.Zones(), region.HouseholdCategories());
  Forecast forecast{{region.employment}, {region.households}};
  double factor = 1;
  for (int p = 0; p < periods; ++p) {
    factor *= growth;
    for (size_t k = 0; k < startJobs.size(); ++k) region.projections[k] = startJobs[k] * factor;
    region.projectedPopulation = startPopulation * factor;
    const EmpalCard empal = ParseEmpalCard(testing::EmpalCardLines(region), "EMPAL.CRD");
    DramCard dram = ParseDramCard(testing::DramCardLines(region), "DRAM.CRD");
    // The households follow the projected population, so the region grows as it says.
    dram.use.householdsFromJobs = false;
    EmploymentAllocation jobs = AllocateEmployment({empal, region.employment, region.households, region.impedance, employmentK, {0}});
    HouseholdAllocation households = AllocateHouseholds({dram, jobs.forecast, region.households, region.impedance, householdK});
    region.employment = jobs.forecast;
    region.households = households.forecast;
    region.startYear += 5;
    region.endYear += 5;
    region.employment.year = region.households.year = region.startYear;
    forecast.jobs.push_back(region.employment);
    forecast.households.push_back(region.households);
  }
  return forecast;
}

// The region with every travel time to and from `zone` multiplied by `factor`.
testing::TestRegion WithTravelTimesCut(testing::TestRegion region, int zone, double factor) {
  const int zones = region.Zones();
  for (int other = 0; other < zones; ++other) {
    region.impedance.values[static_cast<size_t>(zone * zones + other)] *= factor;
    if (other != zone) region.impedance.values[static_cast<size_t>(other * zones + zone)] *= factor;
  }
  return region;
}

TEST(ForecastStabilityTest, NoZoneLosesItsHouseholdsWhileTheRegionGrows) {
  testing::TestRegion region = testing::SyntheticRegion(36, 3, 3, 11);
  // Central zones whose vacant land the jobs soon take.
  for (int z : {14, 15, 20, 21}) region.households.zones[static_cast<size_t>(z)].land.vacant = 2;
  const Forecast forecast = RunPeriods(region, 6, 1.06);
  int zonesOutOfLand = 0;
  for (size_t p = 1; p < forecast.households.size(); ++p) {
    for (size_t z = 0; z < forecast.households[p].zones.size(); ++z) {
      const ZoneHouseholds& before = forecast.households[p - 1].zones[z];
      const ZoneHouseholds& after = forecast.households[p].zones[z];
      EXPECT_GE(after.HouseholdTotal(), 0.85 * before.HouseholdTotal()) << "zone " << z + 1 << ", period " << p;
      zonesOutOfLand += after.land.vacant < 1e-9;
    }
  }
  EXPECT_GT(zonesOutOfLand, 0) << "the fixture should run zones out of vacant land";
}

TEST(ForecastStabilityTest, ALastingImpedanceCutMovesAZoneBoundedAndSettles) {
  const testing::TestRegion region = testing::SyntheticRegion(36, 3, 3, 5);
  const int zone = 20;
  const testing::TestRegion faster = WithTravelTimesCut(region, zone, 0.9);
  const int periods = 8;
  const Forecast base = RunPeriods(region, periods, 1.04);
  const Forecast changed = RunPeriods(faster, periods, 1.04);
  std::vector<double> ratio;
  for (int p = 0; p <= periods; ++p) {
    ratio.push_back(changed.jobs[static_cast<size_t>(p)].ZoneTotal(zone) / base.jobs[static_cast<size_t>(p)].ZoneTotal(zone));
  }
  EXPECT_GT(ratio[1], 1.01);  // the zone gains at once
  for (int p = 1; p <= periods; ++p) EXPECT_LT(ratio[static_cast<size_t>(p)], 1.3) << "period " << p;
  // The response settles: the last three periods together move the zone less
  // than the first did, and the last one a fifth of that (the zone's
  // households answer too, and their answer reaches its jobs a period later).
  const double first = ratio[1] - 1;
  EXPECT_LT(std::fabs(ratio[periods] - ratio[periods - 3]), first);
  EXPECT_LT(std::fabs(ratio[periods] - ratio[periods - 1]), 0.2 * first);
}

TEST(ForecastStabilityTest, AtHeldTotalsAnImpedanceCutMovesHouseholdsWithTheJobs) {
  // With the region standing still the existing stock bounds no zone at its
  // whole: the households of a zone brought nearer to the others follow its
  // jobs.
  testing::TestRegion region = testing::SyntheticRegion(36, 3, 3, 5);
  const int zone = 20;
  // Land enough that the zone's new jobs do not crowd its households out.
  LandAccount& land = region.households.zones[static_cast<size_t>(zone)].land;
  land.vacant += 500;
  land.totalArea += 500;
  const testing::TestRegion faster = WithTravelTimesCut(region, zone, 0.8);
  const int periods = 4;
  const Forecast base = RunPeriods(region, periods, 1.0);
  const Forecast changed = RunPeriods(faster, periods, 1.0);
  for (int p = 1; p <= periods; ++p) {
    const auto i = static_cast<size_t>(p);
    const auto at = static_cast<size_t>(zone);
    const double jobs = changed.jobs[i].ZoneTotal(zone) / base.jobs[i].ZoneTotal(zone) - 1;
    const double households = changed.households[i].zones[at].HouseholdTotal() / base.households[i].zones[at].HouseholdTotal() - 1;
    EXPECT_GT(jobs, 0.02) << "period " << p;
    // The same way, and of a like order.
    EXPECT_GT(households, jobs / 4) << "period " << p;
    EXPECT_LT(households, 2 * jobs) << "period " << p;
  }
}

TEST(ForecastStabilityTest, TheSizeTermIsDampedByTheJobsThatMove) {
  EXPECT_DOUBLE_EQ(SizeTermPower(0.6, 0.65), 0.6 * 0.35);
  EXPECT_DOUBLE_EQ(SizeTermPower(0.6, 1), 0);
  EXPECT_DOUBLE_EQ(SizeTermPower(0.6, 0), 0.6);
  EXPECT_DOUBLE_EQ(SizeTermPower(0.6, 2), 0);  // Lambda as used, within 0 to 1
}

struct StockCase {
  const char* what;
  std::vector<double> located, start;
  double target;
  double mostLeaving;
  std::vector<double> expected;
};

TEST(ForecastStabilityTest, TheExistingStockIsDurableNotFrozen) {
  const std::vector<StockCase> cases = {
      {"nothing held", {60, 50, 40}, {50, 50, 30}, 150, 0.1, {60, 50, 40}},
      // Zone 2 would lose 40%: it keeps 90% of its 50, the others share the rest as located.
      {"a zone held at its floor", {90, 30, 30}, {50, 50, 20}, 150, 0.1, {105.0 * 90 / 120, 45, 105.0 * 30 / 120}},
      // With no household leaving at all, the stock would hold the zone whole.
      {"a frozen stock", {90, 30, 30}, {50, 50, 20}, 150, 0, {100.0 * 90 / 120, 50, 100.0 * 30 / 120}},
      // The category shrinks by a tenth: a zone loses at most a fifth of its stock.
      {"a steep decline", {90, 15, 30}, {50, 50, 50}, 135, 0.1, {55, 40, 40}},
      // At 2% a period the share that may leave, not twice the decline, bounds the zones.
      {"a slow decline", {92, 20, 35}, {50, 50, 50}, 147, 0.1, {57, 45, 45}},
  };
  for (const StockCase& c : cases) {
    int held = 0;
    const std::vector<double> kept = KeepExistingStock(c.located, c.start, c.target, {1, 1, 1}, c.mostLeaving, &held);
    ASSERT_EQ(kept.size(), c.expected.size());
    double sum = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_NEAR(kept[i], c.expected[i], 1e-9) << c.what << ", zone " << i + 1;
      sum += kept[i];
    }
    EXPECT_NEAR(sum, c.target, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace forecast::models
