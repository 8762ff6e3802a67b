// A member's projections: the baseline's growth scaled period by period.
#include "sweeps/member_projections.h"

#include <gtest/gtest.h>

namespace forecast::sweeps {
namespace {

// Base year: 1000 people, 100 jobs of category 1, 50 of category 2.
policy::ProjectionRows Baseline() {
  return {{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11"},
          {"Year", "Population", "Retail", "Office", "", "", "", "", "", "", "Total Emp"},
          {"(yyyy)", "(persons)", "(jobs)", "(jobs)", "", "", "", "", "", "", "(jobs)"},
          {"2005", "1100", "120", "50", "0", "0", "", "", "", "", "170"},
          {"2010", "1300", "150", "40", "0", "0", "", "", "", "", "190"}};
}

BaseYearTotals Base() {
  BaseYearTotals base;
  base.population = 1000;
  base.employment[0] = 100;
  base.employment[1] = 50;
  return base;
}

TEST(MemberProjectionsTest, FactorsOfOneGiveTheBaselineBack) {
  SweepMember member;
  EXPECT_EQ(MemberProjectionRows(Baseline(), Base(), member), Baseline());
}

TEST(MemberProjectionsTest, EachPeriodsGrowthIsScaledByItsFactorAndTheTotalFollows) {
  SweepMember member;
  member.employmentGrowth = {2.0, 0.5};
  member.populationGrowth = {0.5};
  const policy::ProjectionRows rows = MemberProjectionRows(Baseline(), Base(), member);
  // Period 1: population 1000 + 0.5 * 100; retail 100 + 2 * 20; office 50 + 2 * 0.
  EXPECT_EQ(rows[3][1], "1050");
  EXPECT_EQ(rows[3][2], "140");
  EXPECT_EQ(rows[3][3], "50");
  EXPECT_EQ(rows[3][10], "190");
  // Period 2 from period 1's scaled values: retail 140 + 0.5 * 30, office 50 + 0.5 * -10.
  EXPECT_EQ(rows[4][1], "1150");
  EXPECT_EQ(rows[4][2], "155");
  EXPECT_EQ(rows[4][3], "45");
  EXPECT_EQ(rows[4][10], "200");
  // Headings and categories the region does not have stay as they were.
  EXPECT_EQ(rows[1], Baseline()[1]);
  EXPECT_EQ(rows[4][6], "");
}

TEST(MemberProjectionsTest, ACountNeverFallsBelowZero) {
  SweepMember member;
  member.employmentGrowth = {40.0};
  BaseYearTotals base = Base();
  base.employment[1] = 60;  // office falls by 10 and then 10 more in the baseline
  const policy::ProjectionRows rows = MemberProjectionRows(Baseline(), base, member);
  EXPECT_EQ(rows[3][3], "0");
  EXPECT_EQ(rows[4][3], "0");
}

}  // namespace
}  // namespace forecast::sweeps
