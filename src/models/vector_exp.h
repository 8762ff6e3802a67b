#pragma once
// Exponentials over whole vectors, for the travel-cost function.

#include <cstddef>

namespace forecast::models {

// out[i] = exp(a x[i] + b y[i] - c), the exponent in fused multiply-adds, to
// within a few units in the last place; 0 for exponents below -708 and
// exp(709) above 709. out must not overlap x or y, and the values must be
// numbers (NaN gives an unspecified number). Several values per instruction,
// and the same bits on every processor.
void ExpOfLinearTerms(double* out, const double* x, const double* y, double a, double b, double c, size_t count);

// out[i] = log(values[i]) for positive, normal values, to within a few
// units in the last place; the same way, several at a time and the same bits
// on every processor.
void LogOf(const double* values, double* out, size_t count);

// The processor levels the two are compiled for; the best the processor has
// is used. The "At" forms run one level, so that tests can compare their bits.
enum class VectorLevel { kBaseline, kAvx2, kAvx512 };
bool VectorLevelAvailable(VectorLevel level);
void ExpOfLinearTermsAt(VectorLevel level, double* out, const double* x, const double* y, double a, double b, double c, size_t count);
void LogOfAt(VectorLevel level, const double* values, double* out, size_t count);

}  // namespace forecast::models
