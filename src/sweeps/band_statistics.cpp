// Percentile bands over the members of a sweep.
#include "sweeps/band_statistics.h"

#include <algorithm>
#include <cmath>

namespace forecast::sweeps {

double Quantile(const std::vector<double>& sorted, double q) {
  const double rank = q * static_cast<double>(sorted.size() - 1);
  const size_t below = static_cast<size_t>(std::floor(rank));
  // q of 1, or a single value, puts the floor on the last index, where there is no next rank to
  // interpolate toward.
  if (below + 1 >= sorted.size()) return sorted.back();
  return sorted[below] + (rank - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

Band BandOf(std::vector<double> values) {
  // Quantile needs sorted input, and sorting also makes front and back the minimum and maximum.
  std::sort(values.begin(), values.end());
  return {values.front(), Quantile(values, 0.1), Quantile(values, 0.5), Quantile(values, 0.9), values.back()};
}

}  // namespace forecast::sweeps
