#include "impedance/converter_statistics.h"

#include "platform/failure.h"
#include "platform/text.h"

namespace forecast::impedance {

namespace {

constexpr size_t kLabelWidth = 8;
constexpr size_t kFieldWidth = 8;

std::string Line(const std::vector<std::string>& lines, size_t number) {
  // Numbers are 1-based, and lines past the end read as empty, so a short file gives empty values
  // rather than an error.
  return number <= lines.size() ? lines[number - 1] : std::string();
}

std::string ValueAfterEquals(const std::string& line) {
  const size_t equals = line.find('=');
  // A line without "=" is taken whole, trimmed.
  return platform::Trim(equals == std::string::npos ? line : line.substr(equals + 1));
}

bool ReadBlockRow(const std::string& line, std::array<std::string, 4>* row) {
  for (size_t field = 0; field < 4; ++field) {
    // Field i spans columns 8 + 8i to 15 + 8i, so field 2 starts at 24; a field starting past the
    // line's end is empty.
    const size_t start = kLabelWidth + field * kFieldWidth;
    (*row)[field] = start < line.size() ? platform::Trim(line.substr(start, kFieldWidth)) : std::string();
  }
  const size_t end = kLabelWidth + 4 * kFieldWidth;
  // The row is accepted only when nothing but spaces follows column 40, where the fourth field
  // ends.
  return end >= line.size() || platform::Trim(line.substr(end)).empty();
}

}  // namespace

ImpedanceCheckValues ParseConverterStatistics(const std::vector<std::string>& lines) {
  ImpedanceCheckValues values;
  values.smallest = ValueAfterEquals(Line(lines, 1));
  values.largest = ValueAfterEquals(Line(lines, 2));
  values.average = ValueAfterEquals(Line(lines, 3));
  for (size_t row = 0; row < 4; ++row) {
    for (auto [block, first] : {std::pair{&values.top, size_t{4}}, std::pair{&values.bottom, size_t{8}}}) {
      if (!ReadBlockRow(Line(lines, first + row), &(*block)[row])) {
        throw Failure("Line " + std::to_string(first + row) + " holds more than four values.");
      }
    }
  }
  return values;
}

}  // namespace forecast::impedance
