/*
 * Tests for BuildResultDatabase, which creates an empty EMP table and an empty HH table for each
 * period of the baseline run, with column names taken from the category lines in
 * VORAN_SYS\settings.txt. The loaders must later match those names, so a build that keeps odd
 * names only shows up as a failed load. The tests use a three-period demo region, a read-only
 * handle for inspection, and RecordingMessages to see what the build reported.
 */
#include "platform/checksum.h"
#include "platform/database.h"
#include "results/forecast_loaders.h"
#include "results/result_database_builder.h"
#include "results/result_files.h"
#include "results_fixture.h"
#include "platform/text_file.h"
#include "support/access_header.h"

#include <gtest/gtest.h>

namespace forecast::results {
namespace {

using platform::Database;

class BuilderTest : public ::testing::Test {
 protected:
  std::unique_ptr<Database> Results() {
    return Database::Open(ResultDatabasePath(demo.region.Path(), "BL"), Database::Mode::ReadOnly);
  }
  void SetCategoryLine(int index, const std::string& line) {
    // Lines are indexed from 0, so index 9 is the tenth line of the settings file.
    auto lines = demo.region.ReadLines("\\VORAN_SYS\\settings.txt");
    lines[static_cast<size_t>(index)] = line;
    demo.region.WriteLines("\\VORAN_SYS\\settings.txt", lines);
  }
  testing::ForecastedRegion demo{3};
  platform::RecordingMessages messages;
};

TEST_F(BuilderTest, MakesOneEmploymentAndOneHouseholdTablePerPeriodWithTheCategoryNames) {
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  EXPECT_TRUE(messages.shown.empty());
  auto db = Results();
  // Tables come in period order, EMP before HH, one pair per year.
  EXPECT_EQ(db->TableNames(), (std::vector<std::string>{"EMP_2005_BL", "HH_2005_BL", "EMP_2010_BL", "HH_2010_BL",
                                                        "EMP_2015_BL", "HH_2015_BL"}));
  EXPECT_EQ(db->ColumnNames("EMP_2010_BL"),
            (std::vector<std::string>{"Zone", "Basic", "Retail", "Service", "Finance", "Govern", "EMP6", "EMP7", "EMP8",
                                      "TOT_EMP"}));
  // The lowercase name still finds the table, so table lookup ignores case.
  EXPECT_EQ(db->ColumnNames("hh_2010_bl"),
            (std::vector<std::string>{"Zone", "LowInc", "LowMid", "UpMid", "HighInc", "HH5", "HH6", "HH7", "HH8",
                                      "Total_HHs", "Total_Popn", "TEPR", "GPQRS", "AHU", "TOTAL_AREA", "Unusable", "Basic",
                                      "Commercial", "Residential", "Usable", "Streets", "Vacant"}));
  // Every field is Required.
  const auto info = db->Query("SELECT type, \"notnull\" FROM pragma_table_info('EMP_2010_BL')");
  // Zone is SMALLINT; the loop below checks that every other column is DOUBLE.
  EXPECT_EQ(info.rows[0][0].ToText(), "SMALLINT");
  for (const auto& row : info.rows) EXPECT_EQ(row[1].ToInteger(), 1);
  for (size_t i = 1; i < info.rows.size(); ++i) EXPECT_EQ(info.rows[i][0].ToText(), "DOUBLE");
}

TEST_F(BuilderTest, ARebuildStartsFromAnEmptyDatabase) {
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(demo.session); }));
  // The second build discards the rows the load stored.
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  EXPECT_EQ(Results()->ReadTable("EMP_2005_BL").rows.size(), 0u);
}

// A result database left by the Windows suite is not replaced by an empty one.
TEST_F(BuilderTest, AnAccessResultDatabaseIsNotReplaced) {
  const auto file = ResultDatabasePath(demo.region.Path(), "BL");
  // An Access file header makes the file look like one left by the Windows suite.
  testing::WriteAccessHeader(file);
  const auto before = platform::FileChecksum(file);
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("forecast import-access"), std::string::npos) << messages.shown[0].text;
  // The checksum is unchanged: the build failed without touching the file.
  EXPECT_EQ(platform::FileChecksum(file), before);
}

