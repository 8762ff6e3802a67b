/*
 * Tests start-up on a fresh demo region per fixture: what it loads into the session, and how
 * settings lines and database rows decide run periods and the current run. Most tests edit the
 * region's files or its input database before calling RunStartup. Each edit's handle goes out of
 * scope in an inner block before start-up opens the same files. Broken regions must fail with a
 * StartupFailure whose message names the problem, and must leave both databases byte for byte
 * unchanged. A read-only start-up must load the same session without writing.
 */
#include "session/startup.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace forecast {
namespace {

using platform::Database;
using platform::Value;

// Reads a whole file as raw bytes, so snapshots taken before and after start-up can be compared
// exactly.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class StartupTest : public ::testing::Test {
 protected:
  // Opens the input database afresh on each call; the handle lives only as long as the returned
  // pointer, so an assertion sees what is on disk at that moment.
  std::unique_ptr<Database> Input() { return Database::Open(region.File("\\VORAN_SYS\\BL_FORCST_IN.mdb")); }
  testing::DemoRegionFolder region;
  SessionState session;
};

TEST_F(StartupTest, LoadsTheDemoRegion) {
  ASSERT_NO_THROW(RunStartup(session, region.Path()));
  EXPECT_EQ(session.regionSettings.zoneCount, "12");
  EXPECT_EQ(session.runTypeCount, 1);
  EXPECT_EQ(session.currentRunIndex, 1);
  EXPECT_EQ(session.CurrentRunCode(), "BL");
  EXPECT_EQ(session.runTypePeriodCounts[1], 6);
  // ForecastYear takes a run index and a period. Period 1 is 2005 and period 6 is 2030, the same
  // for run 100 as for run 1. Period 7 lies past the six periods and gives 0.
  EXPECT_EQ(session.ForecastYear(1, 1), 2005);
  EXPECT_EQ(session.ForecastYear(100, 6), 2030);
  EXPECT_EQ(session.ForecastYear(1, 7), 0);
  EXPECT_EQ(session.regressionValues[1], "0.8743");
  EXPECT_EQ(session.empAtrmodParameters.Get("ATTEN_FACTOR"), "0.5");
  EXPECT_EQ(session.dramCardParameters.Get("BET4"), "0.125");
  EXPECT_EQ(session.empalCardParameters.Get("NDAT5"), "1");
  EXPECT_GT(session.baseEmploymentTotals.total, 0);
  // Developed land must equal the sum of land use values 1 to 4.
  EXPECT_FLOAT_EQ(session.baseLandUseTotals.developed,
                  session.baseLandUseTotals.values[1] + session.baseLandUseTotals.values[2] +
                      session.baseLandUseTotals.values[3] + session.baseLandUseTotals.values[4]);
  // Start-up copies the projections into a table named after the current run code, here BL.
  EXPECT_TRUE(Input()->TableExists("Projections_BL"));
}

TEST_F(StartupTest, TheBaselineTakesItsPeriodCountFromTheSettings) {
  auto lines = region.ReadLines("\\VORAN_SYS\\settings.txt");
  lines[16] = "The number of forecast time periods: 4";
  region.WriteLines("\\VORAN_SYS\\settings.txt", lines);
  ASSERT_NO_THROW(RunStartup(session, region.Path()));
  EXPECT_EQ(session.runTypePeriodCounts[1], 4);
  EXPECT_EQ(Input()->Query("SELECT run_type_num_fcst_yrs FROM runtype WHERE run_type = 'BL'").rows[0][0].ToInteger(), 4);
}

TEST_F(StartupTest, RunsTheTransferProcedureAndCopiesTheProjections) {
  {
    auto db = Input();
    // Spoils one projection value, so the value above 1000 afterwards shows the transfer procedure
    // recomputed it.
    db->Execute("UPDATE Projections SET F11 = '1' WHERE F1 = '2010'");
    db->Execute("DROP TABLE IF EXISTS Projections_BL");
    // A stale Projections_BL of the wrong shape must be replaced: the copy ends with 8 rows of 11
    // columns.
    db->Execute("CREATE TABLE Projections_BL (junk TEXT)");
  }
  ASSERT_NO_THROW(RunStartup(session, region.Path()));
  auto db = Input();
  const auto f11 = db->Query("SELECT F11 FROM Projections WHERE F1 = '2010'").rows[0][0].ToDouble();
  EXPECT_GT(f11, 1000);
  EXPECT_EQ(db->ReadTable("Projections_BL").rows.size(), 8u);
  EXPECT_EQ(db->ColumnNames("Projections_BL").size(), 11u);
}

