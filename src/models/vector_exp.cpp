#include "models/vector_exp.h"

#include <bit>
#include <cstdint>

namespace forecast::models {

namespace {

// exp(x) = 2^n e^r with n = round(x / ln 2) and |r| <= ln 2 / 2; e^r by its
// Taylor series to the 13th power, 2^n built in the exponent bits.
inline double ExpOne(double x) {
  constexpr double kLog2e = 1.4426950408889634;
  constexpr double kLn2High = 6.93147180369123816490e-01;
  constexpr double kLn2Low = 1.90821492927058770002e-10;
  constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to a whole number in the low bits
  const double clamped = x < -708.0 ? -708.0 : (x > 709.0 ? 709.0 : x);
  const double shifted = clamped * kLog2e + kRound;
  const double n = shifted - kRound;
  const double r = (clamped - n * kLn2High) - n * kLn2Low;
  double p = 1.0 / 6227020800.0;
  p = p * r + 1.0 / 479001600.0;
  p = p * r + 1.0 / 39916800.0;
  p = p * r + 1.0 / 3628800.0;
  p = p * r + 1.0 / 362880.0;
  p = p * r + 1.0 / 40320.0;
  p = p * r + 1.0 / 5040.0;
  p = p * r + 1.0 / 720.0;
  p = p * r + 1.0 / 120.0;
  p = p * r + 1.0 / 24.0;
  p = p * r + 1.0 / 6.0;
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r + 1.0;
  const std::uint64_t bits = (std::bit_cast<std::uint64_t>(shifted) + 1023u) << 52;
  const double value = p * std::bit_cast<double>(bits);
  return x < -708.0 ? 0.0 : value;
}

// log(x) = e ln 2 + log(m), x = m 2^e with m within sqrt(1/2) and sqrt(2);
// log(m) = 2 atanh(s), s = (m - 1) / (m + 1), by its series to s^23.
inline double LogOne(double x) {
  constexpr double kLn2High = 6.93147180369123816490e-01;
  constexpr double kLn2Low = 1.90821492927058770002e-10;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  // Exponent and mantissa, the mantissa moved into [sqrt(1/2), sqrt(2)) by looking at its top bits.
  const std::uint64_t shifted = bits - 0x3fe6a09e667f3bcdull;  // bits of sqrt(1/2)
  // The exponent as a double by way of the bits of 2^52 + 2048 + exponent,
  // exact, and with no 64-bit arithmetic shift or integer conversion, which
  // the vector instructions lack.
  const double exponent = std::bit_cast<double>(((shifted ^ 0x8000000000000000ull) >> 52) | 0x4330000000000000ull) - 4503599627372544.0;
  const double m = std::bit_cast<double>(bits - (shifted & 0xfff0000000000000ull));
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  double p = 2.0 / 23;
  p = p * s2 + 2.0 / 21;
  p = p * s2 + 2.0 / 19;
  p = p * s2 + 2.0 / 17;
  p = p * s2 + 2.0 / 15;
  p = p * s2 + 2.0 / 13;
  p = p * s2 + 2.0 / 11;
  p = p * s2 + 2.0 / 9;
  p = p * s2 + 2.0 / 7;
  p = p * s2 + 2.0 / 5;
  p = p * s2 + 2.0 / 3;
  const double logM = 2 * s + s * s2 * p;
  return (exponent * kLn2High + logM) + exponent * kLn2Low;
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void LogOf(const double* values, double* out, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = LogOne(values[i]);
}

__attribute__((target_clones("avx2", "default"))) void ExpInPlace(double* values, size_t count) {
  for (size_t i = 0; i < count; ++i) values[i] = ExpOne(values[i]);
}

}  // namespace forecast::models
