/*
 * Tests for reading forecast text files into the per-period tables of a run's result database.
 * SplitForecastLine turns one comma-separated line into a fixed number of optional values, read as
 * platform::LeadingNumber reads them; the employment load uses ten columns and the household load
 * twenty-two. Each LoaderTest first calls BuildResultDatabase to create empty tables. A loader
 * then reads each period's EMPFCST or DRMFCST file and fills the table for that period's year.
 * ShowingFailure records the message of a failing call and returns false, which lets the tests
 * check the message text.
 */
#include "platform/database.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "results/forecast_loaders.h"
#include "results/result_database_builder.h"
#include "results/result_files.h"
#include "results_fixture.h"

#include <gtest/gtest.h>

namespace forecast::results {
namespace {

using platform::Database;

TEST(SplitForecastLine, ReadsColumnsTheLenientWay) {
  const auto employment = SplitForecastLine("12, 3.5,0,0,0,0,0,0,0,3.5", 10);
  ASSERT_TRUE(employment);
  EXPECT_EQ(*(*employment)[0], 12);
  EXPECT_EQ(*(*employment)[1], 3.5);
  EXPECT_EQ(*(*employment)[8], 0);
  EXPECT_EQ(*(*employment)[9], 3.5);

  // Nine values: the last category has no comma after it.
  EXPECT_FALSE(SplitForecastLine("1,2,3,4,5,6,7,8,9", 10));
  // A line of blanks: the zone has no comma after it.
  EXPECT_FALSE(SplitForecastLine("   ", 10));

  // Twenty-one household values: the last one fills both remaining columns.
  std::string line = "1";
  // Builds "1,2,...,21": twenty-one values for twenty-two columns.
  for (int v = 2; v <= 21; ++v) line += "," + std::to_string(v);
  const auto households = SplitForecastLine(line, 22);
  ASSERT_TRUE(households);
  EXPECT_EQ(*(*households)[20], 21);
  EXPECT_EQ(*(*households)[21], 21);

  // A trailing comma leaves the last column unset.
  const auto trailing = SplitForecastLine("1,0,0,0,0,0,0,0,0,", 10);
  ASSERT_TRUE(trailing);
  // Nine values and a trailing comma still make a line; only the tenth column is empty.
  EXPECT_FALSE((*trailing)[9].has_value());
}

// However a column is written, it reads as the lenient number reader reads it.
TEST(SplitForecastLine, EveryColumnReadsAsTheLeadingNumber) {
  for (const std::string text : {"12.5", "  12.5  ", "-.5", "1.e5", "1e", "1e+", "1.5e-3", "+3", "inf", "nan", "1.5x",
                                 "1e400", "-1e400", "4.9e-324", "0x10", "1 2", ".", "-", "--1", "1-2", "1e5e3", "007",
                                 "\t4", "0.1000000000000000055511151231257827"}) {
    // Each text is tried as the last column, as a last column followed by more text, and as the
    // first column.
    const auto values = SplitForecastLine("1,0,0,0,0,0,0,0,0," + text, 10);
    ASSERT_TRUE(values && (*values)[9]) << text;
    EXPECT_EQ(*(*values)[9], platform::LeadingNumber(text)) << text;
    const auto beforeComma = SplitForecastLine("1,0,0,0,0,0,0,0,0," + text + ",7", 10);
    ASSERT_TRUE(beforeComma && (*beforeComma)[9]) << text;
    // The last column is read from its start to the end of the line, so the expected value is what
    // LeadingNumber makes of the text with ",7" still attached.
    EXPECT_EQ(*(*beforeComma)[9], platform::LeadingNumber(text + ",7")) << text;
    const auto first = SplitForecastLine(text + ",0,0,0,0,0,0,0,0,0", 10);
    ASSERT_TRUE(first && (*first)[0]) << text;
    EXPECT_EQ(*(*first)[0], platform::LeadingNumber(text)) << text;
  }
}

class LoaderTest : public ::testing::Test {
 protected:
  std::unique_ptr<Database> Results() {
    // Read-only handle on the baseline run's result database, used to check what a load stored.
    return Database::Open(ResultDatabasePath(demo.region.Path(), "BL"), Database::Mode::ReadOnly);
  }
  testing::ForecastedRegion demo{3};
  platform::RecordingMessages messages;
};

TEST_F(LoaderTest, EveryPeriodFillsItsTablesWithOneRowPerZone) {
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(demo.session); }));
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { LoadHouseholdForecast(demo.session); }));
  EXPECT_TRUE(messages.shown.empty());
  auto db = Results();
  // Periods 1 to 3 map to the years 2005, 2010 and 2015, and each table gets 12 rows, one per zone
  // of the demo region.
  for (const char* table : {"EMP_2005_BL", "EMP_2015_BL", "HH_2010_BL"}) EXPECT_EQ(db->ReadTable(table).rows.size(), 12u);
  const auto zone3 = db->Query("SELECT Zone, Retail, EMP6, TOT_EMP FROM EMP_2010_BL WHERE Zone = 3").rows.at(0);
  // The third line of period 2's file, which holds zone 3, split the same way the loader splits
  // it.
  const auto values = *SplitForecastLine(demo.EmploymentLines(2)[2], 10);
  EXPECT_EQ(zone3[0].ToInteger(), 3);
  EXPECT_DOUBLE_EQ(zone3[1].ToDouble(), *values[2]);
  // The fixture writes 0 for the sixth employment category, so EMP6 is 0.
  EXPECT_DOUBLE_EQ(zone3[2].ToDouble(), 0);
  EXPECT_DOUBLE_EQ(zone3[3].ToDouble(), *values[9]);
  const auto land = db->Query("SELECT Total_area, Vacant FROM HH_2015_BL WHERE Zone = 1").rows.at(0);
  const auto householdValues = *SplitForecastLine(demo.HouseholdLines(3)[0], 22);
  // Split column 14 fills TOTAL_AREA and column 21, the last of twenty-two, fills Vacant.
  EXPECT_DOUBLE_EQ(land[0].ToDouble(), *householdValues[14]);
  EXPECT_DOUBLE_EQ(land[1].ToDouble(), *householdValues[21]);
}

