// The bands over members: quantiles interpolated between ranks.
#include "sweeps/band_statistics.h"

#include <gtest/gtest.h>

namespace forecast::sweeps {
namespace {

// For n sorted values, quantile q sits at rank q·(n−1) and is interpolated between the nearest
// ranks. For {1,3}, p10 is 1 + 0.1·2 = 1.2; with 11 values, p10 falls exactly on rank 1, the value
// 2.
TEST(BandStatisticsTest, QuantilesInterpolateBetweenTheNearestRanks) {
  const struct {
    std::vector<double> values;
    Band band;
  } cases[] = {
      {{7}, {7, 7, 7, 7, 7}},
      {{3, 1}, {1, 1.2, 2, 2.8, 3}},
      {{30, 10, 20}, {10, 12, 20, 28, 30}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 6, 10, 11}},
  };
  for (const auto& c : cases) {
    const Band band = BandOf(c.values);
    EXPECT_DOUBLE_EQ(band.min, c.band.min);
    EXPECT_DOUBLE_EQ(band.p10, c.band.p10);
    EXPECT_DOUBLE_EQ(band.median, c.band.median);
    EXPECT_DOUBLE_EQ(band.p90, c.band.p90);
    EXPECT_DOUBLE_EQ(band.max, c.band.max);
  }
}

}  // namespace
}  // namespace forecast::sweeps
