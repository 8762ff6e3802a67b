#pragma once
// Trimming, case, splitting and columns of text.

#include <string>
#include <string_view>
#include <vector>

// Trimming, case, splitting and columns of text. Free of Qt, so that the model
// programs share them with the program.
namespace forecast::platform {

bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// Without the blanks, tabs, carriage returns and line feeds at either end.
std::string Trim(std::string_view text);

// The parts between single separators, empty parts kept: "a,,b" gives "a", "", "b".
std::vector<std::string> Split(std::string_view text, char separator);
// Words separated by any run of blanks or tabs.
std::vector<std::string> SplitWords(std::string_view text);
// Values separated by any run of blanks, tabs or commas, as the model
// programs' residual and impedance lines hold them.
std::vector<std::string> SplitValues(std::string_view line);

// Characters [start, start + width) of a line (0-based start), trimmed; empty
// where the line is shorter. The card files hold their values so.
std::string ColumnText(std::string_view line, size_t start, size_t width);
// A text padded with blanks to a field's width; longer texts are kept whole.
std::string LeftAligned(std::string_view text, size_t width);
std::string RightAligned(std::string_view text, size_t width);

// Items for a sentence: "a", "a and b", "a, b and c"; beyond `shown` items
// the rest are counted: "a, b and 7 more".
std::string ListInWords(const std::vector<std::string>& items, size_t shown = 10);
// A count with its noun: "1 run", "3 runs" (the plural adds an s).
std::string CountOf(long long count, std::string_view noun);

}  // namespace forecast::platform
