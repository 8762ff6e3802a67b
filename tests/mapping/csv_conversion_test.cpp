/*
 * Tests how the forecast's space-separated print and residual files become comma-separated tables.
 * ConvertFileToCSV and ConvertResidualFileToCSV write base.csv beside the source file.
 * FileOutOfDate decides whether that table is older than its source, and ConvertVoranFilesToCSV
 * runs either conversion over a region's VORAN_SYS folder. ShowingFailure catches failures into a
 * RecordingMessages sink, whose shown list the tests read for each message's title and text.
 */
#include "mapping/csv_conversion.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace forecast::mapping {
namespace {

using std::chrono::seconds;

std::vector<std::string> Lines(const std::filesystem::path& file) { return *platform::ReadTextLines(file); }

std::string LineCount(const std::filesystem::path& file) {
  const auto lines = platform::ReadTextLines(file);
  // "none" tells an absent or unreadable file apart from an empty one, which gives "0".
  return lines ? std::to_string(lines->size()) : "none";
}

// Moves a file's modification time, so a test can date source and table relative to each other
// without waiting.
void SetTime(const std::filesystem::path& file, std::filesystem::file_time_type time) {
  std::filesystem::last_write_time(file, time);
}

// Only in the header do leading digits move behind the name (2000TOT_EMP becomes TOT_EMP2000,
// 12_ABC becomes ABC12_) and Industrial become Basic; the data line keeps those words as they are.
// Runs of spaces become one comma, spaces at the ends are dropped, and a blank line becomes empty.
// The name and extension are passed padded with spaces, so they must be trimmed too.
TEST(CsvConversion, HeaderNamesAreTidiedAndBlanksBecomeSingleCommas) {
  forecast::testing::TempDir dir;
  const std::string base = (dir.Path() / "GIS_EMP").string();
  platform::WriteTextLines(base + ".prn", {"Zone  2000TOT_EMP Industrial 12_ABC 2000_", "1   2000TOT_EMP    Industrial",
                                           "      ", "  2  30.5   7 "});
  platform::RecordingMessages messages;
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { ConvertFileToCSV(" " + base + " ", " prn ", ""); }));
  EXPECT_EQ(Lines(base + ".csv"), (std::vector<std::string>{"Zone,TOT_EMP2000,Basic,ABC12_,2000_",
                                                             "1,2000TOT_EMP,Industrial", "", "2,30.5,7"}));
  // Lines end with CR LF.
  std::string raw;
  {
    // Opened in binary mode so the carriage return is read as written; 256 bytes hold the whole
    // header line.
    std::FILE* f = std::fopen((base + ".csv").c_str(), "rb");
    char buffer[256];
    raw.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
    std::fclose(f);
  }
  EXPECT_EQ(raw.substr(0, raw.find('\n') + 1), "Zone,TOT_EMP2000,Basic,ABC12_,2000_\r\n");
  EXPECT_TRUE(messages.shown.empty());
}

// The supplied header replaces the file's own, and only the last column is multiplied by 100:
// 0.0882 gives 8.82, -0.5 gives -50 and 1E-3 gives 0.1.
TEST(CsvConversion, ResidualsAreScaledByAHundredUnderTheSuppliedHeader) {
  forecast::testing::TempDir dir;
  const std::string base = (dir.Path() / "emprese1").string();
  platform::WriteTextLines(base + ".txt", {"12 340 310 30 0.0882", "13  5 5 0 -0.5", "14 1 1 0 1E-3"});
  platform::RecordingMessages messages;
  ConvertResidualFileToCSV(base, "txt", "Zone,Observed,Estimated,Diff,Retail");
  EXPECT_EQ(Lines(base + ".csv"), (std::vector<std::string>{"Zone,Observed,Estimated,Diff,Retail", "12,340,310,30,8.82",
                                                             "13,5,5,0,-50", "14,1,1,0,0.1"}));
}

