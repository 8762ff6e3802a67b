/*
 * Gathers everything a map draws on into one MapData and hands it back per variable, run and year.
 * LoadMapData runs its steps in a fixed order: the settings first, then the run list, which needs
 * the settings and the current-results test, then a CSV conversion and the container read, which
 * need the run list, and last the indicator databases, read for each loaded run. VariableValues
 * answers one map's request from the density tables or from the container. ExportTable flattens
 * both into one table of zones by columns.
 */
#include "mapping/map_values.h"

#include "mapping/classification.h"
#include "mapping/csv_conversion.h"
#include "mapping/mapping_errors.h"
#include "platform/database.h"
#include "platform/failure.h"

#include <algorithm>
#include <cmath>

namespace forecast::mapping {

using platform::Database;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// For each indicator type and each loaded run, reads the table "<type>_<run>" into a zones × years
// grid prefilled with kUndefinedDensity, so any zone or year the table lacks stays undefined.
// Example: 3 zones and years {2020, 2030} give a 3×2 grid; if the column "BL_2030" is missing,
// that year stays undefined for every zone.
void ReadDensityDatabases(const std::filesystem::path& appFolder, MapData* data) {
  for (const char* type : kDensityTypes) {
    const auto db = Database::Open(DensityDatabasePath(appFolder, type), Database::Mode::ReadOnly);
    for (const MappingRun& run : data->runs) {
      const auto table = db->ReadTable(std::string(type) + "_" + run.code);
      DensityTable& values = data->densities[type][run.code];
      values.assign(static_cast<size_t>(data->settings.zones), std::vector<double>(run.years.size(), kUndefinedDensity));
      const int zoneColumn = table.ColumnIndex("Zone");
      for (const platform::Row& row : table.rows) {
        const auto zone = row[static_cast<size_t>(zoneColumn)].ToInteger();
        // Zone numbers outside 1..zones would index outside the grid, so those rows are skipped.
        if (zone < 1 || zone > data->settings.zones) continue;
        for (size_t y = 0; y < run.years.size(); ++y) {
          const int column = table.ColumnIndex(run.code + "_" + std::to_string(run.years[y]));
          // A missing year column gives -1, and a non-finite value is rejected; both leave
          // kUndefinedDensity in place.
          const auto value = column < 0 ? std::nullopt : row[static_cast<size_t>(column)].AsNumber();
          if (value && std::isfinite(*value)) values[static_cast<size_t>(zone - 1)][y] = *value;
        }
      }
    }
  }
}

}  // namespace

// Linear search that returns the first run with the code, or nullptr. The pointer goes stale if
// runs is resized.
const MappingRun* MapData::FindRun(const std::string& code) const {
  for (const MappingRun& run : runs) {
    if (run.code == code) return &run;
  }
  return nullptr;
}

const LeftOutRun* MapData::FindLeftOut(const std::string& code) const {
  for (const LeftOutRun& run : leftOut) {
    if (run.code == code) return &run;
  }
  return nullptr;
}

bool LoadMapData(const std::filesystem::path& appFolder, MapData* data, platform::MessageSink& messages,
                 const ResultsCurrentTest& resultsCurrent) {
  // The order matters: the runs need the settings, and ReadDBs and the densities need the runs.
  return platform::ShowingFailure(messages, [&] {
    LoadSettingsVars(appFolder, &data->settings);
    LoadPoliciesFromDB(appFolder, data->settings, &data->runs, resultsCurrent, &data->leftOut);
    ConvertVoranFilesToCSV(appFolder, CsvConversion::GisPrintFiles);
    ReadDBs(appFolder, data->settings, data->runs, &data->variables, messages);
    try {
      ReadDensityDatabases(appFolder, data);
    } catch (const std::exception& failure) {
      // A MappingFailure passes through unchanged; any other failure gets this label.
      throw Unexpected("Read Density Databases: Error ", failure);
    }
  });
}

// Order: employment codes, household codes, Usable, then the indicator types in kDensityTypes
// order.
std::vector<std::string> MapVariables(const MappingSettings& settings) {
  std::vector<std::string> variables = settings.employmentCodes;
  variables.insert(variables.end(), settings.householdCodes.begin(), settings.householdCodes.end());
  variables.push_back("Usable");
  for (const char* type : kDensityTypes) variables.emplace_back(type);
  return variables;
}

