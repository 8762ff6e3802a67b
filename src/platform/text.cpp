// Trimming, case, splitting and columns of text.
#include "platform/text.h"

#include <algorithm>
#include <cctype>

namespace forecast::platform {

namespace {
// The cast to unsigned char keeps bytes above 127 out of the negative range std::toupper cannot
// take; the result follows the current C locale.
char UpperChar(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char LowerChar(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kBlanksAndCommas = " \t\r\n,";

bool IsBlank(char c) { return kBlanks.find(c) != std::string_view::npos; }

// Each part is a maximal stretch free of separators, so leading, trailing and repeated separators
// make no empty parts: " a,, b" with blanks and commas gives "a", "b". An empty or all-separator
// text gives none.
std::vector<std::string> SplitAtRuns(std::string_view text, std::string_view separators) {
  std::vector<std::string> parts;
  size_t start = text.find_first_not_of(separators);
  while (start != std::string_view::npos) {
    // The last part finds no separator (npos); min clamps that to the text's end, so substr stays
    // in range.
    const size_t end = std::min(text.find_first_of(separators, start), text.size());
    parts.emplace_back(text.substr(start, end - start));
    start = text.find_first_not_of(separators, end);
  }
  return parts;
}
}  // namespace

// The sizes are compared first, so std::equal never reads past the end of b.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperChar(x) == UpperChar(y); });
}

std::string ToUpper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), UpperChar);
  return out;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), LowerChar);
  return out;
}

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// An empty text gives one empty part, and a trailing separator an empty last part: "a," gives "a",
// "".
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::string> SplitWords(std::string_view text) { return SplitAtRuns(text, kBlanks); }

std::vector<std::string> SplitValues(std::string_view line) { return SplitAtRuns(line, kBlanksAndCommas); }

std::string ColumnText(std::string_view line, size_t start, size_t width) {
  if (start >= line.size()) return {};
  // substr clips the width to the line's end: "AB" with start 1 and width 5 gives "B".
  return Trim(line.substr(start, width));
}

std::string LeftAligned(std::string_view text, size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string RightAligned(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string CountOf(long long count, std::string_view noun) {
  // Only exactly 1 takes the singular: "0 runs".
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string ListInWords(const std::vector<std::string>& items, size_t shown) {
  // A `shown` of 0 is raised to 1. With items a, b, c, d and shown 2 the text is "a, b and 2
  // more".
  shown = std::max<size_t>(shown, 1);
  const size_t named = items.size() > shown ? shown : items.size();
  std::string text;
  for (size_t k = 0; k < named; ++k) {
    // The last item is judged among all items, so a cut list joins with commas and ends with its
    // count.
    const bool last = k + 1 == items.size();
    text += (k == 0 ? "" : last ? " and " : ", ") + items[k];
  }
  if (items.size() > named) text += " and " + std::to_string(items.size() - named) + " more";
  return text;
}

}  // namespace forecast::platform
