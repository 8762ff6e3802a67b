/*
 * Tests the command-line commands for making and listing runs over a demo region, with no window.
 * Each test builds a request through NewRun, and Run clears the recorded messages and output
 * before calling MakeNewRunFromCommandLine, which these tests expect to return 0 on success and 2
 * on refusal. ProjectionsCsv builds a projections file from the master table, and the tests
 * corrupt it in targeted ways. Dump, Bytes and the file's write time together show that a refused
 * request leaves the input database untouched.
 */
#include "session/startup.h"
#include "platform/database.h"
#include "policy/new_run/projections_csv.h"
#include "policy/new_run/run_commands.h"
#include "policy/new_run/run_naming.h"
#include "policy/new_run/time_periods.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace forecast::policy {
namespace {

// Reads the file's raw bytes through its stream buffer, for exact comparison.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RunCommandsTest : public ::testing::Test {
 protected:
  std::filesystem::path InputDatabase() const { return region.File("VORAN_SYS\\BL_FORCST_IN.mdb"); }
  policy::RunRequest NewRun(const std::string& code, const std::string& description) const {
    policy::RunRequest line;
    line.appFolder = region.Path();
    line.runCode = code;
    line.description = description;
    return line;
  }
  // Clears earlier messages and output so Message() and out reflect only this call.
  int Run(const policy::RunRequest& line) {
    messages.shown.clear();
    out.str("");
    return MakeNewRunFromCommandLine(line, out, messages);
  }
  // Every table and row of the input database, as text.
  std::string Dump() const {
    // Opened read-only, so taking a snapshot cannot itself change the file being compared.
    auto db = platform::Database::Open(InputDatabase(), platform::Database::Mode::ReadOnly);
    std::string text;
    for (const std::string& table : db->TableNames()) {
      text += table + "\n";
      for (const auto& row : db->ReadTable(table).rows) {
        for (const auto& cell : row) text += cell.ToText() + "|";
        text += "\n";
      }
    }
    return text;
  }
  std::string Message() const { return messages.shown.empty() ? "" : messages.shown.back().text; }
  // The master projections as sqlite3 -csv -header prints them, with `periods` period rows.
  std::string ProjectionsCsv(int periods) const {
    auto db = platform::Database::Open(InputDatabase(), platform::Database::Mode::ReadOnly);
    const auto table = db->ReadTable("Projections");
    std::string csv = "F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11\r\n";
    // Keeps the two heading rows plus `periods` period rows; for 6 that is eight data lines after
    // the F1 to F11 heading, each ended by CR LF.
    for (size_t r = 0; r < table.rows.size() && r < static_cast<size_t>(periods + 2); ++r) {
      for (size_t c = 0; c < table.rows[r].size(); ++c) csv += (c ? "," : "") + table.rows[r][c].ToText();
      csv += "\r\n";
    }
    return csv;
  }
  // Always the same path, so each call overwrites the previous case's file.
  std::filesystem::path WriteCsv(const std::string& text) const {
    const auto file = region.Path() / "projections.csv";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  testing::DemoRegionFolder region;
  platform::RecordingMessages messages;
  std::ostringstream out;
};

TEST_F(RunCommandsTest, RefusedValuesGiveThePagesMessageAndChangeNothing) {
  // Start-up refreshes the baseline's projections and period count; after it, nothing may change.
  SessionState started;
  // Running start-up here writes its refresh before the snapshots are taken, and resetting the
  // session's database handle releases the file before the loop compares it.
  ASSERT_NO_THROW(RunStartup(started, region.Path()));
  started.inputDatabase.reset();
  const std::string good = ProjectionsCsv(6);
  std::string falling = good;
  // The last line whose year starts with 20 has its year replaced; in a master ending at 2030,
  // "\r\n2030" becomes "\r\n1999", so the years no longer rise.
  falling.replace(falling.rfind("\r\n20"), 6, "\r\n1999");
  // Years that end in the same two digits as another period's, or that are not the baseline's.
  std::string colliding = good;
  colliding.replace(colliding.rfind("\r\n2030"), 6, "\r\n2105");
  std::string yearly = good;
  // Replaces the first row that starts with 2010 by 2006, so the test expects the second period's
  // year to be refused.
  yearly.replace(yearly.find("\r\n2010"), 6, "\r\n2006");
  std::string distant = good;
  distant.replace(distant.rfind("\r\n2030"), 6, "\r\n9990");
  // The last period with its Total Employment alone scaled by 1.2, as a planner might.
  std::string scaledTotal = good;
  {
    // The file ends in CR LF, so searching back from size minus 3 finds the CR LF before the last
    // row, and +2 is that row's start. The last comma precedes its last cell; stod ignores the
    // trailing CR LF. A total of 1000 becomes 1200, truncated to a whole number.
    const size_t start = scaledTotal.rfind("\r\n", scaledTotal.size() - 3) + 2;
    const size_t comma = scaledTotal.rfind(',');
    const double total = std::stod(scaledTotal.substr(comma + 1));
    scaledTotal = scaledTotal.substr(0, comma + 1) + std::to_string(static_cast<long>(total * 1.2)) + "\r\n";
    // Confirms the row that was changed is the 2030 row the expected message names.
    ASSERT_EQ(scaledTotal.substr(start, 4), "2030");
  }
  const std::string fivePeriods = ProjectionsCsv(5);
  struct Case {
    std::string code, description, periods, csv, message;
  };
  for (const Case& c : {
           // An empty periods field means no periods were given, and an empty csv means no
           // projections file; each message is matched as a substring of the last one shown.
           Case{"bl", "d", "", "", kNameUsedMessage},
           Case{"A/", "d", "", "", std::string(kRefusedCharacterMessage) + ": \"/\""},
           Case{"ABC", "", "", "", kNoDescriptionMessage},
           Case{"ABC", "d", "0", "", kZeroPeriodsMessage},
           Case{"ABC", "d", "9", "", kMorePeriodsMessage},
           Case{"ABC", "d", "x", "", kNoPeriodsGivenMessage},
           Case{"ABC", "d", "", "Year,F2\r\n", "must name the columns F1 to F11"},
           // Fewer periods than the run is to have: --periods is suggested when it was not given.
           Case{"ABC", "d", "", ProjectionsCsv(4),
                "holds 4 forecast periods after its two heading rows; the run is to have 6. For a run of 4 periods "
                "give --periods 4."},
           Case{"ABC", "d", "5", ProjectionsCsv(4), "holds 4 forecast periods after its two heading rows; the run is "
                                                 "to have 5."},
           // More than the baseline's periods can never be a run's.
           Case{"ABC", "d", "3", good + "2040,1,1,1,1,1,1,1,1,1,1\r\n",
                "holds 7 forecast periods after its two heading rows; a run has at most 6, the baseline's periods."},
           Case{"ABC", "d", "", fivePeriods + "2030,1,1\r\n", "has 3 cells instead of 11"},
           Case{"ABC", "d", "", fivePeriods + "2030,many,1,1,1,1,1,1,1,1,1\r\n",
                "\"many\" at line 9, column F2, which is not a number"},
           // A number below zero is a number, refused as such.
           Case{"ABC", "d", "", fivePeriods + "2030,-5000,1,1,1,1,1,1,1,1,1\r\n",
                "holds -5000 at line 9, column F2, which is below zero. Enter a number of zero or more."},
           Case{"ABC", "d", "", fivePeriods + "2030,nan,1,1,1,1,1,1,1,1,1\r\n", "which is not a number"},
           Case{"ABC", "d", "", scaledTotal, "At line 9 (2030) of the projections file projections.csv the employment "
                                             "categories F3 to F"},
           Case{"ABC", "d", "", falling, "four-digit years that rise"},
           Case{"ABC", "d", "", colliding, "The year 2105 of forecast period 6"},
           Case{"ABC", "d", "", yearly, "The year 2006 of forecast period 2"},
           Case{"ABC", "d", "", distant, "The year 9990 of forecast period 6"},
       }) {
    // Database text, raw bytes and write time are captured before each case, so even a rewrite
    // that leaves the content the same is caught.
    const std::string before = Dump();
    const std::string bytes = Bytes(InputDatabase());
    const auto stamp = std::filesystem::last_write_time(InputDatabase());
    policy::RunRequest line = NewRun(c.code, c.description);
    line.periodsText = c.periods;
    if (!c.csv.empty()) line.projectionsFile = WriteCsv(c.csv);
    EXPECT_EQ(Run(line), 2) << c.message;
    EXPECT_NE(Message().find(c.message), std::string::npos) << Message();
    EXPECT_TRUE(Dump() == before) << c.message;
    // Not even the start-up's refresh is written.
    EXPECT_TRUE(Bytes(InputDatabase()) == bytes) << c.message;
    EXPECT_EQ(std::filesystem::last_write_time(InputDatabase()), stamp) << c.message;
  }
}

// A listing reads only: a refresh that cannot run (as on a read-only region) does not stop it.
TEST_F(RunCommandsTest, RunsListsWithoutRefreshingTheRegion) {
  // Every stored procedure's SQL becomes a recursive query with no bound, which never finishes in
  // SQLite, so listing passes only if it never runs them.
  platform::Database::Open(InputDatabase())
      ->Execute("UPDATE stored_procedures SET sql = 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                "SELECT count(*) FROM c'");
  const std::string bytes = Bytes(InputDatabase());
  policy::RunRequest line = NewRun("", "");
  EXPECT_EQ(ListRuns(line, out, messages), 0) << Message();
  // The baseline is listed with its six periods.
  EXPECT_NE(out.str().find("BL    6"), std::string::npos) << out.str();
  EXPECT_TRUE(Bytes(InputDatabase()) == bytes);
}

TEST_F(RunCommandsTest, ANewRunTakesItsPeriodsAndProjectionsFromTheCommandLine) {
  // The master's rows with a higher population in the first period.
  auto lines = ParseCsv(ProjectionsCsv(6));
  lines[3][1] = "999999";
  std::string csv;
  for (const auto& cells : lines) {
    for (size_t c = 0; c < cells.size(); ++c) csv += (c ? "," : "") + cells[c];
    // Uses LF alone, unlike the master's CR LF, so both line ends are exercised.
    csv += "\n";
  }
  policy::RunRequest line = NewRun("ABC", "Faster growth");
  line.periodsText = "4";
  line.projectionsFile = WriteCsv(csv);
  ASSERT_EQ(Run(line), 0) << Message();

  auto db = platform::Database::Open(InputDatabase(), platform::Database::Mode::ReadOnly);
  const auto runs = db->Query("SELECT run_type, run_type_num_fcst_yrs, yn_current_run FROM runtype ORDER BY ID");
  ASSERT_EQ(runs.rows.size(), 2u);
  EXPECT_EQ(runs.rows[1][0].ToText(), "ABC");
  EXPECT_EQ(runs.rows[1][1].ToInteger(), 4);
  EXPECT_TRUE(runs.rows[1][2].ToBool());
  const auto table = db->ReadTable("Projections_ABC");
  // Two heading rows plus the four periods asked for.
  ASSERT_EQ(table.rows.size(), 6u);
  for (size_t r = 0; r < table.rows.size(); ++r) {
    // lines[0] is the F1 to F11 heading, so table row r matches file line r + 1, including the
    // changed population cell.
    for (size_t c = 0; c < 11; ++c) EXPECT_EQ(table.rows[r][c].ToText(), lines[r + 1][c]) << r << ',' << c;
  }

  // A fresh start-up reads back the new run from the database, as a later command would.
  SessionState session;
  ASSERT_NO_THROW(RunStartup(session, region.Path()));
  const auto listed = RunListLines(session);
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[1], "BL    6                 none      Baseline forecast");
  // The new run is marked current; the baseline is not.
  EXPECT_EQ(listed[2], "ABC   4        yes      none      Faster growth");
  // Each run without results says why and how to mend it.
  EXPECT_EQ(listed[4], "ABC: Run ABC has not been forecast. Forecast it: forecast batch --project " +
                           region.Path().string() + " --run ABC");
}

TEST_F(RunCommandsTest, OddProjectionsFilesAreRefusedBeforeTheyAreRead) {
  SessionState started;
  ASSERT_NO_THROW(RunStartup(started, region.Path()));
  started.inputDatabase.reset();
  const auto folder = region.Path() / "a folder.csv";
  std::filesystem::create_directories(folder);
  // Sparse: 200 MB on paper, nothing on disk; refused by its size, never read.
  const auto huge = region.Path() / "huge.csv";
  // The real content is written first; resize_file then extends the file to 200 << 20 bytes, that
  // is 200 MiB, with unwritten space.
  std::ofstream(huge, std::ios::binary) << ProjectionsCsv(6);
  std::filesystem::resize_file(huge, 200u << 20);
  std::string heading = ProjectionsCsv(6);
  // Puts 3000 x characters at the start of the first data row, one cell far longer than a real
  // value.
  heading.insert(heading.find("\r\n") + 2, std::string(3000, 'x'));
  const std::string before = Dump();
  struct Case {
    std::filesystem::path file;
    std::string message;
  };
  // /dev/zero is a character device, so it must be refused as not being a regular file before
  // anything is read from it.
  for (const Case& c : {Case{folder, "is not a file but a folder"}, Case{"/dev/zero", "is not a file"},
                        Case{huge, "is larger"}, Case{WriteCsv(heading), "characters; a cell"}}) {
    policy::RunRequest line = NewRun("ABC", "Faster growth");
    line.projectionsFile = c.file;
    EXPECT_EQ(Run(line), 2) << c.file;
    EXPECT_NE(Message().find(c.message), std::string::npos) << Message();
    EXPECT_TRUE(Dump() == before) << c.file;
  }
}

TEST_F(RunCommandsTest, AProjectionsFileSavedByASpreadsheetIsRead) {
  // A byte-order mark, CR LF line ends and every field quoted.
  auto lines = ParseCsv(ProjectionsCsv(6));
  std::string csv = "\xEF\xBB\xBF";
  for (const auto& cells : lines) {
    // Quotes every field, as some spreadsheets do on saving, and the reader must strip the quotes.
    for (size_t c = 0; c < cells.size(); ++c) csv += (c ? ",\"" : "\"") + cells[c] + "\"";
    csv += "\r\n";
  }
  policy::RunRequest line = NewRun("ABC", "Faster growth");
  line.projectionsFile = WriteCsv(csv);
  ASSERT_EQ(Run(line), 0) << Message();
  auto db = platform::Database::Open(InputDatabase(), platform::Database::Mode::ReadOnly);
  const auto table = db->ReadTable("Projections_ABC");
  ASSERT_EQ(table.rows.size(), 8u);
  EXPECT_EQ(table.rows[2][0].ToText(), lines[3][0]);
}

TEST_F(RunCommandsTest, MessagesOnATerminalNameTheOptionNotAButton) {
  policy::RunRequest line = NewRun("ABC", "Faster growth");
  line.periodsText = "x";
  EXPECT_EQ(Run(line), 2);
  // From the command line, the periods message names the --periods option rather than a page's
  // BACK button.
  EXPECT_NE(Message().find("--periods"), std::string::npos) << Message();
  EXPECT_EQ(Message().find("BACK"), std::string::npos) << Message();
}

TEST_F(RunCommandsTest, ADescriptionOfBlanksOnlyIsRefused) {
  // A description of blanks only is refused with the same message as an empty one.
  EXPECT_EQ(Run(NewRun("ABC", "   ")), 2);
  EXPECT_EQ(Message(), kNoDescriptionMessage);
}

}  // namespace
}  // namespace forecast::policy
