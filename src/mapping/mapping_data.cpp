/*
 * Reads the region's forecast runs and their zone values from the forecast databases and the GIS
 * CSV files. LoadPoliciesFromDB builds the run list from the runtype table and the Projections
 * years, keeping only runs whose EMP and HH tables are complete. ReadDBs then fills a fresh
 * ZoneVariables with the base-year values from the three CSV files and with each run's forecast
 * years from its result database. Every value is stored under GetFieldName's name, which readers
 * use to look it up. Failures leave through Unexpected with a label naming the step.
 */
#include "mapping/mapping_data.h"

#include "mapping/mapping_errors.h"
#include "platform/app_path.h"
#include "platform/csv.h"
#include "platform/database.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <cmath>

namespace forecast::mapping {

using platform::Database;
using platform::QueryResult;

namespace {

// Residential, commercial, basic, streets and vacant land.
constexpr size_t kUsableLandValues = 5;

// Accepts only whole numbers within -32768..32767: "12" and "12.0" give 12, while "12.5" and
// "40000" throw.
int ZoneNumber(const std::string& text) {
  const std::optional<double> value = platform::ParseNumber(text);
  if (!value || std::floor(*value) != *value || *value < -32768 || *value > 32767) {
    throw Failure("Type mismatch: zone " + text);
  }
  return static_cast<int>(*value);
}

double Number(const platform::Value& value, const std::string& what) {
  // A null, non-numeric or non-finite cell throws; what names the table and column for the
  // message.
  const std::optional<double> number = value.IsNull() ? std::nullopt : value.AsNumber();
  if (!number || !std::isfinite(*number)) throw Failure("Invalid use of Null: " + what);
  return *number;
}

int Column(const QueryResult& table, const std::string& name, const std::string& tableName) {
  const int index = table.ColumnIndex(name);
  if (index < 0) throw Failure("Item not found in this collection: " + name + " in " + tableName);
  return index;
}

// Whether the table exists and holds exactly one row per zone.
bool CheckDBTable(const Database& db, const std::string& table, int zones) {
  if (!db.TableExists(table)) return false;
  // A table with extra or missing rows fails the exact count, which marks the run incomplete.
  const QueryResult count = db.Query("SELECT COUNT(*) FROM " + Database::QuoteIdentifier(table));
  return !count.rows.empty() && count.rows[0][0].ToInteger() == zones;
}

std::vector<int> ProjectionYears(const std::filesystem::path& appFolder) {
  const auto db = Database::Open(platform::ResolveAppPath(appFolder, "\\VORAN_SYS\\BL_FORCST_IN.mdb"),
                                 Database::Mode::ReadOnly);
  const QueryResult table = db->ReadTable("Projections");
  const int f1 = Column(table, "F1", "Projections");
  std::vector<int> years;
  // Rows 1 and 2 are headings; each further row is one forecast period.
  for (size_t row = 2; row < table.rows.size(); ++row) {
    years.push_back(static_cast<int>(Number(table.rows[row][static_cast<size_t>(f1)], "Projections.F1")));
  }
  return years;
}

// The result table of one year: EMP holds the employment categories, HH the
// household categories and the usable land.
void ReadTable(const Database& db, CategoryKind kind, int year, const MappingRun& run,
               const MappingSettings& settings, ZoneVariables* variables) {
  const bool employment = kind == CategoryKind::Employment;
  // Example: kind Employment, year 2030 and run BL give "EMP_2030_BL".
  const std::string name = (employment ? "EMP_" : "HH_") + std::to_string(year) + "_" + run.code;
  const QueryResult table = db.ReadTable(name);
  const std::vector<std::string>& codes = employment ? settings.employmentCodes : settings.householdCodes;
  struct Item {
    int column;
    std::string variable;
  };
  std::vector<Item> items;
  const auto add = [&](CategoryKind itemKind, const std::string& code) {
    // Each column is resolved before any row is read, so a missing code column throws at once. The
    // HH table also carries Usable.
    items.push_back({Column(table, code, name), GetFieldName(itemKind, code, year, run.code, settings.currentDataYear)});
  };
  for (const std::string& code : codes) add(kind, code);
  if (!employment) add(CategoryKind::LandUse, "Usable");
  const int zoneColumn = Column(table, "zone", name);
  for (const platform::Row& row : table.rows) {
    // The zone cell is read as text so that ZoneNumber checks it like the CSV zones.
    const int zone = ZoneNumber(row[static_cast<size_t>(zoneColumn)].ToText());
    for (const Item& item : items) {
      const double value = Number(row[static_cast<size_t>(item.column)], name + "." + table.columns[static_cast<size_t>(item.column)]);
      variables->Add(zone, item.variable, value);
    }
  }
}

}  // namespace

std::filesystem::path ResultDatabasePath(const std::filesystem::path& appFolder, const std::string& runCode) {
  return platform::ResolveAppPath(appFolder, "\\VORAN_SYS\\" + runCode + "_FORCST_OUT.mdb");
}

void LoadPoliciesFromDB(const std::filesystem::path& appFolder, const MappingSettings& settings,
                        std::vector<MappingRun>* runs, const ResultsCurrentTest& resultsCurrent,
                        std::vector<LeftOutRun>* leftOut) {
  // Both lists are cleared first so a later failure cannot leave entries from an earlier call.
  runs->clear();
  if (leftOut) leftOut->clear();
  try {
    const std::vector<int> projectionYears = ProjectionYears(appFolder);
    const auto input = Database::Open(platform::ResolveAppPath(appFolder, "\\VORAN_SYS\\BL_FORCST_IN.mdb"),
                                      Database::Mode::ReadOnly);
    const QueryResult runtype = input->ReadTable("runtype");
    const int codeColumn = Column(runtype, "run_type", "runtype");
    const int descriptionColumn = Column(runtype, "run_type_desc", "runtype");
    const int periodsColumn = Column(runtype, "run_type_num_fcst_yrs", "runtype");
    for (const platform::Row& row : runtype.rows) {
      MappingRun run;
      run.code = platform::Trim(row[static_cast<size_t>(codeColumn)].ToText());
      run.description = row[static_cast<size_t>(descriptionColumn)].ToText();
      const auto periods = row[static_cast<size_t>(periodsColumn)].AsNumber();
      // Blank codes and runs without a period are skipped. A fractional count is truncated: 2.7
      // periods become 2.
      if (run.code.empty() || !periods || *periods < 1) continue;
      const size_t count = static_cast<size_t>(*periods);
      const std::filesystem::path file = ResultDatabasePath(appFolder, run.code);
      // A run asking for more periods than Projections lists, or without a usable result file, is
      // passed over silently.
      if (count > projectionYears.size() || !platform::IsUsableFile(file)) continue;
      // Results older than the run's inputs are not shown, as the review does not show them.
      if (resultsCurrent) {
        RunResultsCheck check = resultsCurrent(run.code);
        if (!check.current) {
          if (leftOut) leftOut->push_back({run.code, std::move(check.why)});
          continue;
        }
      }
      run.years.push_back(settings.currentDataYear);
      // Example: current year 2020, projections {2030, 2040, 2050} and 2 periods give {2020, 2030,
      // 2040}.
      run.years.insert(run.years.end(), projectionYears.begin(), projectionYears.begin() + static_cast<long>(count));
      const auto results = Database::Open(file, Database::Mode::ReadOnly);
      bool complete = true;
      // This starts at 1 because the base year has no result table, and it stops at the first
      // incomplete year.
      for (size_t i = 1; i < run.years.size() && complete; ++i) {
        const std::string year = std::to_string(run.years[i]);
        complete = CheckDBTable(*results, "EMP_" + year + "_" + run.code, settings.zones) &&
                   CheckDBTable(*results, "HH_" + year + "_" + run.code, settings.zones);
      }
      if (complete) runs->push_back(std::move(run));
    }
  } catch (const std::exception& failure) {
    // No partial run list survives a failure; leftOut keeps what it had gathered.
    runs->clear();
    throw Unexpected("Load Policies From DB: Error ", failure);
  }
}

void ReadGISFile(const std::filesystem::path& appFolder, const MappingSettings& settings, CategoryKind kind,
                 ZoneVariables* variables) {
  std::string name;
  const std::vector<std::string>* codes = nullptr;
  switch (kind) {
    case CategoryKind::Employment:
      name = "GIS_EMP.csv";
      codes = &settings.employmentCodes;
      break;
    case CategoryKind::Households:
      name = "GIS_HH.csv";
      codes = &settings.householdCodes;
      break;
    case CategoryKind::LandUse:
      name = "GIS_LU.csv";
      codes = &settings.landUseCodes;
      break;
  }
  try {
    const std::filesystem::path file = platform::ResolveAppPath(appFolder, "\\VORAN_SYS\\" + name);
    // A MappingFailure passes through Unexpected unchanged, so the planner reads this wording
    // without the label.
    if (!std::filesystem::exists(file)) throw MappingFailure("Error in Read GIS File: " + file.string() + " does not exist.");
    const auto lines = platform::ReadTextLines(file);
    if (!lines) throw Failure("Cannot read " + file.string());
    std::vector<std::string> variableNames;
    for (const std::string& code : *codes) {
      // Base-year names use the run code "BL" and the current data year for both year arguments.
      variableNames.push_back(GetFieldName(kind, code, settings.currentDataYear, "BL", settings.currentDataYear));
    }
    // The land-use file's first five values are the usable land (developed, then vacant): the
    // base year's Usable is their sum, as the models and the result tables count it.
    const bool landUse = kind == CategoryKind::LandUse;
    // Land use needs its five area columns whatever landUseCodes holds; the other kinds need one
    // column per code. Each needs one more for the zone.
    const size_t valuesNeeded = landUse ? kUsableLandValues : codes->size();
    const auto number = [&](const std::string& text) {
      const std::optional<double> value = platform::ParseNumber(text);
      if (!value || !std::isfinite(*value)) throw Failure("Type mismatch: " + text + " in " + file.string());
      return *value;
    };
    for (size_t i = 1; i < lines->size(); ++i) {
      const std::string line = platform::Trim((*lines)[i]);
      if (line.empty()) continue;
      const platform::CsvRows cells = platform::ParseCsv(line);
      const std::vector<std::string> columns = cells.empty() ? std::vector<std::string>() : cells.front();
      if (columns.size() < valuesNeeded + 1) {
        // i + 1 reports the file's 1-based line number.
        throw Failure("Subscript out of range: line " + std::to_string(i + 1) + " of " + file.string() +
                      " has too few values");
      }
      const int zone = ZoneNumber(columns[0]);
      if (landUse) {
        double usable = 0;
        // Example: 10, 20, 5, 3 and 12 give a Usable of 50, stored under the name built from the
        // first land-use code.
        for (size_t k = 1; k <= kUsableLandValues; ++k) usable += number(columns[k]);
        variables->Add(zone, variableNames[0], usable);
        continue;
      }
      for (size_t k = 0; k < codes->size(); ++k) {
        variables->Add(zone, variableNames[k], number(columns[k + 1]));
      }
    }
  } catch (const std::exception& failure) {
    throw Unexpected("ReadGIS_File: Error ", failure);
  }
}

void ReadDBs(const std::filesystem::path& appFolder, const MappingSettings& settings,
             const std::vector<MappingRun>& runs, ZoneVariables* variables, platform::MessageSink& messages) {
  *variables = ZoneVariables();
  // The base-year files are read before the runs; a missing one stops the whole read.
  for (const CategoryKind kind : {CategoryKind::Employment, CategoryKind::Households, CategoryKind::LandUse}) {
    ReadGISFile(appFolder, settings, kind, variables);
  }
  for (const MappingRun& run : runs) {
    try {
      const std::filesystem::path file = ResultDatabasePath(appFolder, run.code);
      // Only a missing result database is shown and skipped; any other failure ends the read with
      // the "ReadTable" label.
      if (!std::filesystem::exists(file)) {
        messages.Show("Could not find the database " + file.string(), "");
        continue;
      }
      const auto db = Database::Open(file, Database::Mode::ReadOnly);
      // Starts at 1 because the base year came from the CSV files.
      for (size_t i = 1; i < run.years.size(); ++i) {
        ReadTable(*db, CategoryKind::Employment, run.years[i], run, settings, variables);
        ReadTable(*db, CategoryKind::Households, run.years[i], run, settings, variables);
      }
    } catch (const std::exception& failure) {
      throw Unexpected("ReadTable: Error ", failure);
    }
  }
}

}  // namespace forecast::mapping
