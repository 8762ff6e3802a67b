/*
 * Checks what the classification code returns: the class bounds from ClassBounds and ChangeBounds
 * for each method, the class ClassOf gives a value, the changes MakeChangeMap derives between two
 * layers, and the legend text from BoundText. Most tests run a table of named cases through one
 * loop and report the case name, and the bound index, on failure. No-data entries are expected to
 * be left out of every bound. Bounds are compared within 1e-12, so a bound such as 11/3 need not
 * match bit for bit.
 */
#include "mapping/change_map.h"
#include "mapping/classification.h"
#include "mapping/densities.h"

#include <gtest/gtest.h>

namespace forecast::mapping {
namespace {

// Short alias for the no-data value, so the case tables stay readable.
constexpr double kNone = kUndefinedDensity;

// Equal intervals split 0..30 into three steps of 10. The quantile bounds match interpolating the
// nine sorted values at rank 8·k/3, so rank 2.667 gives 11/3. With fewer distinct values than
// classes there are fewer bounds, and a repeated bound appears twice, as in {1, 1, 2}, but not
// three times.
TEST(Classification, BoundsOfEachMethod) {
  struct Case {
    const char* name;
    std::vector<double> values;
    ClassMethod method;
    int classes;
    std::vector<double> bounds;
  } cases[] = {
      {"equal intervals", {0, 4, 10, 30, kNone}, ClassMethod::EqualInterval, 3, {0, 10, 20, 30}},
      {"quantiles", {9, 1, 2, 3, 4, 5, 6, 7, 8, kNone}, ClassMethod::Quantile, 3, {1, 11.0 / 3, 19.0 / 3, 9}},
      {"natural breaks find the gaps", {20, 1, 2, 3, 10, 11, 12, 21, 22, kNone}, ClassMethod::NaturalBreaks, 3,
       {1, 3, 12, 22}},
      {"natural breaks with fewer distinct values than classes", {1, 1, 5, 5}, ClassMethod::NaturalBreaks, 4, {1, 1, 5}},
      {"quantiles merge equal bounds", {1, 1, 1, 1, 1, 1, 2}, ClassMethod::Quantile, 3, {1, 1, 2}},
      {"one value", {7, 7, kNone}, ClassMethod::EqualInterval, 5, {7, 7}},
      {"no values", {kNone, kNone}, ClassMethod::Quantile, 5, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> bounds = ClassBounds(c.values, c.method, c.classes);
    ASSERT_EQ(bounds.size(), c.bounds.size()) << c.name;
    for (size_t i = 0; i < bounds.size(); ++i) EXPECT_NEAR(bounds[i], c.bounds[i], 1e-12) << c.name << " " << i;
  }
}

// Twenty thousand values in nine classes must give ten sorted bounds. The last is 19998, the
// largest multiple of 3 below 20,000, which is kept whole while the other values are halved.
TEST(Classification, NaturalBreaksStayQuickOnLargeLayers) {
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) values.push_back(i % 3 == 0 ? i : i * 0.5);
  const auto bounds = ClassBounds(values, ClassMethod::NaturalBreaks, 9);
  ASSERT_EQ(bounds.size(), 10u);
  EXPECT_EQ(bounds.front(), 0);
  EXPECT_EQ(bounds.back(), 19998);
  EXPECT_TRUE(std::is_sorted(bounds.begin(), bounds.end()));
}

// A class runs from just above one bound up to the next, and class 0 also takes the lowest bound:
// 10 is class 0 and 10.5 is class 1. Values out of range, and no data, give -1. The bound pair 0,
// 0 makes zero a class of its own, so -0.5 stays in class 0 and 0.5 goes to class 2.
TEST(Classification, ClassesOfValuesAndTheNoDataValue) {
  const std::vector<double> bounds = {0, 10, 20, 30};
  const std::pair<double, int> cases[] = {{0, 0}, {10, 0}, {10.5, 1}, {20, 1}, {30, 2}, {-1, -1}, {31, -1}, {kNone, -1}};
  for (const auto& [value, cls] : cases) EXPECT_EQ(ClassOf(value, bounds), cls) << value;
  const std::vector<double> withNoChange = {-10, 0, 0, 10};
  for (const auto& [value, cls] : {std::pair{-10.0, 0}, {-0.5, 0}, {0.0, 1}, {0.5, 2}, {10.0, 2}}) {
    EXPECT_EQ(ClassOf(value, withNoChange), cls) << value;
  }
}

// Absolute change is later minus earlier, 110 - 100 = 10. No data on either side gives no data. As
// a percentage, 90 against 100 is -10. A zero base yields no value but is flagged near zero, while
// a missing value is not flagged.
TEST(ChangeMap, ChangesKeepTheirSignAndNoData) {
  const std::vector<double> later = {110, 90, 50, kNone, 5};
  const std::vector<double> earlier = {100, 100, 0, 10, kNone};
  const ChangeMap absolute = MakeChangeMap(later, earlier, false);
  EXPECT_EQ(absolute.values, (std::vector<double>{10, -10, 50, kNone, kNone}));
  EXPECT_EQ(absolute.nearZero, std::vector<bool>(5, false));
  const ChangeMap percent = MakeChangeMap(later, earlier, true);
  EXPECT_EQ(percent.values, (std::vector<double>{10, -10, kNone, kNone, kNone}));
  // A zone that had nothing is new: a class of its own, not no data.
  EXPECT_EQ(percent.nearZero, (std::vector<bool>{false, false, true, false, false}));
}

// Like a region of census tracts: one with 4 households in the base year grows
// to 1,187; the others move by tens of percent.
TEST(ChangeMap, ABaseNearZeroIsItsOwnClassAndLeavesTheOthersTheirRange) {
  // Zones 0, 6 and 8, with bases 4, 0 and 50, fall under the limit, so zone 0's jump to 1187
  // cannot widen the classes of the rest.
  const std::vector<double> base = {4, 1500, 1200, 900, 2000, 1600, 0, 1800, 50, 1100};
  const std::vector<double> later = {1187, 1800, 1000, 990, 2600, 1600, 30, 1700, 300, 0};
  // The median of the non-zero bases is 1,200: under 60 is near zero.
  EXPECT_DOUBLE_EQ(NearZeroBaseLimit(base), 1200 * kNearZeroBaseShare);
  const ChangeMap change = MakeChangeMap(later, base, true);
  EXPECT_EQ(change.nearZero, (std::vector<bool>{true, false, false, false, false, false, true, false, true, false}));
  for (size_t i = 0; i < base.size(); ++i) {
    if (change.nearZero[i]) {
      EXPECT_TRUE(IsNoData(change.values[i])) << i;
    }
  }
  EXPECT_DOUBLE_EQ(change.values[9], -100);  // all gone: the lowest a percentage goes
  // The zones left change from -100 (1100 to 0) up to +30 (2000 to 2600), so every method must
  // span exactly that range.
  for (ClassMethod method : {ClassMethod::Quantile, ClassMethod::EqualInterval, ClassMethod::NaturalBreaks}) {
    const std::vector<double> bounds = ChangeBounds(change.values, method, 5);
    ASSERT_GE(bounds.size(), 3u) << ClassMethodName(method);
    EXPECT_DOUBLE_EQ(bounds.front(), -100) << ClassMethodName(method);
    EXPECT_DOUBLE_EQ(bounds.back(), 30) << ClassMethodName(method);
  }
  // Below -100% is no percentage at all: a value or a base below zero.
  const ChangeMap signs = MakeChangeMap({-5, 10, 20}, {10, -10, 10}, true);
  // -5 against 10 would be -150%, and 10 against -10 has a negative base, so both give no data.
  EXPECT_TRUE(IsNoData(signs.values[0]));
  EXPECT_TRUE(IsNoData(signs.values[1]));
  EXPECT_DOUBLE_EQ(signs.values[2], 100);
}

// Zero is added as a bound when losses and gains both occur and it is not already one. Four steps
// of (141 + 20) / 4 = 40.25 from -20 give -20, 20.25, 60.5, 100.75 and 141, with 0 inserted after
// -20. Quantile ranks 2, 4 and 6 of nine values give 2, 4 and 6. A change of exactly zero gets the
// pair 0, 0, also when zero is the smallest change.
TEST(ChangeMap, BoundsFollowTheMethodAndZeroPartsLossesFromGains) {
  struct Case {
    const char* name;
    std::vector<double> change;
    ClassMethod method;
    int classes;
    std::vector<double> bounds;
  } cases[] = {
      // Equal steps over the changes there are, not mirrored about zero: no "-141%".
      {"equal intervals", {-20, 10, 40, 141, kNone}, ClassMethod::EqualInterval, 4,
       {-20, 0, 20.25, 60.5, 100.75, 141}},
      {"quantiles", {-9, -1, 2, 3, 4, 5, 6, 7, 30}, ClassMethod::Quantile, 4, {-9, 0, 2, 4, 6, 30}},
      {"natural breaks", {-50, -48, 1, 2, 3, 60, 61, 62}, ClassMethod::NaturalBreaks, 3, {-50, -48, 0, 3, 62}},
      {"gains only", {1, 2, 3, 4}, ClassMethod::EqualInterval, 3, {1, 2, 3, 4}},
      {"zero already a bound", {-10, -1, 10}, ClassMethod::EqualInterval, 2, {-10, 0, 10}},
      // Zones of no change: a class of their own, which only zero holds.
      {"no change among losses and gains", {-10, 0, 10}, ClassMethod::EqualInterval, 2, {-10, 0, 0, 10}},
      {"no change among gains", {0, 0, 4, 8}, ClassMethod::EqualInterval, 2, {0, 0, 4, 8}},
      {"no changes", {kNone}, ClassMethod::Quantile, 5, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> bounds = ChangeBounds(c.change, c.method, c.classes);
    ASSERT_EQ(bounds.size(), c.bounds.size()) << c.name;
    for (size_t i = 0; i < bounds.size(); ++i) EXPECT_NEAR(bounds[i], c.bounds[i], 1e-12) << c.name << " " << i;
  }
}

TEST(Classification, LegendNumberText) {
  const std::pair<double, const char*> cases[] = {{1234567, "1,234,567"}, {12.345, "12.35"}, {0.01234, "0.012"},
                                                 {-1500.4, "-1,500"},     {0, "0"},            {999, "999"},
                                                 {-0.0001, "0.000"},      {100000, "100,000"},
                                                 // A true half goes to the even neighbour, as in the reports.
                                                 {100.5, "100"},          {-1234.5, "-1,234"}, {0.0625, "0.062"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(BoundText(value), text) << value;
}

}  // namespace
}  // namespace forecast::mapping
