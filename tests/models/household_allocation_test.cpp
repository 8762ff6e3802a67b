#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "models/allocation_report.h"
#include "models/dram_program.h"
#include "models/household_allocation.h"
#include "platform/number_text.h"

namespace forecast::models {
namespace {

// Three zones; impedances and deterrences as in the employment test. Jobs
// forecast (100, 0, 100) call for one household each; 100 households of 2.5
// persons live in every zone; the projected population of 900 means 360
// households. With all attractiveness powers 0 and LagHH 0, zone 1's workers
// come from the zones as 4/7, 2/7, 1/7 and zone 3's as 1/9, 4/9, 4/9.
struct HandRegion {
  DramCard card;
  EmploymentTable employment{2005, 1, {1, 2, 3}, {100, 0, 100}};
  HouseholdTable households;
  ImpedanceMatrix impedance{3, {1, 2, 3, 2, 1, 1, 3, 1, 1}};
  KFactorTable kFactors = KFactorTable::Ones(KFactorSide::Households, 3, 1);

  HandRegion() {
    card.zoneCount = 3;
    card.householdCategories = 1;
    card.employmentCategories = 1;
    card.preamble.startYear = 2000;
    card.preamble.endYear = 2005;
    card.coefficients = {{0, std::log(0.5), 0, 0, 0, {0}, 0}};
    card.conversion = {{1}};
    card.projectedPopulation = 900;
    households.year = 2000;
    households.householdCategories = 1;
    households.employmentCategories = 1;
    const LandAccount land[3] = {{10, 4, 0, 2, 5, 1, 22}, {10, 0, 0, 2, 3, 0, 15}, {10, 5, 0, 2, 0.3, 0, 17.3}};
    const double startJobs[3] = {80, 0, 100};
    for (int z = 0; z < 3; ++z) {
      ZoneHouseholds zone;
      zone.number = z + 1;
      zone.households = {100};
      zone.population = 250;
      zone.employedResidents = 130;
      zone.personsPerHousehold = 2.5;
      zone.land = land[z];
      zone.jobs = {startJobs[z]};
      households.zones.push_back(zone);
    }
  }
  HouseholdAllocation Run() const { return AllocateHouseholds({card, employment, households, impedance, kFactors}); }
};

struct HouseholdCase {
  const char* what;
  std::function<void(HandRegion&)> change;
  std::vector<double> expected;
};

TEST(HouseholdAllocationTest, FollowsTheModelByHand) {
  const std::vector<HouseholdCase> cases = {
      // (4300, 4600, 3700) / 63 drawn, scaled to 360.
      {"interaction only", [](HandRegion&) {}, {7740.0 / 63, 8280.0 / 63, 6660.0 / 63}},
      // W = (1, 2, 1): (6100, 12400, 4900) / 117 drawn would take zones 1 and 3
      // below 90 of their 100 households; the existing stock keeps them at 90
      // (a tenth may leave in a period), zone 2 takes the rest.
      {"K-factor of zone 2 is 2", [](HandRegion& r) { r.kFactors.factors[1] = 2; }, {90, 180, 90}},
      {"LagHH 1 keeps the start pattern", [](HandRegion& r) { r.card.coefficients[0].lagHH = 1; }, {120, 120, 120}},
      {"LagHH above 1 is taken as 1", [](HandRegion& r) { r.card.coefficients[0].lagHH = 3; }, {120, 120, 120}},
  };
  for (const HouseholdCase& c : cases) {
    HandRegion region;
    c.change(region);
    const HouseholdAllocation result = region.Run();
    for (int z = 0; z < 3; ++z) {
      EXPECT_NEAR(result.forecast.zones[static_cast<size_t>(z)].households[0], c.expected[static_cast<size_t>(z)], 1e-9) << c.what;
    }
    EXPECT_NEAR(result.forecast.CategoryTotal(0), 360, 1e-6) << c.what;
  }
}

TEST(HouseholdAllocationTest, CarriesPopulationWorkersAndLand) {
  const HouseholdAllocation result = HandRegion().Run();
  const std::vector<ZoneHouseholds>& zones = result.forecast.zones;
  double population = 0;
  for (const ZoneHouseholds& zone : zones) {
    EXPECT_NEAR(zone.population, 2.5 * zone.households[0], 1e-9);
    EXPECT_NEAR(zone.personsPerHousehold, 2.5, 1e-12);
    // Employed residents grow with the region's jobs: 390 * 200 / 180 in all.
    EXPECT_NEAR(zone.employedResidents, zone.households[0] * 1.3 * (390.0 * 200 / 180) / 468, 1e-9);
    population += zone.population;
  }
  EXPECT_NEAR(population, 900, 1e-6);

  // Zone 1: 22.857 more households at 10 per acre and 20 more jobs at 20 per acre.
  EXPECT_NEAR(zones[0].land.residential, 10 + (7740.0 / 63 - 100) / 10, 1e-9);
  EXPECT_NEAR(zones[0].land.commercial, 5, 1e-9);
  EXPECT_NEAR(zones[0].land.vacant, 5 - (7740.0 / 63 - 100) / 10 - 1, 1e-9);
  // Zones 2 and 3 want more than their vacant land: it is all taken, no more.
  EXPECT_NEAR(zones[1].land.residential, 13, 1e-9);
  EXPECT_NEAR(zones[2].land.residential, 10.3, 1e-9);
  EXPECT_EQ(result.development.zonesOutOfVacantLand, 2);
  for (const ZoneHouseholds& zone : zones) {
    EXPECT_GE(zone.land.vacant, 0);
    EXPECT_DOUBLE_EQ(zone.land.totalArea, zone.land.unusable + zone.land.Usable());
  }
  EXPECT_NEAR(zones[0].land.totalArea, 22, 1e-9);
  EXPECT_EQ(result.forecast.year, 2005);
  EXPECT_EQ(zones[0].jobs, (std::vector<double>{100}));
}

TEST(HouseholdAllocationTest, SplitsTheRegionalHouseholdsByTheGrowthOfTheirDemand) {
  // Jobs of category 1 call for households of category 1 only, jobs of category 2 for category 2.
  HandRegion region;
  region.card.householdCategories = 2;
  region.card.employmentCategories = 2;
  region.households.householdCategories = 2;
  region.kFactors = KFactorTable::Ones(KFactorSide::Households, 3, 2);
  region.households.employmentCategories = 2;
  const double startJobs[3][2] = {{50, 30}, {0, 0}, {50, 70}};
  for (int z = 0; z < 3; ++z) {
    ZoneHouseholds& zone = region.households.zones[static_cast<size_t>(z)];
    zone.households = {200.0 / 3, 100.0 / 3};
    zone.jobs = {startJobs[z][0], startJobs[z][1]};
  }
  region.employment = {2005, 2, {1, 2, 3}, {100, 0, 0, 0, 50, 50}};
  region.card.coefficients = {{0, std::log(0.5), 0, 0, 0, {0, 0}, 0.5}, {0, std::log(0.5), 0, 0, 0, {0, 0}, 0.5}};
  region.card.conversion = {{1, 0}, {0, 1}};
  region.kFactors = KFactorTable::Ones(KFactorSide::Households, 3, 2);
  region.card.constraints = {{ConstraintKind::Exact, 2, 2, 20, 40}};
  const HouseholdAllocation result = region.Run();
  // Demand grows by 150 / 100 and 50 / 100: the 360 households go 200 * 1.5 : 100 * 0.5.
  EXPECT_NEAR(result.forecast.CategoryTotal(0), 360.0 * 6 / 7, 1e-6);
  EXPECT_NEAR(result.forecast.CategoryTotal(1), 360.0 / 7, 1e-6);
  EXPECT_DOUBLE_EQ(result.forecast.zones[1].households[1], 20);
  EXPECT_DOUBLE_EQ(result.categories[1].startDemand, 100);
  EXPECT_DOUBLE_EQ(result.categories[1].demand, 50);
}

double TotalHouseholds(const HouseholdAllocation& result) { return result.forecast.CategoryTotal(0); }
double EmployedResidents(const HouseholdAllocation& result) {
  double sum = 0;
  for (const ZoneHouseholds& zone : result.forecast.zones) sum += zone.employedResidents;
  return sum;
}
double Zone2Households(const HouseholdAllocation& result) { return result.forecast.zones[1].households[0]; }
double Zone1Households(const HouseholdAllocation& result) { return result.forecast.zones[0].households[0]; }
double Zone1ResidentialLand(const HouseholdAllocation& result) { return result.forecast.zones[0].land.residential; }

// The hand region with its households following its jobs: 200 jobs at 5
// percent unemployment and 1.25 workers per household call for 168.42
// households, none commuting in.
HandRegion LabourMarketRegion() {
  HandRegion region;
  region.card.use.householdsFromJobs = true;
  region.card.unemploymentRates = {0.05};
  region.card.workersPerHousehold = {1.25};
  region.card.netCommutationRate = 0;
  return region;
}

// A fitted relation of residential land: R2 0.8 over 120 zones; coefficients
// EMP, HH, LAND, VAC, DEV, RES; all significant.
std::vector<std::string> RegressionValues(double households, double tHouseholds) {
  return {"0.8", "0.79", "0.1", "100", "120", "-40", "90", "0", platform::FormatShortestPlain(households), "0", "0", "0", "0.2",
          "3", platform::FormatShortestPlain(tHouseholds), "3", "3", "3", "3"};
}

struct DirectionCase {
  const char* what;
  std::function<void(HandRegion&)> base;    // the region before the input changes
  std::function<void(HandRegion&)> change;  // the input that changes
  std::function<double(const HouseholdAllocation&)> measure;
  int direction;  // +1 the measure rises, -1 it falls
};

TEST(HouseholdAllocationTest, EveryInputMovesTheForecastTheWayAPlannerExpects) {
  const auto none = [](HandRegion&) {};
  // Households that follow the population grow in every zone, so where they
  // locate is not held by the existing stock.
  const auto growing = [](HandRegion& r) { r.card.use.householdsFromJobs = false; };
  const auto kFactorOfZone2 = [](HandRegion& r) {
    r.card.use.householdsFromJobs = false;
    r.kFactors.factors[1] = 1.1;
  };
  const auto withRelation = [](HandRegion& r) {
    r.card.use.householdsFromJobs = false;
    r.card.regressionValues = RegressionValues(0.5, 3);
  };
  const std::vector<DirectionCase> cases = {
      {"higher unemployment: more households per job", none, [](HandRegion& r) { r.card.unemploymentRates = {0.12}; }, TotalHouseholds, +1},
      {"more workers per household: fewer households per job", none, [](HandRegion& r) { r.card.workersPerHousehold = {1.6}; },
       TotalHouseholds, -1},
      {"more in-commuting: fewer resident households", none, [](HandRegion& r) { r.card.netCommutationRate = 0.15; }, TotalHouseholds, -1},
      {"more in-commuting: fewer employed residents (RJPE option)", [](HandRegion& r) { r.card.rjpeOption = 1; },
       [](HandRegion& r) { r.card.netCommutationRate = 0.15; }, EmployedResidents, -1},
      {"RJPE option: employed residents from the card's workers", none, [](HandRegion& r) { r.card.rjpeOption = 1; }, EmployedResidents, -1},
      {"TRIP_GEN off: households follow the population", none, [](HandRegion& r) { r.card.use.householdsFromJobs = false; },
       TotalHouseholds, +1},
      {"BET4: households move to the zones with population-serving jobs", growing,
       [](HandRegion& r) { r.card.use.servingJobsPower = 1; }, Zone2Households, -1},
      {"IFKK 0 leaves the K-factor of zone 2 out", kFactorOfZone2, [](HandRegion& r) { r.card.use.useKFactors = false; }, Zone2Households,
       -1},
      {"KFAC_ATT 0 weighs the drawn households by K", kFactorOfZone2,
       [](HandRegion& r) { r.card.use.kFactorsInAttractiveness = false; }, Zone2Households, +1},
      {"ILAGV 0 leaves LagHH out",
       [](HandRegion& r) {
         r.card.use.householdsFromJobs = false;
         r.card.coefficients[0].lagHH = 1;
       },
       [](HandRegion& r) { r.card.use.lagHouseholds = false; }, Zone1Households, +1},
      {"LUIT 2: the second pass sees the land the first one developed",
       [](HandRegion& r) {
         r.card.use.householdsFromJobs = false;
         r.card.coefficients[0].vacDev = 2;
       },
       [](HandRegion& r) { r.card.use.landUseIterations = 2; }, Zone1Households, -1},
      {"the land-consumption relation makes a growing zone denser", growing, withRelation, Zone1ResidentialLand, -1},
      {"a larger household coefficient takes more land", withRelation,
       [](HandRegion& r) { r.card.regressionValues = RegressionValues(0.9, 3); }, Zone1ResidentialLand, +1},
      {"IFLAND 0 keeps the start density", withRelation, [](HandRegion& r) { r.card.use.landConsumption = false; }, Zone1ResidentialLand,
       +1},
      {"an insignificant coefficient counts as 0", withRelation, [](HandRegion& r) { r.card.regressionValues = RegressionValues(0.5, 1); },
       Zone1ResidentialLand, -1},
  };
  for (const DirectionCase& c : cases) {
    HandRegion before = LabourMarketRegion();
    c.base(before);
    HandRegion after = before;
    c.change(after);
    const double from = c.measure(before.Run());
    const double to = c.measure(after.Run());
    EXPECT_GT(c.direction * (to - from), 1e-9 * std::max(1.0, std::fabs(from))) << c.what << ": " << from << " -> " << to;
  }
}

TEST(HouseholdAllocationTest, HouseholdsCalledForByJobsFollowTheLabourMarketByHand) {
  HandRegion region = LabourMarketRegion();
  region.card.netCommutationRate = 0.1;
  const HouseholdAllocation result = region.Run();
  // (1 - 0.1) * 200 / (1 - 0.05) / 1.25 households.
  EXPECT_NEAR(TotalHouseholds(result), 0.9 * 200 / 0.95 / 1.25, 1e-9);
  EXPECT_TRUE(result.householdsFromJobs);
  // The population still meets the projection; the persons per household make up the difference.
  double population = 0;
  for (const ZoneHouseholds& zone : result.forecast.zones) population += zone.population;
  EXPECT_NEAR(population, 900, 1e-6);
  EXPECT_NEAR(result.development.personsPerHousehold, 900 / TotalHouseholds(result), 1e-9);
  EXPECT_DOUBLE_EQ(result.development.startPersonsPerHousehold, 2.5);
}

TEST(HouseholdAllocationTest, TheReportWarnsOfMovedPersonsPerHouseholdAndUnusedSwitches) {
  HandRegion region = LabourMarketRegion();
  region.card.warnings = {"DRAM.CRD sets ITRHH to 1, which these models have no use for."};
  const HouseholdAllocation moved = region.Run();
  std::vector<std::string> warnings;
  for (const std::string& line : DramReport(region.card, region.households, moved)) {
    if (line.rfind(kReportWarningPrefix, 0) == 0) warnings.push_back(line);
  }
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "WARNING: DRAM.CRD sets ITRHH to 1, which these models have no use for.");
  // 900 persons in 168.42 households instead of 2.5 per household.
  EXPECT_EQ(warnings[1], "WARNING: Persons per household move from 2.50 to 5.34 (113.8%) so that the households the forecast holds house the projected population.");