TEST_F(BuilderTest, YearsOffTheFiveYearGridGetTablesEveryFifthYear) {
  // Periods 2 and 3 get years off the five-year grid, yet the table names still read 2010 and
  // 2015, not the session's years.
  demo.session.forecastYears[1][2] = 2012;
  demo.session.forecastYears[1][3] = 2017;
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  EXPECT_EQ(Results()->TableNames(), (std::vector<std::string>{"EMP_2005_BL", "HH_2005_BL", "EMP_2010_BL", "HH_2010_BL",
                                                               "EMP_2015_BL", "HH_2015_BL"}));
}

// Category lines the loaders cannot match make the load fail later, never the build silently.
TEST_F(BuilderTest, BadCategoryLinesAreReportedAndFailTheLoad) {
  const struct {
    const char* what;
    int lineIndex;
    const char* line;
    const char* message;
  } cases[] = {
      {"fewer names than the count", 9, "The employment categories:Basic,Retail,", "3125"},
      {"blanks after the commas", 9, "The employment categories:Basic, Retail, Service, Finance, Govern,", ""},
      {"no category line", 9, "Something else: x", "No line was passed to ParseCategoriesLine"},
  };
  // Each case gets its own one-period region, so an edited settings file never carries over into
  // the next case.
  for (const auto& c : cases) {
    testing::ForecastedRegion fresh{1};
    auto lines = fresh.region.ReadLines("\\VORAN_SYS\\settings.txt");
    lines[static_cast<size_t>(c.lineIndex)] = c.line;
    fresh.region.WriteLines("\\VORAN_SYS\\settings.txt", lines);
    platform::RecordingMessages seen;
    // The build completes even when it reports a category problem; only the load fails.
    ASSERT_TRUE(platform::ShowingFailure(seen, [&] { BuildResultDatabase(fresh.session, seen); })) << c.what;
    if (std::string(c.message).empty()) {
      // Nothing is said while building: the names keep their blanks, which the load then cannot match.
      EXPECT_TRUE(seen.shown.empty()) << c.what;
      auto db = Database::Open(ResultDatabasePath(fresh.region.Path(), "BL"), Database::Mode::ReadOnly);
      // The leading blank stays in the column name, so "Retail" does not exist.
      EXPECT_TRUE(db->ColumnExists("EMP_2005_BL", " Retail")) << c.what;
      EXPECT_FALSE(db->ColumnExists("EMP_2005_BL", "Retail")) << c.what;
    } else {
      bool found = false;
      // Any shown message may carry the text, since the build can show more than one.
      for (const auto& m : seen.shown) found = found || m.text.find(c.message) != std::string::npos;
      EXPECT_TRUE(found) << c.what;
    }
    EXPECT_FALSE(platform::ShowingFailure(seen, [&] { LoadEmploymentForecast(fresh.session); })) << c.what;
    // The load failure is the last message, and it starts with the suite's text.
    EXPECT_EQ(seen.shown.back().text.rfind(std::string(kLoadFailedMessage) + "\n\n", 0), 0u) << c.what;
  }
}

TEST_F(BuilderTest, AnExistingTableIsReportedAndKept) {
  auto db = Database::Open(demo.region.Path() / "x.mdb", Database::Mode::Create);
  CreateResultTable(*db, demo.region.Path(), "EMP_2005_BL", "EMP", messages);
  // The second create finds the table and reports it without throwing, so exactly one message
  // appears.
  CreateResultTable(*db, demo.region.Path(), "EMP_2005_BL", "EMP", messages);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "EMP_2005_BL already exists in " + (demo.region.Path() / "x.mdb").string());
}

TEST(ParseCategoriesLine, KeepsNamesAsWrittenAndResizesToTheCount) {
  platform::RecordingMessages messages;
  // Text after the colon is split on commas with blanks kept. The trailing comma gives an empty
  // fourth name, and a count of 4 keeps it.
  EXPECT_EQ(ParseCategoriesLine("The household categories:A, B,C,", 4, messages),
            (std::vector<std::string>{"A", " B", "C", ""}));
  // Five names are cut to a count of 2; neither call shows a message.
  EXPECT_EQ(ParseCategoriesLine("The household categories:A,B,C,D,E", 2, messages), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace forecast::results
