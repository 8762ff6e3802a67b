/*
 * Tests the reading of VORAN_SYS/settings.txt into MappingSettings, the parsing of category lines,
 * the field-naming rule, and the ZoneVariables container. SettingsFolder writes the given lines
 * into a temporary folder laid out as a region. ShowingFailure runs a call and reports whether it
 * finished without a shown failure; the failure text is then read from the recorder.
 */
#include "mapping/mapping_settings.h"
#include "mapping/zone_variables.h"
#include "mapping/mapping_errors.h"
#include "platform/text_file.h"
#include "support/failure_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace forecast::mapping {
namespace {

// The temporary folder lives as long as the struct, so settings.txt stays on disk for the whole
// case.
struct SettingsFolder {
  forecast::testing::TempDir dir;
  explicit SettingsFolder(const std::vector<std::string>& lines) {
    std::filesystem::create_directories(dir.Path() / "VORAN_SYS");
    platform::WriteTextLines(dir.Path() / "VORAN_SYS" / "settings.txt", lines);
  }
};

// The first line holds the zone, employment and household counts with spaces around them. The
// employment line ends in a comma and has one name fewer than the household line.
const std::vector<std::string> kGoodLines = {
    "  12   3 4  ", "The current data year: 2000", "The employment categories:Basic,Retail,Service,",
    "The household categories:Low,Mid,High,Top"};

TEST(MappingSettings, ReadsCountsCodesAndYear) {
  SettingsFolder folder(kGoodLines);
  platform::RecordingMessages messages;
  MappingSettings settings;
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { LoadSettingsVars(folder.dir.Path(), &settings); }));
  EXPECT_EQ(settings.zones, 12);
  EXPECT_EQ(settings.employmentCategories, 3);
  EXPECT_EQ(settings.householdCategories, 4);
  // Each code list is the category names cut to the count, followed by a total code: TOT_EMP for
  // jobs and TOTAL_HHS for households.
  EXPECT_EQ(settings.employmentCodes, (std::vector<std::string>{"Basic", "Retail", "Service", "TOT_EMP"}));
  EXPECT_EQ(settings.householdCodes, (std::vector<std::string>{"Low", "Mid", "High", "Top", "TOTAL_HHS"}));
  EXPECT_EQ(settings.currentDataYear, 2000);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(MappingSettings, FaultsOfTheFileStopTheReadingWithTheirMessage) {
  // Each bad file must stop the read with exactly one message, whose full text is compared.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {"four counts", {"12 3 4 5", "The current data year: 2000"},
       "Error in Read Settings File: Too many items in first line of settings.txt."},
      {"no colon", {"12 3 4", "The current data year 2000"},
       "Error in Read Settings File: Error reading from settings.txt.  Read line: The current data year 2000."},
      {"two colons", {"12 3 4", "Run at: 10:30"},
       "Error in Read Settings File: Error reading from settings.txt.  Read line: Run at: 10:30."},
      {"keys after a blank line are not read", {"12 3 4", "The current data year: 2000", "  ",
                                                 "The employment categories:A,B,C"},
       "Error in Load Settings Vars: The employment categories line was not found in settings.txt."},
      {"no household line", {"12 3 4", "The employment categories:A,B,C"},
       "Error in Load Settings Vars: The household categories line was not found in settings.txt."},
  };
  // A fresh folder and recorder per case keep one case's message out of the next.
  for (const Case& c : cases) {
    SettingsFolder folder(c.lines);
    platform::RecordingMessages messages;
    MappingSettings settings;
    EXPECT_FALSE(platform::ShowingFailure(messages, [&] { LoadSettingsVars(folder.dir.Path(), &settings); })) << c.name;
    ASSERT_EQ(messages.shown.size(), 1u) << c.name;
    EXPECT_EQ(messages.shown[0].text, c.message) << c.name;
  }
  forecast::testing::TempDir empty;
  platform::RecordingMessages messages;
  MappingSettings settings;
  // With no settings.txt, only the start of the message and the does-not-exist part are checked,
  // since the folder path lies between them.
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { ReadSettingsFile(empty.Path(), &settings); }));
  EXPECT_EQ(messages.shown.at(0).text.rfind("Error in Read Settings File: ", 0), 0u);
  EXPECT_NE(messages.shown.at(0).text.find("settings.txt does not exist."), std::string::npos);
}