// The suite's message stays, and the real cause follows it.
TEST_F(LoaderTest, ALoadThatCannotWriteSaysWhyAfterTheSuitesMessage) {
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  auto holder = Database::Open(ResultDatabasePath(demo.region.Path(), "BL"));
  // A second connection holds an exclusive lock, so the loader's writes cannot go through.
  holder->Execute("BEGIN EXCLUSIVE");
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { LoadHouseholdForecast(demo.session); }));
  // The lock is released before the assertions, so a failing ASSERT cannot leave it held.
  holder->Execute("ROLLBACK");
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string& text = messages.shown[0].text;
  // rfind at position 0 is a starts-with check: the suite's message and a blank line come first,
  // then the cause.
  EXPECT_EQ(text.rfind(std::string(kLoadFailedMessage) + "\n\n", 0), 0u) << text;
  EXPECT_NE(text.find("in use by another program"), std::string::npos) << text;
}

TEST_F(LoaderTest, FiveHundredLinesLoadAndAFiveHundredAndFirstFails) {
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  std::vector<std::string> lines = demo.EmploymentLines(2);
  lines.resize(500, "");  // empty lines count towards the limit but give no rows
  demo.WriteForecastFiles(2, lines, demo.HouseholdLines(2));
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(demo.session); }));
  // 500 lines are within the limit, and the padding adds no rows beyond the 12 zones.
  EXPECT_EQ(Results()->ReadTable("EMP_2010_BL").rows.size(), 12u);

  // Rebuilding empties the tables before the second attempt.
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  lines.push_back("");
  demo.WriteForecastFiles(2, lines, demo.HouseholdLines(2));
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(demo.session); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, std::string(kLoadFailedMessage) + "\n\nThe forecast file " +
                                        demo.ForecastFile("EMPFCST", 2).string() + " has more than 500 lines.");
  EXPECT_EQ(messages.shown[0].title, "VORAN");
}

TEST_F(LoaderTest, AFailingLineLeavesItsPeriodTableEmpty) {
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  std::vector<std::string> lines = demo.EmploymentLines(2);
  // The eighth line becomes blanks, which SplitForecastLine refuses, unlike an empty line.
  lines[7] = "   ";
  demo.WriteForecastFiles(2, lines, demo.HouseholdLines(2));
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(demo.session); }));
  auto db = Results();
  EXPECT_EQ(db->ReadTable("EMP_2005_BL").rows.size(), 12u);
  // Period 1 was stored before the failure; the failing period keeps no rows at all.
  EXPECT_EQ(db->ReadTable("EMP_2010_BL").rows.size(), 0u);
}

