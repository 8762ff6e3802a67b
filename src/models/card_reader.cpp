// Reading a fixed-column card line field by field.
#include "models/card_reader.h"

#include <cmath>

#include "platform/number_text.h"
#include "platform/text.h"

namespace forecast::models {

CardLine::CardLine(std::string fileName, int lineNumber, std::string text)
    : fileName_(std::move(fileName)), lineNumber_(lineNumber), text_(std::move(text)) {}

// The position moves by the full width whatever the field holds, so every field keeps its fixed
// columns; widths 5, 5, 5 read columns 0–4, 5–9 and 10–14.
std::string CardLine::Text(size_t width) {
  std::string field = platform::ColumnText(text_, position_, width);
  position_ += width;
  return field;
}

// A blank field returns the fallback without parsing. Text that ParseNumber rejects throws,
// quoting the field.
double CardLine::NumberOr(size_t width, const std::string& what, double fallback) {
  const std::string field = Text(width);
  if (field.empty()) return fallback;
  const std::optional<double> value = platform::ParseNumber(field);
  if (!value) throw Error(what + " (\"" + field + "\") is not a number");
  return *value;
}

double CardLine::Number(size_t width, const std::string& what) {
  // NaN stands for a blank field here, so a blank can be told apart from a number that is present.
  const double value = NumberOr(width, what, std::nan(""));
  if (std::isnan(value)) throw Error(what + " is missing");
  return value;
}

int CardLine::IntegerOr(size_t width, const std::string& what, int fallback) {
  const double value = NumberOr(width, what, fallback);
  // The fallback goes through the same check. The 1e9 limit keeps the cast within int range, so
  // 2.5 and 3e9 are refused and 12.0 gives 12.
  if (value != std::floor(value) || std::fabs(value) > 1e9) throw Error(what + " must be a whole number");
  return static_cast<int>(value);
}

int CardLine::Integer(size_t width, const std::string& what) {
  const double value = Number(width, what);
  // Same whole-number check as IntegerOr, but a blank field has already thrown in Number.
  if (value != std::floor(value) || std::fabs(value) > 1e9) throw Error(what + " must be a whole number");
  return static_cast<int>(value);
}

bool CardLine::IsBlank() const { return platform::Trim(text_).empty(); }

// Returns the error rather than throwing it, so callers write throw line.Error(...); the message
// puts the card name and line number before the text.
ModelInputError CardLine::Error(const std::string& message) const {
  return ModelInputError(fileName_ + " line " + std::to_string(lineNumber_) + ": " + message + ".");
}

CardReader::CardReader(std::string fileName, std::vector<std::string> lines)
    : fileName_(std::move(fileName)), lines_(std::move(lines)) {}

CardLine CardReader::Next(const std::string& what) {
  if (next_ >= lines_.size()) {
    throw ModelInputError(fileName_ + " ends after line " + std::to_string(lines_.size()) + ", before " + what + ".");
  }
  const size_t index = next_++;
  return CardLine(fileName_, static_cast<int>(index + 1), lines_[index]);
}

// The pointer points into lines_, so it is valid only while the reader lives.
const std::string* CardReader::Peek() const { return next_ < lines_.size() ? &lines_[next_] : nullptr; }

// Takes no lines. Returns true as well when no lines remain at all.
bool CardReader::OnlyBlankLinesLeft() const {
  for (size_t i = next_; i < lines_.size(); ++i) {
    if (!platform::Trim(lines_[i]).empty()) return false;
  }
  return true;
}

}  // namespace forecast::models
