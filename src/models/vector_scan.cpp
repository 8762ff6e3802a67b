#include "models/vector_scan.h"

#include <cmath>
#include <limits>

namespace forecast::models {

namespace {

// Values are taken in this many lanes, j by its remainder, and the lanes
// merged at the end: wide enough for eight numbers per instruction.
constexpr size_t kLanes = 8;

// The largest |v| when every value is finite; NaN when one is not. v * 0 is
// 0 for a finite v and NaN for infinity or NaN, so sums of them stay 0 only
// while every value is finite.
__attribute__((target_clones("avx512f", "avx2", "default"))) double LargestFiniteMagnitude(const double* values, size_t count) {
  double lane[kLanes] = {};
  double poison[kLanes] = {};
  size_t j = 0;
  for (; j + kLanes <= count; j += kLanes) {
    for (size_t l = 0; l < kLanes; ++l) {
      const double a = std::fabs(values[j + l]);
      lane[l] = a > lane[l] ? a : lane[l];
      poison[l] += a * 0.0;
    }
  }
  for (; j < count; ++j) {
    const double a = std::fabs(values[j]);
    lane[0] = a > lane[0] ? a : lane[0];
    poison[0] += a * 0.0;
  }
  double top = 0;
  for (size_t l = 0; l < kLanes; ++l) {
    if (poison[l] != 0) return std::nan("");
    top = lane[l] > top ? lane[l] : top;
  }
  return top;
}

// The index of the largest in the order of IndexOfLargestMagnitude, one by
// one: for values that are not all finite, where that order matters.
size_t IndexOfLargestOneByOne(const double* values, size_t count) {
  size_t largest = 0;
  for (size_t i = 1; i < count && !std::isnan(values[largest]); ++i) {
    if (std::isnan(values[i]) || std::fabs(values[i]) > std::fabs(values[largest])) largest = i;
  }
  return largest;
}

}  // namespace

__attribute__((target_clones("avx512f", "avx2", "default"))) bool AllFiniteValues(const double* values, size_t count,
                                                                                   bool nonNegative) {
  double poison[kLanes] = {};  // as in LargestFiniteMagnitude
  double smallest[kLanes] = {};
  size_t j = 0;
  for (; j + kLanes <= count; j += kLanes) {
    for (size_t l = 0; l < kLanes; ++l) {
      const double v = values[j + l];
      poison[l] += v * 0.0;
      smallest[l] = v < smallest[l] ? v : smallest[l];
    }
  }
  for (; j < count; ++j) {
    poison[0] += values[j] * 0.0;
    smallest[0] = values[j] < smallest[0] ? values[j] : smallest[0];
  }
  for (size_t l = 0; l < kLanes; ++l) {
    if (poison[l] != 0 || (nonNegative && smallest[l] < 0)) return false;
  }
  return true;
}

size_t IndexOfLargestMagnitude(const double* values, size_t count) {
  if (count == 0) return 0;
  const double largest = LargestFiniteMagnitude(values, count);
  if (std::isnan(largest)) return IndexOfLargestOneByOne(values, count);
  for (size_t i = 0; i < count; ++i) {
    if (std::fabs(values[i]) == largest) return i;
  }
  return 0;
}

double LargestMagnitude(const double* values, size_t count) {
  if (count == 0) return 0;
  const double largest = LargestFiniteMagnitude(values, count);
  if (!std::isnan(largest)) return largest;
  return std::fabs(values[IndexOfLargestOneByOne(values, count)]);
}

__attribute__((target_clones("avx512f", "avx2", "default"))) ValueRange RangeOfValues(const double* values, size_t count) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  double smallest[kLanes], largest[kLanes], notPositive[kLanes];
  for (size_t l = 0; l < kLanes; ++l) {
    smallest[l] = kInfinity;
    largest[l] = 0;
    notPositive[l] = 0;
  }
  size_t j = 0;
  for (; j + kLanes <= count; j += kLanes) {
    for (size_t l = 0; l < kLanes; ++l) {
      const double v = values[j + l];
      smallest[l] = v > 0 && v < smallest[l] ? v : smallest[l];
      largest[l] = largest[l] < v ? v : largest[l];
      notPositive[l] += v > 0 ? 0.0 : 1.0;
    }
  }
  for (; j < count; ++j) {
    const double v = values[j];
    smallest[0] = v > 0 && v < smallest[0] ? v : smallest[0];
    largest[0] = largest[0] < v ? v : largest[0];
    notPositive[0] += v > 0 ? 0.0 : 1.0;
  }
  ValueRange range;
  range.smallestPositive = kInfinity;
  double counted = 0;
  for (size_t l = 0; l < kLanes; ++l) {
    range.smallestPositive = smallest[l] < range.smallestPositive ? smallest[l] : range.smallestPositive;
    range.largest = largest[l] > range.largest ? largest[l] : range.largest;
    counted += notPositive[l];
  }
  // Counted in doubles to stay in the vector registers; exact up to 2^53.
  range.notPositive = static_cast<size_t>(counted);
  return range;
}

}  // namespace forecast::models
