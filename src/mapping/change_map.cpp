// The change of a variable between two maps, classed for drawing.
#include "mapping/change_map.h"

#include "mapping/densities.h"

#include <algorithm>
#include <cmath>

namespace forecast::mapping {

double NearZeroBaseLimit(const std::vector<double>& base) {
  std::vector<double> sizes;
  for (double value : base) {
    if (!IsNoData(value) && value != 0) sizes.push_back(std::abs(value));
  }
  // With no non-zero base the limit is 0, so only a base of exactly 0 counts as near zero.
  if (sizes.empty()) return 0;
  const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
  std::nth_element(sizes.begin(), middle, sizes.end());
  double median = *middle;
  // For an even count nth_element leaves the upper middle at middle and the smaller half before
  // it, whose largest is the lower middle: sizes 2, 4, 6, 8 give (6 + 4) / 2 = 5 and a limit of
  // 0.25.
  if (sizes.size() % 2 == 0) median = (median + *std::max_element(sizes.begin(), middle)) / 2;
  return median * kNearZeroBaseShare;
}

ChangeMap MakeChangeMap(const std::vector<double>& values, const std::vector<double>& against, bool percent) {
  ChangeMap map;
  map.values.assign(values.size(), kUndefinedDensity);
  map.nearZero.assign(values.size(), false);
  const double limit = percent ? NearZeroBaseLimit(against) : 0;
  // Zones beyond the shorter list keep the undefined value and stay out of the near-zero class.
  for (size_t i = 0; i < values.size() && i < against.size(); ++i) {
    const double now = values[i];
    const double base = against[i];
    if (IsNoData(now) || IsNoData(base)) continue;
    if (!percent) {
      map.values[i] = now - base;
    } else if (now < 0 || base < 0) {
      continue;  // no percentage of a value that changes sign means anything
    } else if (base == 0 || base < limit) {
      map.nearZero[i] = true;
    } else {
      map.values[i] = (now - base) / base * 100.0;
    }
  }
  return map;
}

std::vector<double> ChangeBounds(const std::vector<double>& change, ClassMethod method, int classes) {
  std::vector<double> bounds = ClassBounds(change, method, classes);
  if (bounds.size() < 2 || bounds.front() == bounds.back()) return bounds;
  const bool none = std::any_of(change.begin(), change.end(), [](double value) { return value == 0; });
  const bool lossesAndGains = bounds.front() < 0 && bounds.back() > 0;
  // Zero once parts losses from gains; twice makes the class of no change, which only zero holds.
  const std::ptrdiff_t zeros = none ? 2 : lossesAndGains ? 1 : 0;
  bounds.erase(std::remove(bounds.begin(), bounds.end(), 0.0), bounds.end());
  // The zeros already among the bounds are dropped and the chosen count is put back at their
  // sorted place: bounds -5, -1, 3, 8 with no zone at exactly 0 become -5, -1, 0, 3, 8; with one,
  // -5, -1, 0, 0, 3, 8.
  bounds.insert(std::lower_bound(bounds.begin(), bounds.end(), 0.0), static_cast<size_t>(zeros), 0.0);
  return bounds;
}

}  // namespace forecast::mapping
