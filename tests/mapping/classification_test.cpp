#include "mapping/classification.h"
#include "mapping/densities.h"
#include "mapping/map_values.h"

#include <gtest/gtest.h>

namespace forecast::mapping {
namespace {

constexpr double kNone = kUndefinedDensity;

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

TEST(Classification, NaturalBreaksStayQuickOnLargeLayers) {
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) values.push_back(i % 3 == 0 ? i : i * 0.5);
  const auto bounds = ClassBounds(values, ClassMethod::NaturalBreaks, 9);
  ASSERT_EQ(bounds.size(), 10u);
  EXPECT_EQ(bounds.front(), 0);
  EXPECT_EQ(bounds.back(), 19998);
  EXPECT_TRUE(std::is_sorted(bounds.begin(), bounds.end()));
}

TEST(Classification, ClassesOfValuesAndTheNoDataValue) {
  const std::vector<double> bounds = {0, 10, 20, 30};
  const std::pair<double, int> cases[] = {{0, 0}, {10, 0}, {10.5, 1}, {20, 1}, {30, 2}, {-1, -1}, {31, -1}, {kNone, -1}};
  for (const auto& [value, cls] : cases) EXPECT_EQ(ClassOf(value, bounds), cls) << value;
  EXPECT_EQ(DivergingBounds({-5, 2, kNone}, 5), (std::vector<double>{-5, -3, -1, 1, 3, 5}));
}

TEST(Classification, DifferencesKeepTheirSignAndNoData) {
  const std::vector<double> later = {110, 90, 50, kNone, 5};
  const std::vector<double> earlier = {100, 100, 0, 10, kNone};
  const std::vector<double> absolute = DifferenceValues(later, earlier, false);
  EXPECT_EQ(absolute, (std::vector<double>{10, -10, 50, kNone, kNone}));
  const std::vector<double> percent = DifferenceValues(later, earlier, true);
  EXPECT_EQ(percent, (std::vector<double>{10, -10, kNone, kNone, kNone}));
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
