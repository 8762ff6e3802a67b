#pragma once
// Whole-matrix checks written for vector instructions.

#include <cstddef>

namespace forecast::models {

// Whole-matrix checks, written so that the compiler takes several values per
// instruction: the impedance matrix holds Z^2 numbers and is looked over
// before every period.

// True when every value is finite and, with nonNegative, none is below 0.
bool AllFiniteValues(const double* values, size_t count, bool nonNegative);

// The index of the value of largest magnitude, the first of those that share
// it; NaN counts above every number, infinity above every finite one. 0 for no values.
size_t IndexOfLargestMagnitude(const double* values, size_t count);
// The magnitude of that value: |v|, or NaN. 0 for no values.
double LargestMagnitude(const double* values, size_t count);

struct ValueRange {
  double smallestPositive = 0;  // +inf when no value is above 0
  double largest = 0;           // the largest value, and at least 0
  size_t notPositive = 0;       // values that are 0 or less, or NaN
};
ValueRange RangeOfValues(const double* values, size_t count);

}  // namespace forecast::models
