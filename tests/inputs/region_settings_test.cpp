/*
 * Tests how the region settings text is parsed. ParseSettings takes the trimmed text after each
 * line's colon and reads the category counts as numbers. SplitSettingsList splits a comma list
 * into nine slots. The tests also check refusals for a count line that is not a number and for a
 * file with too many lines.
 */
#include "inputs/region_settings.h"

#include <gtest/gtest.h>

namespace forecast::inputs {
namespace {

// Builds a settings file: the first line holds counts, then each key followed by "x". Keys sit one
// line below their index, so keys[7] lands on lines[8]. The lines that must hold counts (8 and 12)
// are rewritten with numbers. count must be at least 13, or those writes fall outside the vector.
std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines = {"120 5 4"};
  const auto& keys = SettingsKeys();
  for (int i = 0; i < count - 1 && i < static_cast<int>(keys.size()); ++i) lines.push_back(keys[static_cast<size_t>(i)] + "x");
  lines[8] = keys[7] + "5";
  lines[12] = keys[11] + "4";
  return lines;
}

TEST(ParseSettings, TakesTheTrimmedTextAfterTheColon) {
  std::vector<std::string> lines = Lines(26);
  // Spaces on both sides of the value must be trimmed, leaving "120".
  lines[2] = "The Number of Zones:    120    ";
  lines[8] = "The number of employment categories: 3";
  lines[12] = "The number of household categories: 4";
  lines[16] = "The number of forecast time periods: 6";
  const RegionSettings result = ParseSettings(lines);
  EXPECT_EQ(result.zoneCount, "120");
  // The employment count is read as an int, while the period count stays text.
  EXPECT_EQ(result.empCategoryCount, 3);
  EXPECT_EQ(result.forecastPeriodCount, "6");
  EXPECT_EQ(result.empCategoriesMatch, "x");
}

TEST(SplitSettingsList, FillsSlotsAsTheSuiteReadersDo) {
  const struct {
    const char* value;
    std::array<std::string, 9> slots;
  } cases[] = {
      {"Basic,Retail,Service,", {"", "Basic", "Retail", "Service", "", "", "", "", ""}},
      // Without the last comma the last name falls into slot 8.
      {"Basic,Retail,Service", {"", "Basic", "Retail", "", "", "", "", "", "Service"}},
      {"a,b,c,d,e,f,g,h,i", {"", "a", "b", "c", "d", "e", "f", "g", "h,i"}},
      {" a , b ,", {"", "a", "b", "", "", "", "", "", ""}},
      // Eight names each followed by a comma: the last comma is no part of the eighth name.
      {"a,b,c,d,e,f,g,h,", {"", "a", "b", "c", "d", "e", "f", "g", "h"}},
  };
  // Slot 0 stays empty. Names ended by a comma fill slots 1 to 7 in turn, and whatever follows the
  // last used comma goes to slot 8 untrimmed of commas. In the third case, after a to g that
  // leftover is "h,i". Names are trimmed of spaces.
  for (const auto& c : cases) EXPECT_EQ(SplitSettingsList(c.value), c.slots) << c.value;
}

TEST(ParseSettings, RefusesABadCountLineOrTooManyLines) {
  std::vector<std::string> lines = Lines(26);
  lines[8] = "The number of employment categories: five";
  try {
    ParseSettings(lines);
    ADD_FAILURE() << "a count line of words was taken";
  } catch (const Failure& bad) {
    EXPECT_NE(std::string(bad.what()).find("Line 9"), std::string::npos);
  }

  std::vector<std::string> tooLong = Lines(26);
  tooLong.resize(100, "filler");
  // A file of 100 lines is refused, and cutting it to 99 is enough for it to be taken.
  EXPECT_THROW(ParseSettings(tooLong), Failure);
  tooLong.resize(99);
  EXPECT_NO_THROW(ParseSettings(tooLong));
}

}  // namespace
}  // namespace forecast::inputs
