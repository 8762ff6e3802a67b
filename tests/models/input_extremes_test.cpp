/*
 * Checks InputExtremes, which gathers card lines, employment and household tables, impedance
 * matrices and K-factor tables and reports through Largest() the value of greatest magnitude with
 * its file and a readable place. A negative value can win by size, a NaN wins over finite values,
 * and of equal values the one added first stays. Matrices and K-factor tables add only their
 * largest entry, named by zone, and only when it beats what was seen before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "models/result_sense.h"

namespace forecast::models {
namespace {

// The largest input is named by file and place, whichever kind of input holds
// it, and the first of equal values stays.
TEST(InputExtremesTest, NamesTheFileAndPlaceOfTheLargestInput) {
  EmploymentTable jobs;
  jobs.categoryCount = 2;
  jobs.zoneNumbers = {7, 9};
  jobs.jobs = {1, 2, 3, 4};
  HouseholdTable households;
  // Each zone has a population of 50, which is the largest value left in the tables when a case
  // leaves the card and the changed values small.
  for (int number : {7, 9}) {
    ZoneHouseholds zone;
    zone.number = number;
    zone.households = {10, 20};
    zone.jobs = {1, 1};
    zone.population = 50;
    households.zones.push_back(zone);
  }
  struct Case {
    const char* name;
    double cardValue;
    double jobValue;        // zone 9, category 2
    double householdValue;  // zone 9, household category 1
    double totalArea;       // zone 7
    const char* file;
    const char* place;
    double largest;
  };
  // In the tie case the card's 50 equals the populations of 50, and the card, added first, is
  // kept; the non-numeric "x" and the smaller 0.5 on the same line do not count.
  const Case cases[] = {
      {"card", 900, 4, 10, 0, "DRAM.CRD", "line 2", 900},
      {"jobs", 5, 800, 10, 0, "DRMEMP.BIN", "zone 9, category 2", 800},
      {"households, negative", 5, 4, -1000, 0, "DRMDAT.BIN", "zone 9, household category 1", -1000},
      {"total area", 5, 4, 10, 1e13, "DRMDAT.BIN", "zone 7, total area", 1e13},
      {"not a number", 5, 4, 10, std::nan(""), "DRMDAT.BIN", "zone 7, total area", std::nan("")},
      {"a tie keeps the first", 50, 4, 10, 0, "DRAM.CRD", "line 2", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmploymentTable j = jobs;
    j.Jobs(1, 1) = c.jobValue;
    HouseholdTable h = households;
    h.zones[1].households[0] = c.householdValue;
    // A total area of 0 in the other cases keeps the land figures out of the contest.
    h.zones[0].land.totalArea = c.totalArea;
    InputExtremes extremes;
    extremes.AddCardLines("DRAM.CRD", {"TITLE 3", "0.5 " + std::to_string(c.cardValue) + " x"});
    extremes.Add(j, "DRMEMP.BIN");
    extremes.Add(h, "DRMDAT.BIN");
    const InputValue& largest = extremes.Largest();
    EXPECT_EQ(largest.file, c.file);
    EXPECT_EQ(largest.place, c.place);
    if (std::isnan(c.largest)) EXPECT_TRUE(std::isnan(largest.value));
    else EXPECT_EQ(largest.value, c.largest);
  }
}

// Matrices count by their largest value alone, named by its place, and only
// when it is larger than what was seen before.
TEST(InputExtremesTest, NamesThePlaceOfTheLargestMatrixValue) {
  ImpedanceMatrix impedance;
  impedance.zoneCount = 3;
  impedance.values.assign(9, 5.0);
  impedance.values[7] = 70;  // from zone 3 to zone 2
  // K-factors are stored category by category, so with three zones index 4 is 1 × 3 + 1, the
  // second zone of the second category.
  KFactorTable factors = KFactorTable::Ones(KFactorSide::Households, 3, 2);
  factors.factors[4] = -90;  // zone 2, category 2
  struct Case {
    const char* name;
    double cardValue;
    const char* file;
    const char* place;
    double largest;
  };
  const Case cases[] = {
      {"the card is larger", 500, "DRAM.CRD", "line 1", 500},
      {"a K-factor, negative", 2, "DKFAC.BIN", "zone 2, category 2", -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputExtremes extremes;
    extremes.AddCardLines("DRAM.CRD", {std::to_string(c.cardValue)});
    extremes.Add(impedance, "IMPD.BIN");
    extremes.Add(factors, "DKFAC.BIN");
    EXPECT_EQ(extremes.Largest().file, c.file);
    EXPECT_EQ(extremes.Largest().place, c.place);
    EXPECT_EQ(extremes.Largest().value, c.largest);
  }
  InputExtremes matrixOnly;
  matrixOnly.Add(impedance, "IMPD.BIN");
  // Alone, the matrix reports its largest value of 70 as a trip between two zones, read row to
  // column.
  EXPECT_EQ(matrixOnly.Largest().place, "from zone 3 to zone 2");
  EXPECT_EQ(matrixOnly.Largest().value, 70);
}

}  // namespace
}  // namespace forecast::models
