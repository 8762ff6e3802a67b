/*
 * Runs one period of the employment allocation and then the household allocation on a synthetic
 * region. It checks that the results are byte-identical across runs, keep the projected totals and
 * each zone's usable land, respect a maximum constraint, and do not depend on zone order. It also
 * checks the vectorized exp and log against the standard library, and checks that every available
 * vector level gives the same bits as the baseline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "models/dram_card_reader.h"
#include "models/empal_card_reader.h"
#include "models/employment_allocation.h"
#include "models/household_allocation.h"
#include "models/vector_exp.h"
#include "test_region.h"

namespace forecast::models {
namespace {

// One period of both models on a synthetic region, its cards read as the programs read them.
struct Period {
  EmploymentAllocation employment;
  HouseholdAllocation households;
};

// All K factors are one. The household step takes the employment forecast as input, so the two
// calls must run in this order.
Period RunPeriod(const testing::TestRegion& region) {
  const EmpalCard empal = ParseEmpalCard(testing::EmpalCardLines(region), "EMPAL.CRD");
  const DramCard dram = ParseDramCard(testing::DramCardLines(region), "DRAM.CRD");
  const int zones = region.Zones();
  const KFactorTable employmentK = KFactorTable::Ones(KFactorSide::Employment, zones, region.EmploymentCategories());
  const KFactorTable householdK = KFactorTable::Ones(KFactorSide::Households, zones, region.HouseholdCategories());
  Period period;
  period.employment = AllocateEmployment({empal, region.employment, region.households, region.impedance, employmentK, {0}});
  period.households = AllocateHouseholds({dram, period.employment.forecast, region.households, region.impedance, householdK});
  return period;
}

// The same region with its zones in the opposite order.
testing::TestRegion Reversed(const testing::TestRegion& region) {
  // Zone z takes the data of zone zones-1-z, and impedance rows and columns are both reversed.
  // With 150 zones, new cell (0, 1) is old cell (149, 148). Zone numbers and household zones move
  // with their data.
  testing::TestRegion reversed = region;
  const int zones = region.Zones();
  const int ne = region.EmploymentCategories();
  for (int z = 0; z < zones; ++z) {
    const int from = zones - 1 - z;
    reversed.employment.zoneNumbers[static_cast<size_t>(z)] = region.employment.zoneNumbers[static_cast<size_t>(from)];
    for (int k = 0; k < ne; ++k) reversed.employment.Jobs(z, k) = region.employment.Jobs(from, k);
    reversed.households.zones[static_cast<size_t>(z)] = region.households.zones[static_cast<size_t>(from)];
    for (int to = 0; to < zones; ++to) {
      reversed.impedance.values[static_cast<size_t>(z * zones + to)] = region.impedance.At(from, zones - 1 - to);
    }
  }
  return reversed;
}

// Large enough that the travel-cost work is split between two threads.
testing::TestRegion PropertyRegion() {
  testing::TestRegion region = testing::SyntheticRegion(150, 3, 3, 7);
  region.householdConstraints = {{ConstraintKind::Maximum, 40, 2, 100, 0}};
  return region;
}

// Tables are compared through their encodings, so any bit difference between the two runs fails,
// not just a large one.
TEST(AllocationPropertiesTest, SameInputsGiveTheSameBytes) {
  const testing::TestRegion region = PropertyRegion();
  const Period first = RunPeriod(region);
  const Period second = RunPeriod(region);
  EXPECT_EQ(EncodeEmploymentTable(first.employment.forecast), EncodeEmploymentTable(second.employment.forecast));
  EXPECT_EQ(EncodeHouseholdTable(first.households.forecast), EncodeHouseholdTable(second.households.forecast));
}

TEST(AllocationPropertiesTest, TotalsLandAndZoneOrderHold) {
  const testing::TestRegion region = PropertyRegion();
  const Period period = RunPeriod(region);
  for (int k = 0; k < region.EmploymentCategories(); ++k) {
    // Each category's total must equal its projection within a relative 1e-9.
    EXPECT_NEAR(period.employment.forecast.CategoryTotal(k), region.projections[static_cast<size_t>(k)],
                1e-9 * region.projections[static_cast<size_t>(k)]);
  }
  double population = 0;
  for (size_t z = 0; z < period.households.forecast.zones.size(); ++z) {
    const ZoneHouseholds& zone = period.households.forecast.zones[z];
    population += zone.population;
    // Allocation may move land between uses but must keep each zone's usable land, and must leave
    // no negative vacant land or households.
    EXPECT_NEAR(zone.land.Usable(), region.households.zones[z].land.Usable(), 1e-9);
    EXPECT_GE(zone.land.vacant, 0);
    for (double h : zone.households) EXPECT_GE(h, 0);
  }
  EXPECT_NEAR(population, region.projectedPopulation, 1e-9 * region.projectedPopulation);
  // The zone at index 39, household index 1, is held to at most 100 by the constraint set in
  // PropertyRegion.
  EXPECT_LE(period.households.forecast.zones[39].households[1], 100 + 1e-9);

  const Period reversed = RunPeriod(Reversed(region));
  const int zones = region.Zones();
  for (int z = 0; z < zones; ++z) {
    const int r = zones - 1 - z;
    for (int k = 0; k < region.EmploymentCategories(); ++k) {
      const double value = period.employment.forecast.Jobs(z, k);
      // Zone z of the first run is matched with zone zones-1-z of the reversed one. The tolerance
      // is relative, scaled by at least 1, so values near zero get an absolute 1e-9.
      EXPECT_NEAR(reversed.employment.forecast.Jobs(r, k), value, 1e-9 * std::max(1.0, value));
    }
    const ZoneHouseholds& a = period.households.forecast.zones[static_cast<size_t>(z)];
    const ZoneHouseholds& b = reversed.households.forecast.zones[static_cast<size_t>(r)];
    for (size_t h = 0; h < a.households.size(); ++h) EXPECT_NEAR(b.households[h], a.households[h], 1e-9 * std::max(1.0, a.households[h]));
    EXPECT_NEAR(b.land.residential, a.land.residential, 1e-9 * std::max(1.0, a.land.residential));
  }
}

TEST(VectorExpTest, AgreesWithTheLibraryToTheLastPlaces) {
  std::vector<double> values;
  // Inputs run from -750 to 700 in steps of 0.37, plus hand-picked edge values. With the second
  // input all zeros and coefficients 1, 0, 0, each output should be exp of its input.
  for (double x = -750; x <= 700; x += 0.37) values.push_back(x);
  for (double x : {0.0, -0.0, 1e-300, -1e-17, 0.5, -0.5, 709.0, -708.0, 750.0}) values.push_back(x);
  const std::vector<double> zeros(values.size(), 0.0);
  std::vector<double> computed(values.size());
  ExpOfLinearTerms(computed.data(), values.data(), zeros.data(), 1.0, 0.0, 0.0, values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    // Inputs above 709 are expected to give exp(709), and inputs below -708 exactly zero; all
    // others must match to a ratio within 4e-16.
    const double expected = std::exp(std::min(values[i], 709.0));
    if (values[i] < -708) {
      EXPECT_EQ(computed[i], 0) << values[i];
    } else {
      EXPECT_NEAR(computed[i] / expected, 1.0, 4e-16) << values[i];
    }
  }
}

// Whichever vector instructions the processor has, the bits are those of
// the plain version: a forecast does not depend on the machine it ran on.
TEST(VectorExpTest, EveryProcessorLevelGivesTheSameBits) {
  std::vector<double> x, y;
  // x is log v and y is v on a geometric grid from 1e-6 to 5000 with ratio 1.0007. The baseline
  // results are computed first, and every available level is then compared with them byte for
  // byte.
  for (double v = 1e-6; v < 5000; v *= 1.0007) {
    x.push_back(std::log(v));
    y.push_back(v);
  }
  const auto sameBits = [](const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
  };
  std::vector<double> plainExp(x.size()), plainLog(x.size());
  ExpOfLinearTermsAt(VectorLevel::kBaseline, plainExp.data(), x.data(), y.data(), 0.8, -0.13, 1.7, x.size());
  LogOfAt(VectorLevel::kBaseline, y.data(), plainLog.data(), y.size());
  int levelsTried = 0;
  for (VectorLevel level : {VectorLevel::kAvx2, VectorLevel::kAvx512}) {
    if (!VectorLevelAvailable(level)) continue;
    ++levelsTried;
    std::vector<double> exp(x.size()), log(x.size());
    ExpOfLinearTermsAt(level, exp.data(), x.data(), y.data(), 0.8, -0.13, 1.7, x.size());
    LogOfAt(level, y.data(), log.data(), y.size());
    EXPECT_TRUE(sameBits(exp, plainExp)) << static_cast<int>(level);
    EXPECT_TRUE(sameBits(log, plainLog)) << static_cast<int>(level);
  }
  if (levelsTried == 0) GTEST_SKIP() << "this processor has only the plain version";
}

TEST(VectorExpTest, LogAgreesWithTheLibraryToTheLastPlaces) {
  std::vector<double> values;
  // Values span exp(-700) to exp(700), followed by ten hand-picked points whose first is 1.0. The
  // tolerance is relative, with a floor of 1e-9 on the scale.
  for (double x = -700; x <= 700; x += 0.113) values.push_back(std::exp(x));
  for (double x : {1.0, 2.0, 0.5, 0.7071067811865475, 0.7071067811865476, 1.4142135623730951, 0.999999999, 1.0000001, 3.0, 1.5}) {
    values.push_back(x);
  }
  std::vector<double> computed(values.size());
  LogOf(values.data(), computed.data(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const double expected = std::log(values[i]);
    EXPECT_NEAR(computed[i], expected, 4e-16 * std::max(1e-9, std::fabs(expected))) << values[i];
  }
  // values.size() - 10 is the index of the first hand-picked point, 1.0, whose log must be exactly
  // zero.
  EXPECT_EQ(computed[values.size() - 10], 0.0);  // log 1
}

}  // namespace
}  // namespace forecast::models