// The old table is dated ten seconds before its source, so it counts as out of date and is
// converted. The "n/a" on the second line makes the conversion fail. One error message with the
// function's prefix is expected, and the old table must be deleted, not kept with a date that
// could look current.
TEST(CsvConversion, AFailedConversionLeavesNoTableThatPassesForUpToDate) {
  forecast::testing::TempDir dir;
  const std::string base = (dir.Path() / "drmresh1").string();
  platform::WriteTextLines(base + ".csv", {"old"});
  platform::WriteTextLines(base + ".txt", {"1 2 3 4 0.5", "2 2 3 4 n/a"});
  SetTime(base + ".csv", std::filesystem::last_write_time(base + ".txt") - seconds(10));
  platform::RecordingMessages messages;
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { ConvertResidualFileToCSV(base, "txt", "Zone,Observed,Estimated,Diff,Low"); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Error");
  EXPECT_EQ(messages.shown[0].text.rfind("Convert Residual File To CSV: Error ", 0), 0u) << messages.shown[0].text;
  EXPECT_FALSE(std::filesystem::exists(base + ".csv"));
}

// Times are compared by whole seconds. A source at .900 and a table at .100 of the same second
// count as up to date, but a table one second older does not. Flooring the source time keeps both
// millisecond offsets inside one second.
TEST(CsvConversion, FreshnessAtOneSecond) {
  forecast::testing::TempDir dir;
  const std::string base = (dir.Path() / "GIS_LU").string();
  platform::WriteTextLines(base + ".prn", {"Zone Usable"});
  platform::RecordingMessages messages;
  EXPECT_EQ(FileOutOfDate(base, "prn"), CsvFreshness::OutOfDate);  // no csv yet
  platform::WriteTextLines(base + ".csv", {"x"});
  const auto second = std::chrono::floor<seconds>(std::filesystem::last_write_time(base + ".prn"));
  struct Case {
    const char* name;
    std::filesystem::file_time_type source, target;
    CsvFreshness status;
  } cases[] = {
      {"same second, target earlier within it", second + std::chrono::milliseconds(900),
       second + std::chrono::milliseconds(100), CsvFreshness::UpToDate},
      {"target newer", second, second + seconds(5), CsvFreshness::UpToDate},
      {"target a second older", second, second - seconds(1), CsvFreshness::OutOfDate},
  };
  for (const Case& c : cases) {
    SetTime(base + ".prn", c.source);
    SetTime(base + ".csv", c.target);
    EXPECT_EQ(FileOutOfDate(base, "prn"), c.status) << c.name;
  }
  EXPECT_TRUE(messages.shown.empty());
  // Up to date: the table is left alone.
  SetTime(base + ".csv", second + seconds(5));
  // The table is five seconds newer, so the conversion is skipped and the placeholder "x"
  // survives.
  ConvertFileToCSV(base, "prn", "");
  EXPECT_EQ(Lines(base + ".csv"), std::vector<std::string>{"x"});

  // A name of only spaces counts as no name and is reported through the sink.
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { FileOutOfDate("  ", "prn"); }));
  EXPECT_EQ(messages.shown.back().text, "Error in File Out Of Date: No filename specified.");
}

// GIS_emp.prn is converted, then the missing GIS_HH.prn stops the run with a single message naming
// that path. GIS_lu.prn is present but is not converted.
TEST(CsvConversion, TheGisModeStopsAtTheFirstMissingPrintFile) {
  forecast::testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "VORAN_SYS");
  platform::WriteTextLines(dir.Path() / "VORAN_SYS" / "GIS_emp.prn", {"Zone Total", "1 5"});
  platform::WriteTextLines(dir.Path() / "VORAN_SYS" / "GIS_lu.prn", {"Zone Usable", "1 5"});
  platform::RecordingMessages messages;
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { ConvertVoranFilesToCSV(dir.Path(), CsvConversion::GisPrintFiles); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "Error in File Out Of Date: " + (dir.Path() / "VORAN_SYS" / "GIS_HH.prn").string() + " does not exist.");
  EXPECT_EQ(LineCount(dir.Path() / "VORAN_SYS" / "GIS_emp.csv"), "2");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "VORAN_SYS" / "GIS_lu.csv"));
}

// Each residual table gets the header Zone,Observed,Estimated,Diff plus a category name from
// settings.txt. emprese2 takes the second employment category, Retail, and drmresh1 takes the
// household category, Homes.
TEST(CsvConversion, TheResidualModeConvertsEveryCategoryWithItsHeader) {
  forecast::testing::TempDir dir;
  const auto sys = dir.Path() / "VORAN_SYS";
  std::filesystem::create_directories(sys / "Calib");
  platform::WriteTextLines(sys / "settings.txt", {"2 2 1", "The current data year: 2000",
                                                  "The employment categories:Basic,Retail",
                                                  "The household categories:Homes"});
  for (const char* name : {"emprese1.txt", "emprese2.txt", "drmresh1.txt"}) {
    platform::WriteTextLines(sys / "Calib" / name, {"1 10 9 1 0.1", "2 10 11 -1 -0.1"});
  }
  ConvertVoranFilesToCSV(dir.Path(), CsvConversion::Residuals);
  EXPECT_EQ(Lines(sys / "Calib" / "emprese2.csv").at(0), "Zone,Observed,Estimated,Diff,Retail");
  EXPECT_EQ(Lines(sys / "Calib" / "drmresh1.csv"),
            (std::vector<std::string>{"Zone,Observed,Estimated,Diff,Homes", "1,10,9,1,10", "2,10,11,-1,-10"}));
}

}  // namespace
}  // namespace forecast::mapping