  // Households that follow the population keep their size: no warning.
  region.card.use.householdsFromJobs = false;
  EXPECT_TRUE(PersonsPerHouseholdWarnings(region.Run()).empty());
}

// Two categories whose start mix (240 and 60 households) is not the even mix
// the jobs call for through the conversion matrix.
HandRegion UnevenMixRegion() {
  HandRegion region = LabourMarketRegion();
  region.card.householdCategories = 2;
  region.households.householdCategories = 2;
  region.kFactors = KFactorTable::Ones(KFactorSide::Households, 3, 2);
  region.card.coefficients = {{0, std::log(0.5), 0, 0, 0, {0, 0}, 0}, {0, std::log(0.5), 0, 0, 0, {0, 0}, 0}};
  region.card.conversion = {{0.5, 0.5}};
  region.card.workersPerHousehold = {1.25, 1.25};
  region.card.preamble.householdNames = {"LowInc", "HighInc"};
  for (ZoneHouseholds& zone : region.households.zones) zone.households = {80, 20};
  return region;
}

TEST(HouseholdAllocationTest, CategoriesThatJumpAwayFromTheirDemandAreWarnedOf) {
  HandRegion region = UnevenMixRegion();
  // TRIP_GEN 1: each category becomes its demand, 84.21 households, so LowInc
  // falls 65% and HighInc grows 40% while their demand grows alike.
  const HouseholdAllocation jumped = region.Run();
  const std::vector<std::string> lines = DramReport(region.card, region.households, jumped);
  std::vector<std::string> warnings;
  for (const std::string& line : lines) {
    if (line.rfind(std::string(kReportWarningPrefix) + kCategoryDepartureLead, 0) == 0) warnings.push_back(line.substr(9));
  }
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0],
            "Household category 1 LowInc changes by -64.9% in the period (all households -43.9%), while the households its jobs call for "
            "change by +11.1% (all demand +11.1%). With TRIP_GEN 1 each category is set to the households its jobs call for, and the "
            "start holds 240.00 of them where the start's jobs call for 75.79: check the conversion matrix and the workers per "
            "household against the base year, or set TRIP_GEN to 0.");
  EXPECT_EQ(CategoryOfDepartureWarning(warnings[0]), 1);
  EXPECT_EQ(CategoryOfDepartureWarning(warnings[1]), 2);
  EXPECT_EQ(CategoryOfDepartureWarning("Persons per household move"), 0);
  // The footnote says what the target is under TRIP_GEN 1.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Target: the households the jobs call for in each category (TRIP_GEN 1)."), lines.end());

  // Households that follow the population share the total as each category's demand grows: no jump, no warning.
  region.card.use.householdsFromJobs = false;
  const HouseholdAllocation shared = region.Run();
  EXPECT_NEAR(shared.forecast.CategoryTotal(0) / 240, shared.forecast.CategoryTotal(1) / 60, 1e-9);
  EXPECT_TRUE(CategoryDepartureWarnings(region.card, shared).empty());
  const std::vector<std::string> sharedLines = DramReport(region.card, region.households, shared);
  EXPECT_NE(std::find(sharedLines.begin(), sharedLines.end(),
                      "Target: the regional households, shared by the start households of each category grown with its demand."),
            sharedLines.end());
}

