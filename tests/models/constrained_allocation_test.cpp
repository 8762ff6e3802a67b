/*
 * Tests AllocateWithConstraints, which takes a category-by-zone forecast, regional targets and
 * card constraints, applies exact, zone-total, maximum and minimum constraints, and spreads what a
 * constraint takes or leaves over the unconstrained zones in proportion to the forecast so each
 * category keeps its target. The result holds the adjusted values, a balance per category telling
 * whether the target was reached, one outcome per constraint, and problem messages for anything
 * that cannot be met. ThreeZones builds the common request; a constraint on an unknown zone is an
 * input error, not a problem.
 */
#include <gtest/gtest.h>

#include "models/constrained_allocation.h"
#include "models/model_error.h"

namespace forecast::models {
namespace {

// Two categories in three zones, already at their regional targets of 100 and 60.
AllocationRequest ThreeZones(std::vector<LocationConstraint> constraints) {
  // Constraints name 1-based zone numbers and categories, while the matrix is indexed from 0;
  // cardName appears only in messages.
  AllocationRequest request;
  const double forecast[2][3] = {{50, 30, 20}, {30, 20, 10}};
  request.forecast = CategoryZoneMatrix(2, 3);
  for (int k = 0; k < 2; ++k) {
    for (int z = 0; z < 3; ++z) request.forecast(k, z) = forecast[k][z];
  }
  request.targets = {100, 60};
  request.zoneNumbers = {1, 2, 3};
  request.categoryNames = {"Retail", "Office"};
  request.constraints = std::move(constraints);
  request.cardName = "EMPAL.CRD";
  return request;
}

double Total(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum;
}

// Expected values are listed by category, then by zone.
struct ConstraintCase {
  const char* what;
  std::vector<LocationConstraint> constraints;
  std::vector<std::vector<double>> expected;
};

// In the maximum case zone 1 Retail drops from 50 to 40 and the freed 10 go to zones 2 and 3 as 30
// : 20, giving 36 and 24, the same result as the exact case. The minimum case lifts Office in zone
// 3 from 10 to 25 and takes the 15 from zones 1 and 2 as 30 : 20, leaving 21 and 14.
TEST(ConstrainedAllocationTest, HonoursEachTypeAndKeepsTheTotals) {
  using K = ConstraintKind;
  const std::vector<ConstraintCase> cases = {
      {"none", {}, {{50, 30, 20}, {30, 20, 10}}},
      // 40 in zone 1; the other 60 go to zones 2 and 3 as 30 : 20.
      {"exact", {{K::Exact, 1, 1, 40, 10}}, {{40, 36, 24}, {30, 20, 10}}},
      // Zone 3 total 60: Office exact 20, Retail makes up 40; the rest of the region shares what is left.
      {"zone total with an exact category", {{K::Exact, 3, 2, 20, 10}, {K::ZoneTotal, 3, 0, 60, 11}},
       {{37.5, 22.5, 40}, {24, 16, 20}}},
      // Zone 2's total of 30 split 30 : 20 between its categories; zones 1 and 3 share the rest.
      {"zone total alone", {{K::ZoneTotal, 2, 0, 30, 10}}, {{82.0 * 50 / 70, 18, 82.0 * 20 / 70}, {36, 12, 12}}},
      {"maximum", {{K::Maximum, 1, 1, 40, 10}}, {{40, 36, 24}, {30, 20, 10}}},
      {"maximum not reached", {{K::Maximum, 1, 1, 70, 10}}, {{50, 30, 20}, {30, 20, 10}}},
      {"minimum", {{K::Minimum, 3, 2, 25, 10}}, {{50, 30, 20}, {21, 14, 25}}},
  };
  // Every case must also keep each category's sum at its target, reach each balance and report no
  // problems.
  for (const ConstraintCase& c : cases) {
    const ConstrainedAllocation result = AllocateWithConstraints(ThreeZones(c.constraints));
    for (size_t k = 0; k < 2; ++k) {
      for (size_t z = 0; z < 3; ++z) EXPECT_NEAR(result.values(static_cast<int>(k), static_cast<int>(z)), c.expected[k][z], 1e-9) << c.what << " category " << k << " zone " << z;
      EXPECT_NEAR(Total(result.values.CategoryValues(static_cast<int>(k))), k == 0 ? 100 : 60, 1e-6) << c.what;
      EXPECT_TRUE(result.balances[k].reached) << c.what;
    }
    EXPECT_TRUE(result.problems.empty()) << c.what << ": " << (result.problems.empty() ? "" : result.problems[0]);
  }
}

// An outcome records the value before and after its constraint and the card line it came from.
TEST(ConstrainedAllocationTest, ReportsWhatEachConstraintChanged) {
  const ConstrainedAllocation result = AllocateWithConstraints(ThreeZones({{ConstraintKind::Maximum, 1, 1, 40, 12}}));
  ASSERT_EQ(result.outcomes.size(), 1u);
  EXPECT_DOUBLE_EQ(result.outcomes[0].before, 50);
  EXPECT_DOUBLE_EQ(result.outcomes[0].after, 40);
  EXPECT_EQ(result.outcomes[0].constraint.cardLine, 12);
}

// When capped zones leave no room, the caps hold and the target is missed: the balance records the
// 60 achieved, the other category is untouched, and a single problem names the category by number
// and name.
TEST(ConstrainedAllocationTest, KeepsTheConstraintsWhenTheTotalIsOutOfReach) {
  using K = ConstraintKind;
  // Every zone capped: Retail can reach 30 + 20 + 10 = 60 of its 100.
  const ConstrainedAllocation result =
      AllocateWithConstraints(ThreeZones({{K::Maximum, 1, 1, 30, 10}, {K::Maximum, 2, 1, 20, 11}, {K::Maximum, 3, 1, 10, 12}}));
  EXPECT_EQ(result.values.CategoryValues(0), (std::vector<double>{30, 20, 10}));
  EXPECT_FALSE(result.balances[0].reached);
  EXPECT_DOUBLE_EQ(result.balances[0].achieved, 60);
  EXPECT_TRUE(result.balances[1].reached);
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_NE(result.problems[0].find("The regional total 100 of category 1 (Retail) cannot be met"), std::string::npos) << result.problems[0];
}

// Zone 2 Retail has a maximum of 10 and a minimum of 15, and zone 3's total of 5 is below its
// exact values of 4 and 4. Each conflict gives one problem and a note on its outcome; outcomes
// follow constraint order, so the maximum's note is at 0 and the zone total's at 2.
TEST(ConstrainedAllocationTest, ResolvesContradictionsAndSaysSo) {
  using K = ConstraintKind;
  const ConstrainedAllocation result =
      AllocateWithConstraints(ThreeZones({{K::Maximum, 2, 1, 10, 10}, {K::Minimum, 2, 1, 15, 11}, {K::ZoneTotal, 3, 0, 5, 12},
                                          {K::Exact, 3, 1, 4, 13}, {K::Exact, 3, 2, 4, 14}}));
  EXPECT_DOUBLE_EQ(result.values(0, 1), 15);  // the minimum wins over a lower maximum
  EXPECT_DOUBLE_EQ(result.values(0, 2), 4);   // exact values win over the zone total
  EXPECT_DOUBLE_EQ(result.values(1, 2), 4);
  EXPECT_EQ(result.problems.size(), 2u);
  EXPECT_NE(result.outcomes[0].note.find("above its maximum"), std::string::npos);
  EXPECT_NE(result.outcomes[2].note.find("The total 5 for zone 3 cannot be met"), std::string::npos);
}

// The message names the card, its line, the constraint type in words and the zone number given.
TEST(ConstrainedAllocationTest, RefusesAConstraintOnAnUnknownZone) {
  try {
    AllocateWithConstraints(ThreeZones({{ConstraintKind::Exact, 9, 1, 40, 17}}));
    FAIL();
  } catch (const ModelInputError& e) {
    EXPECT_STREQ(e.what(), "EMPAL.CRD line 17: the exact value constraint names zone 9, which the region does not have.");
  }
}

}  // namespace
}  // namespace forecast::models
