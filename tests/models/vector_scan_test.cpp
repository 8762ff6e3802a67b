/*
 * Tests the vector scans on 37-value inputs laid out so that a chosen value lands in the first
 * group of eight, in a later group or in the remainder. Cases cover the index of the largest
 * magnitude, the finiteness check with and without refusing negatives, and the range summary of
 * smallest positive, largest and count not positive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "models/vector_scan.h"

namespace forecast::models {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// 37 values: four full groups of eight and a remainder, so that a value can
// sit in a lane, in a later group or in the tail.
std::vector<double> Values(size_t at, double value) {
  std::vector<double> values(37);
  for (size_t i = 0; i < values.size(); ++i) values[i] = 1.0 + static_cast<double>(i % 5);
  // An index past the end, such as 99, leaves the base values of 1 to 5 untouched.
  if (at < values.size()) values[at] = value;
  return values;
}

TEST(VectorScanTest, FindsTheLargestMagnitudeTheWayOneByOneWould) {
  struct Case {
    const char* name;
    std::vector<double> values;
    size_t expected;
  };
  std::vector<double> tie = Values(99, 0);
  // Magnitudes 9 at 3 and 30 tie; the earlier index must win even though it is negative.
  tie[3] = -9;
  tie[30] = 9;
  std::vector<double> nanAfterInfinity = Values(5, kInf);
  // NaN must outrank the infinity that comes before it.
  nanAfterInfinity[20] = kNaN;
  const Case cases[] = {
      {"in a lane", Values(3, 50), 3},
      {"in a later group", Values(17, -50), 17},
      {"in the tail", Values(35, 50), 35},
      {"the first of a tie, whatever its sign", tie, 3},
      {"infinity above every number", Values(12, -kInf), 12},
      {"NaN above infinity", nanAfterInfinity, 20},
      {"all the same", std::vector<double>(20, 2.0), 0},
      {"one value", {-3.0}, 0},
      {"none", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IndexOfLargestMagnitude(c.values.data(), c.values.size()), c.expected);
  }
}

TEST(VectorScanTest, ChecksEveryValueWhereverItSits) {
  struct Case {
    const char* name;
    size_t at;
    double value;
    bool finite;             // any sign allowed
    bool finiteNonNegative;  // and none below 0
  };
  const Case cases[] = {
      {"ordinary", 99, 0, true, true},
      {"negative in a lane", 2, -1, true, false},
      {"negative zero", 2, -0.0, true, true},
      {"infinity in the tail", 36, kInf, false, false},
      {"NaN in a later group", 9, kNaN, false, false},
      {"minus infinity", 0, -kInf, false, false},
      {"largest number", 20, std::numeric_limits<double>::max(), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> values = Values(c.at, c.value);
    EXPECT_EQ(AllFiniteValues(values.data(), values.size(), false), c.finite);
    EXPECT_EQ(AllFiniteValues(values.data(), values.size(), true), c.finiteNonNegative);
  }
}

TEST(VectorScanTest, RangeCountsZerosAndFindsTheSmallestPositive) {
  std::vector<double> values = Values(99, 0);
  // The base values are 1 to 5, so 0.25 becomes the smallest positive and 40 the largest, and only
  // the two zeros count as not positive.
  values[4] = 0;
  values[33] = 0;
  values[21] = 0.25;
  values[35] = 40;
  ValueRange range = RangeOfValues(values.data(), values.size());
  EXPECT_EQ(range.smallestPositive, 0.25);
  EXPECT_EQ(range.largest, 40);
  EXPECT_EQ(range.notPositive, 2u);

  const std::vector<double> zeros(19, 0.0);
  range = RangeOfValues(zeros.data(), zeros.size());
  // With nothing positive, the smallest positive stays at infinity.
  EXPECT_EQ(range.smallestPositive, kInf);
  EXPECT_EQ(range.largest, 0);
  EXPECT_EQ(range.notPositive, 19u);
}

}  // namespace
}  // namespace forecast::models
