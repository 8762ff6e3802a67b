// Calibration residual files (emprese<k>.txt, drmresh<k>.txt), read and written.
#include "models/residual_file.h"

#include <cmath>

#include "models/model_error.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace forecast::models {

std::vector<ResidualRow> ParseResidualLines(const std::vector<std::string>& lines, const std::string& fileName) {
  std::vector<ResidualRow> rows;
  // Line numbers in messages are 1-based and count every line, blank ones included. Rows keep the
  // file's order, and a repeated zone is not refused.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> values = platform::SplitValues(lines[i]);
    // A line with no values is skipped, but its number still counts.
    if (values.empty()) continue;
    const std::string where = fileName + " line " + std::to_string(i + 1);
    // Values after the third, such as the difference columns, are ignored.
    if (values.size() < 3) throw ModelInputError(where + ": a zone line needs the zone, the observed and the estimated value.");
    const std::optional<double> zone = platform::ParseNumber(values[0]);
    const std::optional<double> observed = platform::ParseNumber(values[1]);
    const std::optional<double> estimated = platform::ParseNumber(values[2]);
    // The zone must be a whole number from 1 to a million, so the cast to int below cannot
    // overflow; "3.5" and "0" are refused.
    if (!zone || *zone != std::floor(*zone) || *zone < 1 || *zone > 1e6) throw ModelInputError(where + ": \"" + values[0] + "\" is not a zone number.");
    if (!observed || *observed < 0) throw ModelInputError(where + ": the observed value \"" + values[1] + "\" is not a number of zero or more.");
    if (!estimated || *estimated < 0) throw ModelInputError(where + ": the estimate \"" + values[2] + "\" is not a number of zero or more.");
    rows.push_back({static_cast<int>(*zone), *observed, *estimated});
  }
  return rows;
}

std::vector<std::string> ResidualLines(const std::vector<ResidualRow>& rows) {
  std::vector<std::string> lines;
  for (const ResidualRow& row : rows) {
    const double difference = row.observed - row.estimated;
    // For example, observed 200 and estimated 150 give difference 50 and relative 0.2500 at four
    // decimals. An observed 0 gives 0 rather than dividing by zero.
    const double relative = row.observed > 0 ? difference / row.observed : 0.0;
    lines.push_back(std::to_string(row.zone) + " " + platform::FormatShortestPlain(row.observed) + " " + platform::FormatShortestPlain(row.estimated) + " " +
                    platform::FormatShortestPlain(difference) + " " + platform::FormatFixedHalfEven(relative, 4));
  }
  return lines;
}

}  // namespace forecast::models
