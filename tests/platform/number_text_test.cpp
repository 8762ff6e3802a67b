#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <limits>

#include <limits>

namespace forecast::platform {
namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {{"12.70", 12.7}, {"12.7 ", 12.7}, {"12,7", 12}, {"  -3.5e2x", -350}, {"abc", 0}, {"", 0}, {".5", 0.5},
               {"7e", 7},       {"1e999", std::numeric_limits<double>::infinity()}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << c.text;
}

TEST(ParseNumber, TakesOnlyAWholeNumber) {
  const struct {
    const char* text;
    std::optional<double> expected;
  } cases[] = {{" 12.5 ", 12.5}, {"+3", 3}, {"-1e-3", -0.001}, {"", std::nullopt}, {"1.5x", std::nullopt},
               {"12,7", std::nullopt}, {"1e999", std::nullopt}, {"nan", std::nullopt},
               {"-inf", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text), c.expected) << c.text;
}

// Each writing rule serves its own files; the rows show where they part.
TEST(NumberWriting, EachRuleWritesItsFilesForm) {
  const double third = 1.0 / 3.0;
  const struct {
    std::string written;
    const char* expected;
  } cases[] = {
      // Shortest round trip, an exponent where shorter.
      {FormatShortest(12.7), "12.7"},
      {FormatShortest(2000), "2000"},
      {FormatShortest(0.1 + 0.2), "0.30000000000000004"},
      {FormatShortest(1e-7), "1e-07"},
      {FormatShortest(-0.0), "0"},
      // Shortest round trip, never an exponent.
      {FormatShortestPlain(1e-7), "0.0000001"},
      {FormatShortestPlain(1234567.125), "1234567.125"},
      {FormatShortestPlain(1e21), "1000000000000000000000"},
      {FormatShortestPlain(-0.0), "0"},
      // Fixed decimals, a half away from zero on the decimal as written.
      {FormatFixed(0.123456, 4), "0.1235"},
      {FormatFixed(0.00005, 4), "0.0001"},
      {FormatFixed(-0.00005, 4), "-0.0001"},
      {FormatFixed(2.0, 3), "2.000"},
      {FormatFixed(-0.00001, 4), "0.0000"},
      {FormatFixed(1.0005, 3), "1.001"},
      // Too large to scale: written whole, never "inf".
      {FormatFixed(1e306, 4).substr(0, 5), "10000"},
      {FormatFixed(-1e306, 4).substr(FormatFixed(-1e306, 4).size() - 5), ".0000"},
      // Fixed decimals of the exact binary value, a true half to even.
      {FormatFixedHalfEven(1.0005, 3), "1.000"},
      {FormatFixedHalfEven(0.125, 2), "0.12"},
      {FormatFixedHalfEven(2.5, 0), "2"},
      {FormatFixedHalfEven(third, 4), "0.3333"},
      {FormatFixedHalfEven(-0.001, 2), "0.00"},
      {FormatFixedHalfEven(-1.5, 0), "-2"},
      // General, 15 significant digits for doubles and 7 for floats.
      {FormatGeneral(10.0), "10"},
      {FormatGeneral(0.1 + 0.2), "0.3"},
      {FormatGeneral(1e20), "1E+20"},
      {FormatGeneral(-0.0), "0"},
      {FormatGeneral(1.0f / 3.0f), "0.3333333"},
      {FormatGeneral(-12.5f), "-12.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(RoundHalfEven, SendsAHalfToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.0625, 3), 0.062);
  EXPECT_EQ(RoundHalfEven(0.1875, 3), 0.188);
  EXPECT_EQ(RoundHalfEven(-2.5, 0), -2);
  EXPECT_EQ(RoundHalfEven(3.5, 0), 4);
}

}  // namespace
}  // namespace forecast::platform