TEST_F(StartupTest, ProjectionRowsSetThePeriodsOfEveryRun) {
  {
    auto db = Input();
    // Leaving no projection row past 2005 makes a single period.
    db->Execute("DELETE FROM Projections WHERE CAST(F1 AS INTEGER) > 2005");
  }
  ASSERT_NO_THROW(RunStartup(session, region.Path()));
  EXPECT_EQ(session.ForecastYear(1, 1), 2005);
  EXPECT_EQ(session.ForecastYear(50, 1), 2005);
  // Period 2 no longer exists, so it gives 0.
  EXPECT_EQ(session.ForecastYear(50, 2), 0);
  {
    auto db = Input();
    // Adds 2010 through 2050 every five years, nine rows. With 2005 that makes ten periods, so
    // period 10 of any run is 2050.
    for (int year = 2010; year <= 2050; year += 5) {
      db->Execute("INSERT INTO Projections (F1) VALUES (?)", {Value(std::to_string(year))});
    }
  }
  // A fresh SessionState, so nothing from the first start-up carries into the ten-period check.
  SessionState tenPeriods;
  ASSERT_NO_THROW(RunStartup(tenPeriods, region.Path()));
  EXPECT_EQ(tenPeriods.ForecastYear(7, 10), 2050);
}

TEST_F(StartupTest, TheLastCurrentRunWinsAndNoneLeavesZero) {
  {
    auto db = Input();
    // Two more rows marked current (last column 1) beside the baseline; start-up must settle on
    // run 3.
    db->Execute("INSERT INTO runtype VALUES (2, 'P1', 'Policy one', 6, 1)");
    db->Execute("INSERT INTO runtype VALUES (3, 'P2', 'Policy two', 6, 1)");
  }
  ASSERT_NO_THROW(RunStartup(session, region.Path()));
  EXPECT_EQ(session.currentRunIndex, 3);
  // With no row marked current, the index stays 0, which stands for no current run.
  Input()->Execute("UPDATE runtype SET yn_current_run = 0");
  SessionState none;
  ASSERT_NO_THROW(RunStartup(none, region.Path()));
  EXPECT_EQ(none.currentRunIndex, 0);
}

void SetSettingsLine(testing::DemoRegionFolder& r, size_t line, const std::string& text) {
  auto lines = r.ReadLines("\\VORAN_SYS\\settings.txt");
  lines[line - 1] = text;
  r.WriteLines("\\VORAN_SYS\\settings.txt", lines);
}

// Writes text right-aligned into a 10-character field, numbering lines and fields from 1; for
// example, field 3 covers characters 20 to 29. The line is first padded with spaces to at least
// field times 10 characters, so the replace stays inside it. The text must be at most 10
// characters.
void SetPrnField(testing::DemoRegionFolder& r, const char* file, size_t line, size_t field, const std::string& text) {
  auto lines = r.ReadLines(file);
  std::string& target = lines[line - 1];
  target.resize(std::max(target.size(), field * 10), ' ');
  target.replace((field - 1) * 10, 10, std::string(10 - text.size(), ' ') + text);
  r.WriteLines(file, lines);
}