std::vector<double> VariableValues(const MapData& data, const std::string& variable, const std::string& runCode,
                                   int year) {
  // Only runs that were loaded as complete can be found here.
  const MappingRun* run = data.FindRun(runCode);
  if (!run) throw Failure("The run " + runCode + " has no complete results.");
  const auto yearAt = std::find(run->years.begin(), run->years.end(), year);
  if (yearAt == run->years.end()) throw Failure("The run " + runCode + " has no year " + std::to_string(year) + ".");
  // Index 0 is the current data year, so yearIndex lines up with the density grid columns.
  const size_t yearIndex = static_cast<size_t>(yearAt - run->years.begin());
  const size_t zones = static_cast<size_t>(data.settings.zones);
  std::vector<double> values(zones, kUndefinedDensity);
  // Indicator names are checked before the container, so an indicator type with no table for this
  // run fails instead of falling through.
  const auto density = data.densities.find(variable);
  if (density != data.densities.end()) {
    const auto table = density->second.find(runCode);
    if (table == density->second.end()) throw Failure("The density databases hold no table for the run " + runCode + ".");
    // At most zones rows are copied; zones beyond the table's rows stay undefined.
    for (size_t z = 0; z < zones && z < table->second.size(); ++z) values[z] = table->second[z][yearIndex];
    return values;
  }
  CategoryKind kind;
  // Employment is tested before households, so a code found in both lists is read as employment.
  if (Contains(data.settings.employmentCodes, variable)) kind = CategoryKind::Employment;
  else if (Contains(data.settings.householdCodes, variable)) kind = CategoryKind::Households;
  else if (variable == "Usable") kind = CategoryKind::LandUse;
  else {
    throw Failure("Unknown variable " + variable + ".");
  }
  const std::string name = GetFieldName(kind, variable, year, runCode, data.settings.currentDataYear);
  for (size_t z = 0; z < zones; ++z) {
    const int zone = static_cast<int>(z + 1);
    // Zones the container does not hold keep the undefined value.
    if (data.variables.HasZone(zone)) values[z] = data.variables.Get(zone, name);
  }
  return values;
}

ZoneTable ExportTable(const MapData& data) {
  ZoneTable table;
  const std::vector<std::string> names = data.variables.Names();
  // The renaming below changes only the output columns; names keeps the stored names used for
  // lookups.
  table.columns = names;
  // Every column says its year: the base year's usable land is stored without one.
  for (std::string& column : table.columns) {
    if (column == "Usable") column += "_" + std::to_string(data.settings.currentDataYear);
  }
  const size_t stored = table.columns.size();
  struct Indicator {
    const DensityTable* values;
    size_t year;
  };
  std::vector<Indicator> indicators;
  // Indicator columns follow the densities map's order of types, then the runs in data.runs order,
  // then the years.
  for (const auto& [type, runs] : data.densities) {
    for (const MappingRun& run : data.runs) {
      const auto found = runs.find(run.code);
      if (found == runs.end()) continue;
      for (size_t y = 0; y < run.years.size(); ++y) {
        table.columns.push_back(type + "_" + run.code + "_" + std::to_string(run.years[y]));
        indicators.push_back({&found->second, y});
      }
    }
  }
  const double none = std::nan("");
  for (int zone = 1; zone <= data.settings.zones; ++zone) {
    table.zones.push_back(zone);
    std::vector<double> row;
    row.reserve(table.columns.size());
    for (size_t c = 0; c < stored; ++c) row.push_back(data.variables.Find(zone, names[c]).value_or(none));
    for (const Indicator& indicator : indicators) {
      // at() throws std::out_of_range if a grid holds fewer rows than settings.zones.
      const double value = indicator.values->at(static_cast<size_t>(zone - 1)).at(indicator.year);
      // The undefined density is exported as NaN, like a value the container lacks.
      row.push_back(IsNoData(value) ? none : value);
    }
    table.values.push_back(std::move(row));
  }
  return table;
}

}  // namespace forecast::mapping
