#include <gtest/gtest.h>

#include "models/zone_development.h"

#include <cmath>

namespace forecast::models {
namespace {

struct SharingCase {
  const char* what;
  double available, residentialWanted, jobsWanted, residentialHeld, jobLandHeld;
  double residential, jobs;
};

TEST(VacantLandSharingTest, HouseholdsAndJobsEachHaveTheirPart) {
  const std::vector<SharingCase> cases = {
      {"both fit", 100, 30, 50, 300, 100, 30, 50},
      // Parts 75 : 25 by the land held; both press for more.
      {"both short", 100, 90, 90, 300, 100, 75, 25},
      // Jobs want less than their part: the households take the rest.
      {"jobs leave some of their part", 100, 90, 10, 300, 100, 90, 10},
      // Households want nothing: jobs may take all, none are locked out.
      {"households want none", 100, 0, 150, 300, 100, 0, 100},
      {"households want little", 100, 5, 150, 300, 100, 5, 95},
      // A zone with no developed land divides as the two ask.
      {"nothing held", 60, 40, 80, 0, 0, 20, 40},
      {"no land left", 0, 10, 10, 5, 5, 0, 0},
  };
  for (const SharingCase& c : cases) {
    const LandShares got = ShareVacantLand(c.available, c.residentialWanted, c.jobsWanted, c.residentialHeld, c.jobLandHeld);
    EXPECT_NEAR(got.residential, c.residential, 1e-9) << c.what;
    EXPECT_NEAR(got.jobs, c.jobs, 1e-9) << c.what;
  }
}

// One zone of 400 households on 100 acres with 300 acres vacant; no jobs.
HouseholdTable OneZone() {
  HouseholdTable table;
  table.householdCategories = 1;
  table.employmentCategories = 1;
  ZoneHouseholds zone;
  zone.number = 1;
  zone.households = {400};
  zone.population = 1000;
  zone.personsPerHousehold = 2.5;
  zone.jobs = {0};
  zone.land = {.residential = 100, .streets = 20, .vacant = 300, .unusable = 10};
  zone.land.totalArea = zone.land.unusable + zone.land.Usable();
  table.zones.push_back(zone);
  return table;
}

double ResidentialAfter(const LandConsumptionRelation& relation, double households) {
  const HouseholdTable start = OneZone();
  CategoryZoneMatrix placed(1, 1), jobs(1, 1);
  placed(0, 0) = households;
  DevelopmentSummary summary;
  const HouseholdTable end = DevelopZones({start, placed, jobs, {}, 1000 * households / 400, &relation}, &summary);
  EXPECT_NEAR(end.zones[0].land.totalArea, end.zones[0].land.unusable + end.zones[0].land.Usable(), 1e-9);
  return end.zones[0].land.residential;
}

// The zone holds 4 households an acre; new ones take land at 2 to 8 an acre, where the relation puts them.
TEST(NewHousingLandTest, NewHouseholdsTakeLandAtADensityTiedToTheZonesOwn) {
  LandConsumptionRelation relation;
  relation.usable = true;
  relation.coefficients = {0, 0.2, 0, 0, 0};
  // b2 0.2: 100 new households (+25%) would take only ~4.6 acres, 21 an acre: the zone takes 100 / 8.
  EXPECT_NEAR(ResidentialAfter(relation, 500), 100 + 100.0 / 8, 1e-9);
  // A relation whose terms would give land back while households arrive: still 100 / 8.
  relation.coefficients = {0, -0.5, 0, 0, 0};
  EXPECT_NEAR(ResidentialAfter(relation, 500), 100 + 100.0 / 8, 1e-9);
  // b2 2.5: the relation asks for more than 2 an acre would: the zone takes 100 / 2.
  relation.coefficients = {0, 2.5, 0, 0, 0};
  EXPECT_NEAR(ResidentialAfter(relation, 500), 100 + 100.0 / 2, 1e-9);
  // Within the range, the relation decides.
  relation.coefficients = {0, 1, 0, 0, 0};
  const double byRelation = std::exp(std::log(101.0) + std::log(501.0 / 401)) - 1;
  EXPECT_NEAR(ResidentialAfter(relation, 500), byRelation, 1e-9);
}

// A zone whose households hold, to the last bit either way, keeps its land: its land does not turn on rounding.
TEST(NewHousingLandTest, AHeldZonesLandDoesNotDependOnTheLastBitOfItsHouseholds) {
  LandConsumptionRelation relation;
  relation.usable = true;
  relation.coefficients = {0.3, -0.2, 0.1, 0.4, 0.2};
  for (double households : {std::nextafter(400.0, 0.0), 400.0, std::nextafter(400.0, 1000.0)}) {
    EXPECT_NEAR(ResidentialAfter(relation, households), 100, 1e-9) << households - 400;
  }
}

}  // namespace
}  // namespace forecast::models