// Adds run ID 2, not current, with the given code, so a code holding path characters can be
// checked.
void AddRun(testing::DemoRegionFolder& r, const std::string& code) {
  Database::Open(r.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"))
      ->Execute("INSERT INTO runtype VALUES (2, ?, 'odd', 6, 0)", {Value(code)});
}

// Each broken region stops start-up with one message naming what is wrong,
// and leaves both databases exactly as they were: the checks come before the
// first write, and the writes share one transaction with the loads.
TEST_F(StartupTest, ABrokenRegionGivesOneClearMessage) {
  // Each case names what it breaks and gives a function that breaks a fresh region. It also gives
  // text the failure message must contain.
  const struct {
    const char* what;
    std::function<void(testing::DemoRegionFolder&)> breakIt;
    const char* mentioned;
  } cases[] = {
      {"settings missing", [](auto& r) { std::filesystem::remove(r.File("\\VORAN_SYS\\settings.txt")); }, "settings.txt"},
      {"line 9 not numeric",
       [](auto& r) {
         auto lines = r.ReadLines("\\VORAN_SYS\\settings.txt");
         lines[8] = "The number of employment categories: many";
         r.WriteLines("\\VORAN_SYS\\settings.txt", lines);
       },
       "Line 9"},
      {"table missing",
       [](auto& r) { Database::Open(r.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"))->Execute("DROP TABLE CONV_MATRIX"); },
       "CONV_MATRIX"},
      {"parameter table missing",
       [](auto& r) { Database::Open(r.File("\\VORAN_SYS\\parmfiles.mdb"))->Execute("DROP TABLE parmsh7"); }, "parmsh7"},
      {"column missing",
       [](auto& r) {
         Database::Open(r.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"))->Execute("ALTER TABLE EMP_ATRMOD DROP COLUMN ATTEN_FACTOR");
       },
       "ATTEN_FACTOR"},
      {"gap in run IDs",
       [](auto& r) {
         // IDs 1 and 5 leave 2 missing, and the message must name that ID.
         Database::Open(r.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"))->Execute("INSERT INTO runtype VALUES (5, 'P1', '', 6, 0)");
       },
       "ID = 2"},
      {"print file missing", [](auto& r) { std::filesystem::remove(r.File("\\VORAN_SYS\\GIS_hh.prn")); }, "GIS_hh.prn"},
      {"print file too long",
       [](auto& r) { r.WriteLines("\\VORAN_SYS\\GIS_lu.prn", std::vector<std::string>(501, "         1")); }, "GIS_lu.prn"},
      {"database is junk",
       [](auto& r) {
         // Overwrites the database with text, so it no longer opens as one; the runtype edit below
         // skips this case.
         std::ofstream(r.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"), std::ios::trunc) << "garbage garbage garbage garbage";
       },
       "BL_FORCST_IN.mdb"},
      {"absurd zone count", [](auto& r) { SetSettingsLine(r, 3, "The Number of Zones: 5e7"); }, "The Number of Zones"},
      {"no zones", [](auto& r) { SetSettingsLine(r, 3, "The Number of Zones: 0"); }, "The Number of Zones"},
      {"500 zones", [](auto& r) { SetSettingsLine(r, 3, "The Number of Zones: 500"); }, "1 to 499"},
      {"zone count not a number", [](auto& r) { SetSettingsLine(r, 3, "The Number of Zones: twelve"); }, "twelve"},
      {"zone count disagrees with the print files",
       [](auto& r) { SetSettingsLine(r, 3, "The Number of Zones: 11"); }, "GIS_emp.prn has 12 zone lines"},
      {"print file one zone short",
       [](auto& r) {
         // Dropping the last of the 12 zone lines leaves 11.
         auto lines = r.ReadLines("\\VORAN_SYS\\GIS_lu.prn");
         lines.pop_back();
         r.WriteLines("\\VORAN_SYS\\GIS_lu.prn", lines);
       },
       "GIS_lu.prn has 11 zone lines"},
      {"zero periods", [](auto& r) { SetSettingsLine(r, 17, "The number of forecast time periods: 0"); },
       "forecast time periods"},
      {"eleven periods", [](auto& r) { SetSettingsLine(r, 17, "The number of forecast time periods: 11"); },
       "1 to 10"},
      {"print value beyond float range",
       [](auto& r) { SetPrnField(r, "\\VORAN_SYS\\GIS_hh.prn", 4, 3, "1e39"); }, "GIS_hh.prn, line 4, field 3"},
      {"print value overflowing a double",
       [](auto& r) { SetPrnField(r, "\\VORAN_SYS\\GIS_emp.prn", 2, 2, "9e999"); }, "GIS_emp.prn, line 2, field 2"},
      {"run code with a slash", [](auto& r) { AddRun(r, "a/b"); }, "ID = 2"},
      {"run code with a backslash", [](auto& r) { AddRun(r, "a\\b"); }, "ID = 2"},
      {"run code climbing", [](auto& r) { AddRun(r, ".."); }, "ID = 2"},
      {"transfer procedure missing",
       [](auto& r) {
         // Start-up reads the transfer procedure's SQL from stored_procedures, so an empty table
         // leaves nothing to run.
         Database::Open(r.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"))->Execute("DELETE FROM stored_procedures");
       },
       "\"transfer\""},
      {"transfer procedure reaching outside",
       [](auto& r) {
         // An ATTACH would create evil.db next to the region, which the loop checks for after each
         // case.
         Database::Open(r.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"))
             ->Execute("UPDATE stored_procedures SET sql = ?",
                       {Value("ATTACH DATABASE '" + r.File("\\evil.db").string() + "' AS e")});
       },
       "transfer"},
      // The model programs count on at least one category of each kind.
      {"zero employment categories", [](auto& r) { SetSettingsLine(r, 9, "Number of employment categories: 0"); },
       "The number of employment categories in VORAN_SYS/settings.txt (line 9) is 0; it must be a whole number "
       "from 1 to 8."},
      {"nine household categories", [](auto& r) { SetSettingsLine(r, 13, "Number of household categories: 9"); },
       "household categories in VORAN_SYS/settings.txt (line 13) is 9"},
      // Category names become fields of the result tables, made only after every period has run.
      {"employment category without a name",
       [](auto& r) { SetSettingsLine(r, 10, "The employment categories:Basic,Retail, ,Finance,Govern,"); },
       "employment category 3"},
      {"employment category named twice",
       [](auto& r) { SetSettingsLine(r, 10, "The employment categories:Basic,Retail,retail,Finance,Govern,"); },
       "\"retail\" in VORAN_SYS/settings.txt (line 10)"},
      {"household category named as another field",
       [](auto& r) { SetSettingsLine(r, 14, "The household categories:LowInc,Vacant,UpMid,HighInc,"); },
       "\"Vacant\" in VORAN_SYS/settings.txt (line 14)"},
      {"a row missing after the writes",
       [](auto& r) { Database::Open(r.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"))->Execute("DELETE FROM RES_ATRMOD"); },
       "RES_ATRMOD"},
  };
  // A new region per case, so one case's damage never meets another's.
  for (const auto& c : cases) {
    testing::DemoRegionFolder broken;
    c.breakIt(broken);
    // The baseline row disagrees with the settings, so a start-up that got as
    // far as writing would change it.
    if (std::string(c.what) != "database is junk") {
      Database::Open(broken.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"))
          ->Execute("UPDATE runtype SET run_type_num_fcst_yrs = 3 WHERE run_type = 'BL'");
    }
    // Snapshots are taken after the damage and the runtype edit, so they hold exactly what
    // start-up must leave alone.
    const std::string parmBefore = Bytes(broken.File("\\VORAN_SYS\\parmfiles.mdb"));
    const std::string inputBefore = Bytes(broken.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"));
    SessionState state;
    std::string error;
    try {
      RunStartup(state, broken.Path());
      // Reaching here means start-up accepted a broken region; any exception other than
      // StartupFailure escapes and fails the test.
      ADD_FAILURE() << c.what << " started";
    } catch (const StartupFailure& failure) {
      error = failure.what();
    }
    // When start-up did not throw, the error stays empty and this check fails as well.
    EXPECT_NE(error.find(c.mentioned), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(Bytes(broken.File("\\VORAN_SYS\\parmfiles.mdb")) == parmBefore) << c.what;
    EXPECT_TRUE(Bytes(broken.File("\\VORAN_SYS\\BL_FORCST_IN.mdb")) == inputBefore) << c.what;
    // The file appearing would mean the ATTACH in the transfer procedure had run.
    EXPECT_FALSE(std::filesystem::exists(broken.File("\\evil.db"))) << c.what;
  }
}

// Reading and reporting need no writes: the read-only start-up loads the same
// session and leaves the input database byte for byte as it was.
TEST_F(StartupTest, AReadOnlyStartUpWritesNothing) {
  {
    // A writing start-up would correct this row, recreate Projections_BL and run the transfer
    // procedure. The read-only one must succeed without any of them.
    auto db = Input();
    db->Execute("UPDATE runtype SET run_type_num_fcst_yrs = 3 WHERE run_type = 'BL'");
    db->Execute("DROP TABLE IF EXISTS Projections_BL");
    db->Execute("DELETE FROM stored_procedures");
  }
  const std::string before = Bytes(region.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"));
  ASSERT_NO_THROW(RunStartup(session, region.Path(), {.readOnly = true}));
  EXPECT_TRUE(Bytes(region.File("\\VORAN_SYS\\BL_FORCST_IN.mdb")) == before);
  // The count is 6, not the 3 left in the baseline row.
  EXPECT_EQ(session.runTypePeriodCounts[1], 6);
  EXPECT_EQ(session.ForecastYear(1, 6), 2030);
  EXPECT_GT(session.baseHouseholdTotals.total, 0);
}

}  // namespace
}  // namespace forecast
