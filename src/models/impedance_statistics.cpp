// impsetout.txt, the impedance check the planner compares with the travel model.
#include "models/impedance_statistics.h"

#include <algorithm>

#include "platform/number_text.h"
#include "platform/text.h"

namespace forecast::models {

namespace {

constexpr size_t kFieldWidth = 8;

std::string BlockField(double value) {
  std::string text = platform::FormatShortestPlain(value);
  for (int decimals = 6; text.size() > kFieldWidth && decimals >= 0; --decimals) {
    text = platform::FormatFixedHalfEven(value, decimals);
    if (text.find('.') != std::string::npos) {
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
    }
  }
  return platform::RightAligned(text, kFieldWidth);
}

// Four lines are always pushed; rows beyond a region of fewer than four zones hold only their
// label.
void AddBlock(std::vector<std::string>& lines, const ImpedanceMatrix& matrix, int first, const std::string& label) {
  const int size = std::min(4, matrix.zoneCount);
  for (int row = 0; row < 4; ++row) {
    std::string line = platform::LeftAligned(label + " " + std::to_string(row + 1), kFieldWidth);
    if (row < size) {
      for (int column = 0; column < size; ++column) line += BlockField(matrix.At(first + row, first + column));
    }
    lines.push_back(line);
  }
}

}  // namespace

std::vector<std::string> ImpedanceStatisticsLines(const ImpedanceMatrix& matrix) {
  const auto [smallest, largest] = std::minmax_element(matrix.values.begin(), matrix.values.end());
  long double sum = 0;
  for (double value : matrix.values) sum += value;
  // The sum is kept in long double and divided by the number of cells, which is the zone count
  // squared.
  const double average = static_cast<double>(sum / static_cast<long double>(matrix.values.size()));
  std::vector<std::string> lines = {
      "Smallest zone-to-zone impedance = " + platform::FormatShortestPlain(*smallest),
      "Largest zone-to-zone impedance = " + platform::FormatShortestPlain(*largest),
      // In hundredths, as the impedances themselves and the travel models' own reports.
      "Average zone-to-zone impedance = " + platform::FormatShortestPlain(platform::RoundHalfEven(average, 2)),
  };
  AddBlock(lines, matrix, 0, "TOP");
  // The block starts 4 zones before the end, clamped to 0. With 10 zones it shows zones 7 to 10;
  // with four or fewer zones it repeats the top block's cells.
  AddBlock(lines, matrix, std::max(0, matrix.zoneCount - 4), "BOTTOM");
  return lines;
}

}  // namespace forecast::models
