// Whole-matrix checks written for vector instructions.
#include "models/vector_scan.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace forecast::models {

namespace {

// Eight numbers taken together, in the compiler's vector type: one 512-bit
// register, two 256-bit or four 128-bit ones, as the processor has. Each
// comparison and choice is made lane by lane, exactly as one by one.
typedef double Lanes __attribute__((vector_size(64)));
constexpr size_t kLanes = 8;

// No helper passes Lanes by value: each processor level of a cloned function
// would then call it across a different ABI, which clang refuses. A load is a
// copy into a local, a splat a vector plus a number, a lane an index.

// The largest |v| when every value is finite; NaN when one is not. v * 0 is
// 0 for a finite v and NaN for infinity or NaN, so sums of them stay 0 only
// while every value is finite.
__attribute__((target_clones("avx512f", "avx2", "default"))) double LargestFiniteMagnitude(const double* values, size_t count) {
  Lanes largest = Lanes{}, poison = Lanes{};
  size_t j = 0;
  for (; j + kLanes <= count; j += kLanes) {
    Lanes v;
    std::memcpy(&v, values + j, sizeof v);
    const Lanes a = v < 0 ? -v : v;
    largest = a > largest ? a : largest;
    poison += a * 0.0;
  }
  double top = 0, poisoned = 0;
  for (size_t l = 0; l < kLanes; ++l) {
    top = largest[l] > top ? largest[l] : top;
    poisoned += poison[l];
  }
  for (; j < count; ++j) {
    const double a = std::fabs(values[j]);
    top = a > top ? a : top;
    poisoned += a * 0.0;
  }
  return poisoned == 0 ? top : std::nan("");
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

__attribute__((target_clones("avx512f", "avx2", "default"))) bool AllFiniteValues(const double* values, size_t count, bool nonNegative) {
  Lanes poison = Lanes{}, smallest = Lanes{};  // poison as in LargestFiniteMagnitude
  size_t j = 0;
  for (; j + kLanes <= count; j += kLanes) {
    Lanes v;
    std::memcpy(&v, values + j, sizeof v);
    poison += v * 0.0;
    smallest = v < smallest ? v : smallest;
  }
  double poisoned = 0, least = 0;
  for (size_t l = 0; l < kLanes; ++l) {
    poisoned += poison[l];
    least = smallest[l] < least ? smallest[l] : least;
  }
  for (; j < count; ++j) {
    poisoned += values[j] * 0.0;
    least = values[j] < least ? values[j] : least;
  }
  return poisoned == 0 && !(nonNegative && least < 0);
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
  const Lanes infinity = Lanes{} + kInfinity, zero = Lanes{}, one = Lanes{} + 1.0;
  Lanes smallest = infinity, largest = zero, notPositive = zero;
  size_t j = 0;
  for (; j + kLanes <= count; j += kLanes) {
    Lanes v;
    std::memcpy(&v, values + j, sizeof v);
    const Lanes candidate = v > 0 ? v : infinity;
    smallest = candidate < smallest ? candidate : smallest;
    largest = largest < v ? v : largest;
    notPositive += v > 0 ? zero : one;
  }
  ValueRange range;
  range.smallestPositive = kInfinity;
  // Counted in doubles to stay in the vector registers; exact up to 2^53.
  double counted = 0;
  const auto take = [&](double smallestHere, double largestHere) {
    range.smallestPositive = smallestHere < range.smallestPositive ? smallestHere : range.smallestPositive;
    range.largest = largestHere > range.largest ? largestHere : range.largest;
  };
  for (size_t l = 0; l < kLanes; ++l) {
    take(smallest[l], largest[l]);
    counted += notPositive[l];
  }
  for (; j < count; ++j) {
    const double v = values[j];
    take(v > 0 ? v : kInfinity, v);
    counted += v > 0 ? 0.0 : 1.0;
  }
  range.notPositive = static_cast<size_t>(counted);
  return range;
}

}  // namespace forecast::models
