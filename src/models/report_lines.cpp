// The lines of a readable run report (the .OUT files).
#include "models/report_lines.h"

#include "platform/text.h"

namespace forecast::models {

// A blank line comes first, then the text, then a row of dashes as long as the text, so "Zones" is
// underlined by "-----".
void ReportLines::Heading(const std::string& text) {
  lines_.emplace_back();
  lines_.push_back(text);
  lines_.push_back(std::string(text.size(), '-'));
}

void ReportLines::Line(const std::string& text) { lines_.push_back(text); }

void ReportLines::Row(const std::vector<std::string>& cells, const std::vector<size_t>& widths) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    // Cells beyond the given widths take 12 columns each.
    const size_t width = i < widths.size() ? widths[i] : 12;
    if (i == 0) line += platform::LeftAligned(cells[i], width);
    else line += " " + platform::RightAligned(cells[i], width);
  }
  // Trailing blanks are cut. On an all-blank line find_last_not_of gives npos, and npos + 1 wraps
  // to 0, so an empty line is kept.
  lines_.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
}

}  // namespace forecast::models
