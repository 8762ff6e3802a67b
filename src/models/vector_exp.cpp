// Exponentials over whole vectors, for the travel-cost function.
#include "models/vector_exp.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace forecast::models {

namespace {

// exp(x) = 2^n e^r with n = round(x / ln 2) and |r| <= ln 2 / 2; e^r by a
// polynomial of degree 11 fitted to it over that range (Chebyshev, relative
// error below 2e-17), taken in pairs of powers (Estrin's scheme) rather than
// one long chain, so that the processor works on several terms at once; the
// small terms are added first and 1 last, which keeps the error within an
// ulp or two. 2^n is built in the exponent bits. Every multiply-add is a
// fused one written out (std::fma, exact in software where the processor
// has none), so every processor gives the same bits.
[[gnu::always_inline]] inline double ExpOne(double x) {
  constexpr double kLog2e = 1.4426950408889634;
  constexpr double kLn2High = 6.93147180369123816490e-01;
  constexpr double kLn2Low = 1.90821492927058770002e-10;
  constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to a whole number in the low bits
  const double low = x < -708.0 ? -708.0 : x;
  const double clamped = low > 709.0 ? 709.0 : low;
  const double shifted = std::fma(clamped, kLog2e, kRound);
  const double n = shifted - kRound;
  const double r = std::fma(-n, kLn2Low, std::fma(-n, kLn2High, clamped));
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double r8 = r4 * r4;
  const double c23 = std::fma(0.1666666666666668, r, 0.5000000000000019);
  const double c45 = std::fma(0.008333333333319601, r, 0.0416666666664881);
  const double c67 = std::fma(0.00019841269890047113, r, 0.0013888888952314775);
  const double c89 = std::fma(2.755724091857897e-06, r, 2.4801485482328494e-05);
  const double c1011 = std::fma(2.5110037605963777e-08, r, 2.763263963904103e-07);
  const double small = std::fma(r8, std::fma(r2, c1011, c89), std::fma(r4, std::fma(r2, c67, c45), r2 * c23));
  const double p = 1.0 + (r + small);
  const std::uint64_t bits = (std::bit_cast<std::uint64_t>(shifted) + 1023u) << 52;
  const double value = p * std::bit_cast<double>(bits);
  return x < -708.0 ? 0.0 : value;
}

// log(x) = e ln 2 + log(m), x = m 2^e with m within sqrt(1/2) and sqrt(2);
// log(m) = 2 atanh(s), s = (m - 1) / (m + 1), by its series to s^23.
[[gnu::always_inline]] inline double LogOne(double x) {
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
  // The series in s^2 = t, its powers taken in pairs as for exp.
  const double t = s2;
  const double t2 = t * t;
  const double t4 = t2 * t2;
  const double t8 = t4 * t4;
  const double low = (2.0 / 3 + 2.0 / 5 * t) + t2 * (2.0 / 7 + 2.0 / 9 * t);
  const double middle = (2.0 / 11 + 2.0 / 13 * t) + t2 * (2.0 / 15 + 2.0 / 17 * t);
  const double high = (2.0 / 19 + 2.0 / 21 * t) + t2 * (2.0 / 23);
  const double p = low + (t4 * middle + t8 * high);
  const double logM = 2 * s + s * s2 * p;
  return (exponent * kLn2High + logM) + exponent * kLn2Low;
}

// The loops, compiled below for each processor level.
[[gnu::always_inline]] inline void LogLoop(const double* __restrict values, double* __restrict out, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = LogOne(values[i]);
}

[[gnu::always_inline]] inline void ExpLoop(double* __restrict out, const double* __restrict x, const double* __restrict y, double a,
                                           double b, double c, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = ExpOne(std::fma(a, x[i], std::fma(b, y[i], -c)));
}

void LogBaseline(const double* values, double* out, size_t count) { LogLoop(values, out, count); }
void ExpBaseline(double* out, const double* x, const double* y, double a, double b, double c, size_t count) {
  ExpLoop(out, x, y, a, b, c, count);
}

#if defined(__x86_64__)
__attribute__((target("arch=x86-64-v3"))) void LogAvx2(const double* values, double* out, size_t count) { LogLoop(values, out, count); }
__attribute__((target("arch=x86-64-v3"))) void ExpAvx2(double* out, const double* x, const double* y, double a, double b, double c,
                                                       size_t count) {
  ExpLoop(out, x, y, a, b, c, count);
}
__attribute__((target("arch=x86-64-v4"))) void LogAvx512(const double* values, double* out, size_t count) { LogLoop(values, out, count); }
__attribute__((target("arch=x86-64-v4"))) void ExpAvx512(double* out, const double* x, const double* y, double a, double b, double c,
                                                         size_t count) {
  ExpLoop(out, x, y, a, b, c, count);
}
#endif

VectorLevel BestLevel() {
  static const VectorLevel best = [] {
#if defined(__x86_64__)
    __builtin_cpu_init();
    // The levels by their features: clang 14 knows no level names here.
    const bool v3 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                    __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    const bool v4 = v3 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                    __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
                    __builtin_cpu_supports("avx512vl");
    if (v4) return VectorLevel::kAvx512;
    if (v3) return VectorLevel::kAvx2;
#endif
    return VectorLevel::kBaseline;
  }();
  return best;
}

}  // namespace

bool VectorLevelAvailable(VectorLevel level) { return static_cast<int>(level) <= static_cast<int>(BestLevel()); }

void LogOfAt(VectorLevel level, const double* values, double* out, size_t count) {
#if defined(__x86_64__)
  if (level == VectorLevel::kAvx512) return LogAvx512(values, out, count);
  if (level == VectorLevel::kAvx2) return LogAvx2(values, out, count);
#endif
  (void)level;
  LogBaseline(values, out, count);
}

void ExpOfLinearTermsAt(VectorLevel level, double* out, const double* x, const double* y, double a, double b, double c, size_t count) {
#if defined(__x86_64__)
  if (level == VectorLevel::kAvx512) return ExpAvx512(out, x, y, a, b, c, count);
  if (level == VectorLevel::kAvx2) return ExpAvx2(out, x, y, a, b, c, count);
#endif
  (void)level;
  ExpBaseline(out, x, y, a, b, c, count);
}

void LogOf(const double* values, double* out, size_t count) { LogOfAt(BestLevel(), values, out, count); }

void ExpOfLinearTerms(double* out, const double* x, const double* y, double a, double b, double c, size_t count) {
  ExpOfLinearTermsAt(BestLevel(), out, x, y, a, b, c, count);
}

}  // namespace forecast::models