TEST(HouseholdAllocationTest, DecliningZonesGiveLandBackAndTheAccountsBalance) {
  HandRegion region;
  // Zone 1 loses most of its households: jobs now sit in zones 2 and 3 only.
  region.employment = {2005, 1, {1, 2, 3}, {0, 100, 100}};
  region.card.coefficients[0].alpha = 0;
  region.card.coefficients[0].beta = std::log(0.01);
  // A shrinking region: 240 households for the 300 of the start, so a zone
  // loses at most twice the region's 20 per cent and keeps at least 60.
  region.card.projectedPopulation = 600;
  for (bool relation : {false, true}) {
    if (relation) region.card.regressionValues = RegressionValues(0.7, 3);
    const HouseholdAllocation result = region.Run();
    const ZoneHouseholds& zone1 = result.forecast.zones[0];
    const ZoneHouseholds& start1 = region.households.zones[0];
    ASSERT_NEAR(zone1.households[0], 60, 1e-9);
    EXPECT_LT(zone1.land.residential, start1.land.residential) << relation;
    EXPECT_GT(zone1.land.vacant, start1.land.vacant) << relation;
    EXPECT_GT(result.development.residentialReturned, 0) << relation;
    for (size_t z = 0; z < 3; ++z) {
      const LandAccount& land = result.forecast.zones[z].land;
      const LandAccount& was = region.households.zones[z].land;
      EXPECT_NEAR(land.Usable(), was.Usable(), 1e-9) << relation;
      EXPECT_DOUBLE_EQ(land.totalArea, land.unusable + land.Usable());
      EXPECT_GE(land.vacant, 0);
    }
  }
}

}  // namespace
}  // namespace forecast::models
