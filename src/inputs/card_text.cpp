// Fields of a fixed-column model card, written as the model programs read them.
#include "inputs/card_text.h"

#include "platform/number_text.h"

#include <algorithm>
#include <cstdio>

namespace forecast::inputs {

// Each field is exactly width characters, so columns stay aligned: PadLeft("42", 5) gives "   42",
// and PadLeft("123456", 4) cuts the text to "1234". A negative width counts as 0 and gives "".
std::string PadLeft(std::string_view text, int width) {
  const size_t n = static_cast<size_t>(std::max(width, 0));
  if (text.size() >= n) return std::string(text.substr(0, n));
  return std::string(n - text.size(), ' ') + std::string(text);
}

std::string PadRight(std::string_view text, int width) {
  const size_t n = static_cast<size_t>(std::max(width, 0));
  if (text.size() >= n) return std::string(text.substr(0, n));
  return std::string(text) + std::string(n - text.size(), ' ');
}

std::string LeftChars(std::string_view text, int count) {
  return std::string(text.substr(0, static_cast<size_t>(std::max(count, 0))));
}

// "%02d" only pads, so 7 gives "07" and 123 keeps all three digits as "123". Sixteen bytes hold
// any int with its sign.
std::string FormatTwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// A null value gives "". A number is written with a fixed count of decimals. Any other value is
// returned as its own text.
std::string FormatDecimals(const platform::Value& value, int decimals) {
  if (value.IsNull()) return "";
  if (const std::optional<double> number = value.AsNumber()) return platform::FormatFixed(*number, decimals);
  return value.ToText();
}

}  // namespace forecast::inputs
