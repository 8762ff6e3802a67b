#pragma once
// Reading and writing numbers as the files and reports hold them.

#include <optional>
#include <string>
#include <string_view>

// Reading and writing numbers as the files and reports hold them. Free of Qt,
// so that the model programs share them with the program. Display text with
// thousands separators belongs to the pages (QLocale), not here.
//
// The files differ in how they round and whether they take an exponent, so
// each rule has its own function; all of them write 0 for "-0".
namespace forecast::platform {

// Reads the decimal number at the start of a text after leading blanks, as the
// suite's readers do: "12.70" gives 12.7, "12,7" gives 12, "abc" gives 0.
// A number beyond a double's range gives an infinity, which the readers
// report as an overflow.
double LeadingNumber(std::string_view text);
// The whole trimmed text as a finite number, or nothing when it is not one
// ("", "1.5x", "nan", "inf" and "1e999" are not).
std::optional<double> ParseNumber(std::string_view text);

// The whole number the text is, digits only after an optional minus, when it
// lies in low..high; nothing otherwise.
std::optional<int> ParseWholeNumber(std::string_view text, int low, int high);

// The shortest decimal form that reads back to the same double, with an
// exponent where that is shorter ("1e-07"): database texts, the program's
// reports and messages.
std::string FormatShortest(double value);
// The same without an exponent ("0.0000001"): the model programs' forecast and
// residual files and their notes.
std::string FormatShortestPlain(double value);

// A fixed count of decimals, rounded half away from zero on the decimal as
// written (1.0005 gives "1.001" at 3 decimals), as the card files' picture
// formats "0.0000" and "0.000" do.
std::string FormatFixed(double value, int decimals);
// A fixed count of decimals of the double's exact binary value, a true half
// going to the even neighbour (1.0005 gives "1.000", 0.125 gives "0.12"): the
// model programs' reports, impedance and residual files, the review's lines on
// the zones that changed most, and the map legends.
std::string FormatFixedHalfEven(double value, int decimals);

// The general form of the review report: up to 15 significant digits for
// 64-bit values, 7 for 32-bit values, no thousands separator, an exponent only
// for very large or small numbers ("1E+20").
std::string FormatGeneral(double value);
std::string FormatGeneral(float value);

// Rounds to a count of decimals with a half going to the even neighbour, as
// the review report and the result loaders round.
double RoundHalfEven(double value, int decimals);

}  // namespace forecast::platform
