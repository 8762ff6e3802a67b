/*
 * Runs the demo forecast on a 40-zone demo region and checks two behaviours between consecutive
 * periods. With the base year held, no zone moves by 0.005 or more. In the full run, each zone
 * keeps at least 85% of the households it had in the period before.
 */
#include <gtest/gtest.h>

#include "demo/demo_forecast.h"
#include "demo/demo_region.h"

namespace forecast::models {
namespace {

inputs::DemoRegion SmallDemo() {
  inputs::DemoRegionOptions options;
  options.zones = 40;
  return inputs::BuildDemoRegion(options);
}

TEST(DemoForecastTest, WithNoInputChangedTheBaseYearIsAtRest) {
  const DemoForecast held = RunDemoForecast(SmallDemo(), true);
  for (size_t p = 1; p < held.employment.size(); ++p) {
    // LargestZoneMove compares both tables of the period before with those of this one.
    EXPECT_LT(LargestZoneMove(held.employment[p - 1], held.households[p - 1], held.employment[p], held.households[p]), 0.005)
        << "period " << p;
  }
}

TEST(DemoForecastTest, NoZoneLosesMoreThanASixthOfItsHouseholdsWhileTheRegionGrows) {
  const DemoForecast forecast = RunDemoForecast(SmallDemo(), false);
  for (size_t p = 1; p < forecast.households.size(); ++p) {
    for (size_t z = 0; z < forecast.households[p].zones.size(); ++z) {
      const double before = forecast.households[p - 1].zones[z].HouseholdTotal();
      EXPECT_GE(forecast.households[p].zones[z].HouseholdTotal(), 0.85 * before) << "zone " << z + 1 << ", period " << p;
    }
  }
}

}  // namespace
}  // namespace forecast::models
