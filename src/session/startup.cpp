/*
 * Loads a region at start-up: checks the settings and print files, opens the parameter and input
 * databases, and copies their parameters, run types and projection years into the session.
 * RunStartup drives the whole order, and the Load functions it calls read session fields it has
 * set earlier, such as regionSettings and inputDatabase. The writes to the input database happen
 * inside one transaction that also spans the loads. A failure anywhere drops both open databases
 * and is rethrown as a StartupFailure.
 */
#include "session/startup.h"

#include "inputs/database_tables.h"
#include "inputs/region_files.h"
#include "inputs/region_limits.h"
#include "platform/failure.h"
#include "platform/number_text.h"

#include <charconv>
#include <limits>
#include <stdexcept>

namespace forecast {

using platform::Database;
using platform::DatabaseError;
using platform::Transaction;
using platform::Value;

namespace {

const std::vector<std::string> kAtrmodColumns = {"ATRMOD_RUN",   "RES_4_DRAM",  "RES_SOURCE",  "MOD_PROCEDURE",
                                                 "ATTEN_FACTOR", "INPUT_FILE1", "INPUT_FILE2", "INPUT_FILE3",
                                                 "INPUT_FILE4",  "INPUT_FILE5", "INPUT_FILE6", "INPUT_FILE7",
                                                 "INPUT_FILE8"};
const std::vector<std::string> kEmpCardColumns = {"IFCON", "IFKFAC", "AKFAC", "IEX",   "NVARX1", "NVARX2", "NDAT1", "NDAT2",
                                                  "NDAT3", "NDAT4",  "NDAT5", "NDAT6", "NDAT7",  "NDAT8",  "RUN_TYPE"};
const std::vector<std::string> kResCardColumns = {"TRIP_GEN", "IFCON", "IFKK", "IFLAND", "KFAC_ATT", "IEQSLN",
                                                  "LUIT",     "ITRHH", "BET4", "ILAGV",  "IEXTV",    "RUN_TYPE"};

std::int16_t ToInt16(const Value& value, const std::string& what) {
  const auto number = value.AsNumber();
  // Refuses a missing number, a fraction and anything outside 16 bits: 2.5 and 40000 both throw,
  // while 12.0 becomes 12.
  if (!number || *number != static_cast<double>(static_cast<std::int64_t>(*number)) ||
      *number < std::numeric_limits<std::int16_t>::min() || *number > std::numeric_limits<std::int16_t>::max()) {
    throw StartupFailure(what + " must be a whole number, not \"" + value.ToText() + "\".");
  }
  return static_cast<std::int16_t>(*number);
}

void CopyRecord(Database& db, const char* table, const std::vector<std::string>& columns, TextRecord* record) {
  auto set = db.OpenRecordset(table);
  set->MoveFirst();
  // Only the row with ID 1 is read; the search starts from the first row.
  if (!set->FindFirst("ID", Value(1))) {
    throw StartupFailure("The table " + std::string(table) + " in " + db.File().filename().string() +
                         " has no row with ID = 1.");
  }
  // Each column is stored as its text, whatever its type in the table.
  for (const std::string& column : columns) record->Set(column, set->Text(column));
}

void OpenTables(Database& db, const std::vector<std::string>& tables) {
  // The recordsets are discarded: this step only opens each named table in turn.
  for (const std::string& table : tables) db.OpenRecordset(table);
}

// Projections rows after the two headings, at most ten periods.
std::vector<std::int16_t> ReadProjectionYears(Database& db, const std::string& table) {
  auto set = db.OpenRecordset(table);
  const int rows = set->RecordCount();
  // Two heading rows plus kMaxPeriods periods at most; a longer table throws before any row is
  // read.
  if (rows > kMaxPeriods + 2) {
    throw StartupFailure("The table " + table + " has " + std::to_string(rows) +
                         " rows; it may hold two heading rows and at most 10 forecast periods.");
  }
  std::vector<std::int16_t> years;
  set->MoveFirst();
  // Skips the two heading rows; period p is table row p + 2, as the error text numbers it.
  set->Move(2);
  for (int p = 1; p <= rows - 2; ++p) {
    years.push_back(ToInt16(set->Field("F1"), "The year in row " + std::to_string(p + 2) + " of table " + table));
    set->MoveNext();
  }
  return years;
}

}  // namespace

void LoadAtrmodParameters(Database& db, const char* table, TextRecord* record) {
  CopyRecord(db, table, kAtrmodColumns, record);
}

void LoadCardParameters(Database& db, const char* table, TextRecord* record) {
  // Any table other than VORAN-EMP_CARD is read with the RES card columns.
  CopyRecord(db, table, std::string(table) == "VORAN-EMP_CARD" ? kEmpCardColumns : kResCardColumns, record);
}

void LoadRunTypes(SessionState& session, bool updateBaseline) {
  Database& db = *session.inputDatabase;
  auto set = db.OpenRecordset("runtype");
  set->MoveFirst();
  set->MoveLast();
  const int count = set->RecordCount();
  // More runs than the session has slots refuses the whole table.
  if (count > kMaxRuns) {
    throw StartupFailure("The table runtype has " + std::to_string(count) + " rows; at most 100 runs are possible.");
  }
  session.runTypeCount = count;
  // Stays 0 when no row is marked current; when several rows are marked, the last ID wins.
  session.currentRunIndex = 0;
  // Holds the baseline row's period-count edit, which is committed only after every row has
  // loaded.
  Transaction transaction(db);
  for (int i = 1; i <= count; ++i) {
    set->MoveFirst();
    // IDs must be exactly 1 to count: with three rows whose IDs are 1, 2 and 5, loading fails when
    // ID 3 is not found.
    if (!set->FindFirst("ID", Value(i))) {
      throw StartupFailure("The table runtype has no row with ID = " + std::to_string(i) +
                           "; its IDs must run from 1 to its row count.");
    }
    const size_t slot = static_cast<size_t>(i);
    session.runTypeCodes[slot] = set->Text("run_type");
    session.runTypeDescriptions[slot] = set->Text("run_type_desc");
    // The BL row takes its period count from settings.txt rather than from the table, whether or
    // not the table is updated; a count that does not parse as a number is kept as text and then
    // refused by ToInt16.
    if (set->Text("run_type") == "BL") {
      const std::string periods = session.regionSettings.forecastPeriodCount;
      const auto number = platform::ParseNumber(periods);
      const Value value = number ? Value(*number) : Value(periods);
      if (updateBaseline) {
        set->Edit();
        set->SetField("run_type_num_fcst_yrs", value);
        set->Update();
      }
      session.runTypePeriodCounts[slot] = ToInt16(value, "The number of forecast time periods in settings.txt");
    } else {
      session.runTypePeriodCounts[slot] =
          ToInt16(set->Field("run_type_num_fcst_yrs"), "The period count of run " + session.runTypeCodes[slot]);
    }
    session.runTypeIsCurrent[slot] = set->Field("yn_current_run").ToBool();
    if (session.runTypeIsCurrent[slot]) session.currentRunIndex = i;
  }
  transaction.Commit();
}

void LoadForecastYears(SessionState& session) {
  const std::vector<std::int16_t> years = ReadProjectionYears(*session.inputDatabase, "Projections");
  // Every run slot starts with the same Projections years in slots 1..n, with zeros after them.
  for (int r = 1; r <= kMaxRuns; ++r) {
    auto& row = session.forecastYears[static_cast<size_t>(r)];
    row.fill(0);
    for (size_t p = 0; p < years.size(); ++p) row[p + 1] = years[p];
  }
  // A region only ever read (never started for writing) has no copy yet; it
  // would be a copy of Projections anyway.
  if (!session.inputDatabase->TableExists("Projections_BL")) return;
  // Slot 1 is then overwritten with Projections_BL, but only for as many periods as that table
  // holds; any later entries keep the Projections years.
  const std::vector<std::int16_t> baseline = ReadProjectionYears(*session.inputDatabase, "Projections_BL");
  auto& first = session.forecastYears[1];
  for (size_t p = 0; p < baseline.size(); ++p) first[p + 1] = baseline[p];
}

namespace {

// A run code becomes part of file and table names; one that could climb or
// cross folders is refused before any of those names is built.
void CheckRunCodes(Database& db) {
  // Reads the whole table; a missing ID column only becomes "?" in the message, while a missing
  // run_type column stops start-up.
  const platform::QueryResult rows = db.ReadTable("runtype");
  const int id = rows.ColumnIndex("ID");
  const int code = rows.ColumnIndex("run_type");
  if (code < 0) throw StartupFailure("The column run_type is missing from table runtype.");
  for (const platform::Row& row : rows.rows) {
    const std::string text = row[static_cast<size_t>(code)].ToText();
    // A slash, backslash or double dot anywhere is refused, so "A..B" fails as well as "../A".
    if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos ||
        text.find("..") != std::string::npos) {
      throw StartupFailure("The run code \"" + text + "\" in the row with ID = " +
                           (id >= 0 ? row[static_cast<size_t>(id)].ToText() : std::string("?")) +
                           " of table runtype holds /, \\ or ..; a run code must not name a folder.");
    }
  }
}

// Reads a print file, refuses values and zone counts that do not fit, and
// hands back its lines.
std::vector<std::string> CheckedPrnLines(const std::filesystem::path& appFolder, std::string_view name, int zones) {
  std::vector<std::string> lines = inputs::ReadPrnLines(appFolder, name);
  inputs::CheckPrnFile(name, lines, zones);
  return lines;
}

}  // namespace

