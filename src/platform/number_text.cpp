// Reading and writing numbers as the files and reports hold them.
#include "platform/number_text.h"

#include "platform/text.h"

#include <cctype>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace forecast::platform {

namespace {

// The one place that writes "-0" (or "-0.00") unsigned: a minus before
// nothing but zeros reads badly and makes equal values unequal as text.
std::string WithoutMinusOfZero(std::string text) {
  if (!text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string Significant(double value, int digits) {
  char buffer[64];
  // %G leaves out the trailing zeros of the fraction in both of its forms.
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  return WithoutMinusOfZero(buffer);
}

}  // namespace

double LeadingNumber(std::string_view text) {
  const std::string trimmed = Trim(text);
  // Only sign, digits, one point and an exponent form a number; "12,7" stops at the comma.
  size_t i = 0;
  const size_t n = trimmed.size();
  if (i < n && (trimmed[i] == '+' || trimmed[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(trimmed[i]))) { ++i; ++digits; }
  if (i < n && trimmed[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(trimmed[i]))) { ++i; ++digits; }
  }
  if (digits == 0) return 0.0;
  if (i < n && (trimmed[i] == 'e' || trimmed[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (trimmed[j] == '+' || trimmed[j] == '-')) ++j;
    const size_t expStart = j;
    while (j < n && std::isdigit(static_cast<unsigned char>(trimmed[j]))) ++j;
    if (j > expStart) i = j;
  }
  return std::strtod(trimmed.substr(0, i).c_str(), nullptr);
}

std::optional<double> ParseNumber(std::string_view text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  const char* begin = trimmed.data();
  const char* end = begin + trimmed.size();
  if (*begin == '+') ++begin;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string FormatShortest(double value) {
  char buffer[64];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return WithoutMinusOfZero(ec == std::errc() ? std::string(buffer, ptr) : std::to_string(value));
}

std::string FormatShortestPlain(double value) {
  // Room for the longest plain double: 309 digits before the point, 324 after.
  char buffer[400];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return FormatFixedHalfEven(value, 6);
  return WithoutMinusOfZero(std::string(buffer, ptr));
}

std::string FormatFixed(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Nudge by a relative epsilon so that 0.00005 written in binary as 0.0000499..
  // still rounds up, as the picture format rounds the decimal it shows.
  const double scaled = value * scale;
  // So large that scaling overflows: it has no fraction left to round.
  if (std::isfinite(value) && !std::isfinite(scaled)) return FormatFixedHalfEven(value, decimals);
  const double rounded = std::round(scaled + std::copysign(std::abs(scaled) * 1e-12, scaled));
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded / scale);
  return WithoutMinusOfZero(buffer);
}

std::string FormatFixedHalfEven(double value, int decimals) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return WithoutMinusOfZero(buffer);
}

std::string FormatGeneral(double value) { return Significant(value, 15); }
std::string FormatGeneral(float value) { return Significant(static_cast<double>(value), 7); }

double RoundHalfEven(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value * scale) / scale;
  std::fesetround(previous);
  return rounded;
}

std::optional<int> ParseWholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace forecast::platform
