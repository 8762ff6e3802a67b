#pragma once

#include <cstddef>

namespace forecast::models {

// values[i] = exp(values[i]) for every i, to within a few units in the last
// place, 0 below -708 and exp(709) above 709. Written so that the compiler
// runs several values per instruction; every processor gives the same bits.
// The values must be numbers: NaN gives an unspecified number.
void ExpInPlace(double* values, size_t count);

// out[i] = exp(a x[i] + b y[i] - c), the exponent (in fused multiply-adds)
// and its exp in one sweep; out must not overlap x or y.
void ExpOfLinearTerms(double* out, const double* x, const double* y, double a, double b, double c, size_t count);

// out[i] = log(values[i]) for positive, normal values, to within a few
// units in the last place; the same way, several at a time and the same bits
// on every processor.
void LogOf(const double* values, double* out, size_t count);

}  // namespace forecast::models