TEST_F(LoaderTest, BadValuesFailTheLoad) {
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"zone above 32767", "40000,1,1,1,1,1,0,0,0,5"},
      {"too few values", "1,1,1,1,1,1,0,0"},
  };
  // Each case rebuilds, appends one bad line to period 1's employment file and expects the load to
  // fail. 40000 is above 32767, the largest value of the SMALLINT Zone column, and eight values
  // are too few for ten columns.
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
    std::vector<std::string> lines = demo.EmploymentLines(1);
    lines.push_back(c.line);
    demo.WriteForecastFiles(1, lines, demo.HouseholdLines(1));
    EXPECT_FALSE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(demo.session); })) << c.what;
  }
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
  // Without period 3's household file, the household load fails.
  std::filesystem::remove(demo.ForecastFile("DRMFCST", 3));
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { LoadHouseholdForecast(demo.session); }));
}

TEST_F(LoaderTest, AValueTooLargeForANumberFailsTheLoadNamingWhereItStands) {
  const struct {
    const char* what;
    std::string line;
    int column;
  } cases[] = {
      {"an overflowing count", "13,1e999,1,1,1,1,0,0,0,5", 2},
      {"an overflowing negative total", "13,1,1,1,1,1,0,0,0,-1e999", 10},
      {"an overflowing zone", "1e400,1,1,1,1,1,0,0,0,5", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case because exactly one message is expected.
    messages.shown.clear();
    ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
    std::vector<std::string> lines = demo.EmploymentLines(1);
    lines.push_back(c.line);
    demo.WriteForecastFiles(1, lines, demo.HouseholdLines(1));
    EXPECT_FALSE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(demo.session); }));
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& text = messages.shown[0].text;
    EXPECT_EQ(text.rfind(kLoadFailedMessage, 0), 0u) << text;
    EXPECT_NE(text.find(demo.ForecastFile("EMPFCST", 1).string()), std::string::npos) << text;
    // The bad line is the last one, so its 1-based line number equals the line count. Columns are
    // counted from 1 too, the zone being column 1.
    EXPECT_NE(text.find("line " + std::to_string(lines.size())), std::string::npos) << text;
    EXPECT_NE(text.find("column " + std::to_string(c.column)), std::string::npos) << text;
    // Nothing of the period is stored as if it were loaded.
    EXPECT_EQ(Results()->ReadTable("EMP_2005_BL").rows.size(), 0u);
  }
}

TEST(LoaderPeriods, ASeventhPeriodIsReadButNotStored) {
  testing::ForecastedRegion seven{7};
  platform::RecordingMessages messages;
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(seven.session, messages); }));
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(seven.session); }));
  auto db = Database::Open(ResultDatabasePath(seven.region.Path(), "BL"));
  // Seven periods run to 2035. The sixth period fills EMP_2030_BL, while EMP_2035_BL exists but
  // stays empty.
  EXPECT_EQ(db->ReadTable("EMP_2030_BL").rows.size(), 12u);
  EXPECT_EQ(db->ReadTable("EMP_2035_BL").rows.size(), 0u);
  std::filesystem::remove(seven.ForecastFile("EMPFCST", 7));
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(seven.session, messages); }));
  // The seventh file is still read: once it is removed, the load fails.
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(seven.session); }));
}

// A full disk is said before the suite's words about land use values; any
// other cause follows them.
TEST(LoadFailure, AFullDiskIsSaidFirst) {
  const std::string suite = std::string(kLoadFailedMessage) + "\n\n";
  const struct {
    std::exception_ptr cause;
    std::string starts;
  } cases[] = {
      {std::make_exception_ptr(platform::DatabaseError("database or disk is full.", platform::DatabaseFault::DiskFull)),
       "The disk is full. " + suite + "database or disk is full."},
      {std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::no_space_on_device), "EMP.TXT")),
       "The disk is full. " + suite + "EMP.TXT"},
      {std::make_exception_ptr(platform::DatabaseError("database is locked.", platform::DatabaseFault::InUse)),
       suite + "database is locked."},
      {std::make_exception_ptr(std::runtime_error("line 4, column 2")), suite + "line 4, column 2"},
  };
  // Each cause is rethrown so that FailedLoad receives it as a caught std::exception, whether it
  // is a database fault or a system_error carrying errc::no_space_on_device.
  for (const auto& c : cases) {
    try {
      std::rethrow_exception(c.cause);
    } catch (const std::exception& e) {
      // Only the start of the text is compared; the full text is printed when it differs.
      EXPECT_EQ(std::string(FailedLoad(e).what()).rfind(c.starts, 0), 0u) << FailedLoad(e).what();
    }
  }
}

}  // namespace
}  // namespace forecast::results
