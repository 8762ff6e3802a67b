// Reading IMPD.TXT, the travel impedances as text.
#include "models/impedance_text.h"

#include <cmath>

#include "models/binary_file_format.h"
#include "models/model_error.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace forecast::models {

namespace {

// Two forms are accepted. The fixed form needs a non-empty identification in columns 1-10, a
// number in columns 11-20 and nothing after them; the identification itself is not parsed. Failing
// that, the line must hold exactly two values, the first numeric, and the impedance is the second.
std::optional<double> ImpedanceOfLine(const std::string& line) {
  if (std::optional<double> value = platform::ParseNumber(platform::ColumnText(line, 10, 10)); value && !platform::ColumnText(line, 0, 10).empty() &&
                                                                          platform::ColumnText(line, 20, std::string::npos).empty()) {
    return value;
  }
  const std::vector<std::string> values = platform::SplitValues(line);
  if (values.size() != 2 || !platform::ParseNumber(values[0])) return std::nullopt;
  return platform::ParseNumber(values[1]);
}

}  // namespace

// Impedances are taken in line order; identification numbers are neither ordered nor matched
// against zones. Blank lines are skipped, but error messages still count them in their line
// numbers.
ImpedanceMatrix ParseImpedanceText(const std::vector<std::string>& lines, const std::string& fileName) {
  MatrixValues values;
  values.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (platform::Trim(lines[i]).empty()) continue;
    const std::optional<double> value = ImpedanceOfLine(lines[i]);
    const std::string where = fileName + " line " + std::to_string(i + 1);
    if (!value) throw ModelInputError(where + " does not hold an identification number and an impedance: \"" + platform::Trim(lines[i]) + "\".");
    if (*value < 0) throw ModelInputError(where + " holds a negative impedance.");
    values.push_back(*value);
  }
  if (values.empty()) throw ModelInputError(fileName + " holds no impedances.");
  // The zone count is the rounded square root. For example, 10 values give 3 zones; 9 is not 10,
  // so the error offers 9 or 16.
  const auto zones = static_cast<size_t>(std::llround(std::sqrt(static_cast<double>(values.size()))));
  if (zones * zones != values.size()) {
    throw ModelInputError(fileName + " holds " + std::to_string(values.size()) +
                          " impedances; a full zone-to-zone matrix needs a square number of them (" + std::to_string(zones * zones) +
                          " or " + std::to_string((zones + 1) * (zones + 1)) + ").");
  }
  if (zones > kMaxZones) throw ModelInputError(fileName + " holds a matrix of " + std::to_string(zones) + " zones, more than the programs take.");
  ImpedanceMatrix matrix;
  matrix.zoneCount = static_cast<int>(zones);
  matrix.values = std::move(values);
  return matrix;
}

// Each line is written in the fixed form that ImpedanceOfLine accepts: a sequence number in 10
// columns and the value rounded half-even to 2 decimals in the next 10, so any finer digits are
// not written back.
std::vector<std::string> ImpedanceTextLines(const ImpedanceMatrix& matrix) {
  std::vector<std::string> lines;
  lines.reserve(matrix.values.size());
  for (size_t i = 0; i < matrix.values.size(); ++i) {
    lines.push_back(platform::RightAligned(std::to_string(i + 1), 10) + platform::RightAligned(platform::FormatFixedHalfEven(matrix.values[i], 2), 10));
  }
  return lines;
}

}  // namespace forecast::models