TEST(MappingSettings, CategoryLinesAreCutFilledAndKeptAsTheyStand) {
  // count cuts a longer list, pads a shorter one with empty names, and leaves spaces and
  // numeric-looking names as they are.
  struct Case {
    std::string line;
    int count;
    std::vector<std::string> items;
  } cases[] = {
      {"A,B,C,D", 2, {"A", "B"}},
      {"A,B", 4, {"A", "B", "", ""}},
      {"A, B,C", 3, {"A", " B", "C"}},  // blanks after commas stay
      {"Basic", 1, {"Basic"}},           // a region of one category: a list of one
      {"2000,extra", 1, {"2000"}},
  };
  for (const Case& c : cases) {
    platform::RecordingMessages messages;
    EXPECT_EQ(ParseCategoriesLine(c.line, c.count), c.items) << c.line;
  }
  platform::RecordingMessages messages;
  // An empty line is refused with a message rather than giving a list of empty names.
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { ParseCategoriesLine("", 3); }));
  EXPECT_EQ(messages.shown.at(0).text, "Error in Parse Categories Line: No line was passed in.");

  // One employment category: its code list is that name and the total.
  SettingsFolder folder({"5 1 1", "The current data year: 2000", "The employment categories:Jobs",
                         "The household categories:Homes,"});
  MappingSettings settings;
  LoadSettingsVars(folder.dir.Path(), &settings);
  EXPECT_EQ(settings.employmentCodes, (std::vector<std::string>{"Jobs", "TOT_EMP"}));
  EXPECT_EQ(settings.householdCodes, (std::vector<std::string>{"Homes", "TOTAL_HHS"}));
}

// At the base year (the last argument, 2000), a name is its code followed by the year, except
// Usable, which has no year. At any other year, a name is the table prefix, year, run and code
// joined by underscores. Usable falls under the HH prefix.
TEST(MappingSettings, FieldNamesFollowTheNamingRule) {
  struct Case {
    CategoryKind kind;
    const char* category;
    int year;
    const char* run;
    const char* name;
  } cases[] = {
      {CategoryKind::Households, "Total Households", 2010, "BL", "HH_2010_BL_TOTAL_HHS"},
      {CategoryKind::Households, "Total Households", 2000, "BL", "TOTAL_HHS2000"},
      {CategoryKind::LandUse, "Usable", 2000, "BL", "Usable"},
      {CategoryKind::LandUse, "Usable", 2005, "P", "HH_2005_P_Usable"},
      {CategoryKind::Employment, "Total Employment", 2005, "BL", "EMP_2005_BL_TOT_EMP"},
      {CategoryKind::Employment, "Retail", 2000, "BL", "Retail2000"},
      {CategoryKind::Employment, "Total Population", 2000, "BL", "TOTAL_POPN2000"},
      {CategoryKind::Households, "Total Area", 2015, "A1", "HH_2015_A1_TOTAL_AREA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFieldName(c.kind, c.category, c.year, c.run, 2000), c.name) << c.name;
  }
}

// Adding the same name twice to one zone fails. Reading an unknown name in a known zone gives 0,
// and reading from an unknown zone fails.
TEST(ZoneVariables, AddsOnceReadsZeroForUnknownNamesAndReportsUnknownZones) {
  ZoneVariables variables;
  variables.Add(3, "Usable", 10.5);
  EXPECT_EQ(forecast::testing::FailureText([&] { variables.Add(3, "Usable", 99); }),
            "Error in Add Variable To Container: Variable Usable already exists for zone 3.");
  EXPECT_EQ(variables.Get(3, "Usable"), 10.5);
  EXPECT_EQ(variables.Get(3, "usable"), 0.0);  // names are case-sensitive; never stored reads 0
  EXPECT_EQ(forecast::testing::FailureText([&] { variables.Get(4, "Usable"); }),
            "Error in Get Variable From Container: Error finding the ZoneVariables container.");
}

}  // namespace
}  // namespace forecast::mapping
