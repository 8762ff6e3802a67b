// Pins down which way the impedances are read: c_ij is the impedance of row
// i, column j of IMPD.BIN, from zone i to zone j. With an asymmetric matrix
// the transposed reading gives other numbers, so each model is checked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "models/employment_allocation.h"
#include "models/household_allocation.h"

namespace forecast::models {
namespace {

// c_11 = 1, c_12 = 2, c_21 = 3, c_22 = 1; with Alpha 0 and Beta -ln 2 the
// deterrences are f_11 = 1/2, f_12 = 1/4, f_21 = 1/8, f_22 = 1/2.
const ImpedanceMatrix kAsymmetric{2, {1, 2, 3, 1}};

TEST(ImpedanceDirectionTest, JobsLocateByTheImpedanceFromTheHouseholdsZone) {
  EmpalCard card;
  card.zoneCount = 2;
  card.employmentCategories = 1;
  card.householdCategories = 1;
  card.preamble.startYear = 2000;
  card.preamble.endYear = 2005;
  card.coefficients = {{0, std::log(0.5), 0, 0, 1}};
  card.projections = {90};
  const EmploymentTable employment{2000, 1, {1, 2}, {45, 45}};
  HouseholdTable households;
  households.year = 2000;
  households.householdCategories = 1;
  households.employmentCategories = 1;
  for (int z = 0; z < 2; ++z) {
    ZoneHouseholds zone;
    zone.number = z + 1;
    zone.households = {z == 0 ? 100.0 : 0.0};
    zone.jobs = {45};
    households.zones.push_back(zone);
  }
  const KFactorTable k = KFactorTable::Ones(KFactorSide::Employment, 2, 1);
  const EmploymentAllocation result = AllocateEmployment({card, employment, households, kAsymmetric, k, {}});
  // All households live in zone 1: the jobs spread from it as f_11 : f_12 = 2 : 1
  // (the transposed reading, f_11 : f_21, would give 4 : 1).
  EXPECT_NEAR(result.forecast.Jobs(0, 0), 60, 1e-9);
  EXPECT_NEAR(result.forecast.Jobs(1, 0), 30, 1e-9);
}

TEST(ImpedanceDirectionTest, HouseholdsLocateByTheImpedanceFromHomeToWork) {
  DramCard card;
  card.zoneCount = 2;
  card.householdCategories = 1;
  card.employmentCategories = 1;
  card.preamble.startYear = 2000;
  card.preamble.endYear = 2005;
  card.coefficients = {{0, std::log(0.5), 0, 0, 0, {0}, 0}};
  card.conversion = {{1}};
  card.use.householdsFromJobs = true;
  card.projectedPopulation = 250;
  const EmploymentTable employment{2005, 1, {1, 2}, {0, 90}};
  HouseholdTable households;
  households.year = 2000;
  households.householdCategories = 1;
  households.employmentCategories = 1;
  for (int z = 0; z < 2; ++z) {
    ZoneHouseholds zone;
    zone.number = z + 1;
    zone.households = {10};
    zone.population = 25;
    zone.personsPerHousehold = 2.5;
    zone.land = {10, 0, 0, 2, 100, 0, 112};
    zone.jobs = {45};
    households.zones.push_back(zone);
  }
  const KFactorTable k = KFactorTable::Ones(KFactorSide::Households, 2, 1);
  const HouseholdAllocation result = AllocateHouseholds({card, employment, households, kAsymmetric, k});
  // All jobs are in zone 2: its 90 workers live in zone i as f_12 : f_22 = 1 : 2
  // (the transposed reading, f_21 : f_22, would give 1 : 4).
  EXPECT_NEAR(result.forecast.zones[0].households[0], 30, 1e-9);
  EXPECT_NEAR(result.forecast.zones[1].households[0], 60, 1e-9);
}

}  // namespace
}  // namespace forecast::models