void RunStartup(SessionState& session, const std::filesystem::path& appFolder, StartupOptions options) {
  try {
    // Set even when start-up later fails; only the databases are dropped.
    session.appFolder = appFolder;
    session.regressionValues = inputs::LoadRegressionReport(appFolder);

    const std::filesystem::path inputFile = inputs::RegionFile(appFolder, inputs::kInputDatabaseFile);
    const std::filesystem::path parmFile = inputs::RegionFile(appFolder, inputs::kParmDatabaseFile);

    // Everything that can stop start-up is checked before anything is written.
    const inputs::RegionSettings settings = inputs::LoadSettings(appFolder);
    // All of these checks throw on bad input before either database is opened.
    const int zones = inputs::CheckedZoneCount(settings);
    inputs::CheckForecastPeriodCount(settings);
    inputs::CheckCategoryCounts(settings);
    inputs::CheckCategoryNames(settings);
    const std::vector<std::string> employmentLines = CheckedPrnLines(appFolder, inputs::kEmploymentPrnFile, zones);
    const std::vector<std::string> householdLines = CheckedPrnLines(appFolder, inputs::kHouseholdPrnFile, zones);
    const std::vector<std::string> landUseLines = CheckedPrnLines(appFolder, inputs::kLandUsePrnFile, zones);

    // The parameter database is always opened read-only, whatever options.readOnly says.
    session.parmDatabase = Database::Open(parmFile, Database::Mode::ReadOnly);
    OpenTables(*session.parmDatabase, inputs::ParameterTableNames());

    session.inputDatabase = Database::Open(inputFile, options.readOnly ? Database::Mode::ReadOnly : Database::Mode::ReadWrite);
    Database& input = *session.inputDatabase;
    OpenTables(input, inputs::InputTableNames());
    CheckRunCodes(input);
    // Only a writing start-up needs transfer, since only a writing start-up runs it.
    if (!options.readOnly && !input.HasStoredProcedure("transfer")) {
      throw StartupFailure("The procedure \"transfer\" is missing from VORAN_SYS\\" +
                           std::string(inputs::kInputDatabaseFile) + ".");
    }
    // Stored only once every check has passed; LoadRunTypes reads the forecast period count from
    // it.
    session.regionSettings = settings;

    // The start-up writes (the database's own refresh, the baseline's copy of
    // the projections and its period count) stand or fall together with the
    // loads that follow them.
    Transaction transaction(input);
    if (!options.readOnly) {
      input.RunStoredProcedure("transfer");
      // Projections_BL is copied fresh here, so LoadForecastYears then reads the current
      // Projections as the baseline years; a read-only start-up uses whatever copy already exists.
      input.CopyTable("Projections", "Projections_BL");
    }
    LoadAtrmodParameters(input, "RES_ATRMOD", &session.resAtrmodParameters);
    LoadAtrmodParameters(input, "EMP_ATRMOD", &session.empAtrmodParameters);
    LoadCardParameters(input, "VORAN-EMP_CARD", &session.empalCardParameters);
    LoadCardParameters(input, "VORAN-RES_CARD", &session.dramCardParameters);
    // updateBaseline follows readOnly, so a read-only start-up never edits runtype.
    LoadRunTypes(session, !options.readOnly);
    LoadForecastYears(session);

    // The print lines were already checked against the zone count; here they are only parsed by
    // the category counts from settings and summed.
    session.baseEmploymentTotals =
        inputs::SumEmployment(inputs::ParseEmploymentPrn(employmentLines, session.regionSettings.empCategoryCount));
    session.baseHouseholdTotals =
        inputs::SumHouseholds(inputs::ParseHouseholdPrn(householdLines, session.regionSettings.hhCategoryCount));
    session.baseLandUseTotals = inputs::SumLandUse(inputs::ParseLandUsePrn(landUseLines));
    // With holdWrites the transaction stays open for the caller to finish; otherwise every
    // start-up write is committed at once.
    if (options.holdWrites) {
      transaction.LeaveOpen();
    } else {
      transaction.Commit();
    }
  } catch (const std::exception& e) {
    // Nothing half-loaded stays open.
    session.inputDatabase.reset();
    session.parmDatabase.reset();
    throw StartupFailure(e.what());
  }
}

}  // namespace forecast
