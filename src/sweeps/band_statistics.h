#pragma once
// The band of a variable over the members of a sweep: minimum, percentiles, maximum.

#include <vector>

namespace forecast::sweeps {

struct Band {
  double min = 0;
  double p10 = 0;
  double median = 0;
  double p90 = 0;
  double max = 0;
};

// The q-quantile (0..1) of sorted values, interpolated linearly between the
// two nearest ranks (the usual spreadsheet PERCENTILE); the values must not be empty.
double Quantile(const std::vector<double>& sorted, double q);

// The band of the values (in any order, not empty).
Band BandOf(std::vector<double> values);

}  // namespace forecast::sweeps
