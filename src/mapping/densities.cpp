/*
 * Derives three density measures per zone, year and run from the zones' employment, households and
 * usable land, keeps them in Densities by type and run code, writes each type to its own database
 * and judges whether those databases are stale. ComputeWeightedDensitiesAndDensityGradient fills
 * one zones-by-years table per type and run through ComputeYear; SaveMappingOptionDB needs those
 * tables for every run it is given, as its lookups throw otherwise. DBsOutOfDate compares each
 * type's database with the runs' result databases, the zone count and the years.
 */
#include "mapping/densities.h"

#include "mapping/csv_conversion.h"
#include "mapping/mapping_errors.h"
#include "platform/app_path.h"
#include "platform/database.h"
#include "platform/database_format.h"
#include "platform/failure.h"
#include "platform/temporary_file.h"

#include <cmath>
#include <stdexcept>
#include <system_error>

namespace forecast::mapping {

using platform::Database;

namespace {

constexpr double kUndefined = kUndefinedDensity;

// A quotient, or the undefined value where the division fails.
double Divide(double numerator, double denominator) {
  // A zero denominator, and a quotient that overflows or is not a number, both give the undefined
  // value.
  if (denominator == 0) return kUndefined;
  const double quotient = numerator / denominator;
  return std::isfinite(quotient) ? quotient : kUndefined;
}

struct YearNames {
  std::string employment, households, usable;
};

// Weighted sum of a density over the zone's list; undefined when the zone's own density is.
struct WeightedSum {
  double sum = 0;
  double weight = 0;
  // Entries are 1-based zone numbers. A neighbour with undefined density is left out, but an
  // undefined density of the zone itself makes the whole sum undefined; as the zone is added
  // first, its neighbours are then ignored.
  void Add(int entry, int zone, const std::vector<double>& density, const std::vector<double>& amount) {
    const size_t j = static_cast<size_t>(entry - 1);
    if (density[j] == kUndefined) {
      if (entry == zone) sum = kUndefined;
      return;
    }
    if (sum == kUndefined) return;
    sum += density[j] * amount[j];
    weight += amount[j];
  }
  // A weighted mean: own density 2 with 100 households and a neighbour's 4 with 300 give (200 +
  // 1200) / 400 = 3.5; no weight gives undefined.
  double Value() const { return sum == kUndefined ? kUndefined : Divide(sum, weight); }
};

void ComputeYear(const MappingSettings& settings, const YearNames& names, size_t yearIndex,
                 const ZoneVariables& variables, const std::map<int, std::vector<int>>& neighbours,
                 std::map<std::string, DensityTable*>& tables) {
  const size_t zones = static_cast<size_t>(settings.zones);
  std::vector<double> employment(zones), households(zones), densityE(zones), densityH(zones);
  for (int z = 1; z <= settings.zones; ++z) {
    const size_t i = static_cast<size_t>(z - 1);
    const double usable = variables.Get(z, names.usable);
    households[i] = variables.Get(z, names.households);
    employment[i] = variables.Get(z, names.employment);
    // A zone without usable land gets undefined densities.
    densityH[i] = Divide(households[i], usable);
    densityE[i] = Divide(employment[i], usable);
  }
  for (int z = 1; z <= settings.zones; ++z) {
    const auto found = neighbours.find(z);
    // Every zone from 1 to the zone count needs an entry in the neighbour map, even an empty one.
    if (found == neighbours.end()) {
      throw Failure("Zone " + std::to_string(z) + " is not in the zone layer, so it has no neighbours");
    }
    const size_t own = static_cast<size_t>(z - 1);
    WeightedSum byEmployment, byHouseholds;
    byEmployment.Add(z, z, densityE, employment);
    byHouseholds.Add(z, z, densityH, households);
    // With the zone's own density undefined the gradient stays undefined and every neighbour
    // counts as skipped.
    double gradient = densityH[own] == kUndefined ? kUndefined : 0.0;
    int skipped = 0;
    for (int j : found->second) {
      byEmployment.Add(j, z, densityE, employment);
      byHouseholds.Add(j, z, densityH, households);
      const double other = densityH[static_cast<size_t>(j - 1)];
      if (gradient != kUndefined && other != kUndefined) {
        // A zone without households has no relative difference to offer; the term is left out.
        const double term = Divide(other - densityH[own], densityH[own]);
        // The gradient sums relative differences: own density 2 and neighbours 3 and 1 give 0.5
        // and -0.5; with an own density of 0 every term is left out and the gradient comes to 0.
        if (term != kUndefined) gradient += term;
      } else {
        ++skipped;
      }
    }
    (*tables["EmploymentWeightedDensity"])[own][yearIndex] = byEmployment.Value();
    (*tables["HouseholdsWeightedDensity"])[own][yearIndex] = byHouseholds.Value();
    // The mean over the neighbours counted; with none, Divide gives undefined.
    const int counted = static_cast<int>(found->second.size()) - skipped;
    (*tables["HouseholdsDensityGradient"])[own][yearIndex] =
        gradient == kUndefined ? kUndefined : Divide(gradient, counted);
  }
}

bool IsDensityType(const std::string& type) {
  for (const char* known : kDensityTypes) {
    if (type == known) return true;
  }
  return false;
}

// Run code A and year 5 give the column A_5.
std::string YearField(const MappingRun& run, int year) { return run.code + "_" + std::to_string(year); }

// Stale when either file is missing (with a message), when the density file was written in an
// earlier second than the run's result database, or when the run's table is missing, has other
// than one row per zone, or its last row lacks a year column or holds no number or -1 there.
bool TableOutOfDate(const Database& db, const std::filesystem::path& file, const std::string& type,
                    const MappingRun& run, const std::filesystem::path& appFolder, const MappingSettings& settings,
                    platform::MessageSink& messages) {
  const std::filesystem::path results = ResultDatabasePath(appFolder, run.code);
  if (!std::filesystem::exists(file) || !std::filesystem::exists(results)) {
    messages.Show("Error in File Out Of Date: one of the input files does not exist.", "");
    return true;
  }
  if (ModifiedInEarlierSecond(file, results)) return true;
  const std::string table = type + "_" + run.code;
  if (!db.TableExists(table)) return true;
  const std::string quoted = Database::QuoteIdentifier(table);
  const auto count = db.Query("SELECT COUNT(*) FROM " + quoted);
  if (count.rows.empty() || count.rows[0][0].ToInteger() != settings.zones) return true;
  // Only the row inserted last is read, by rowid, to check the year values.
  const auto last = db.Query("SELECT * FROM " + quoted + " ORDER BY rowid DESC LIMIT 1");
  if (last.rows.empty()) return true;
  for (int year : run.years) {
    const int column = last.ColumnIndex(YearField(run, year));
    // A run given more periods since the last build lacks the column.
    if (column < 0) return true;
    const auto value = last.rows[0][static_cast<size_t>(column)].AsNumber();
    if (!value || *value == -1) return true;
  }
  return false;
}

}  // namespace

void ComputeWeightedDensitiesAndDensityGradient(const MappingSettings& settings, const std::vector<MappingRun>& runs,
                                                const ZoneVariables& variables,
                                                const std::map<int, std::vector<int>>& neighbours,
                                                Densities* densities) {
  // Earlier contents are cleared, so densities holds only the runs given now.
  densities->clear();
  try {
    for (const MappingRun& run : runs) {
      std::map<std::string, DensityTable*> tables;
      for (const char* type : kDensityTypes) {
        DensityTable& table = (*densities)[type][run.code];
        // Each table starts with one row per zone of undefined values, one per year; a negative
        // zone count gives no rows.
        table.assign(static_cast<size_t>(std::max(settings.zones, 0)), std::vector<double>(run.years.size(), kUndefined));
        // The pointers stay valid while other types are added, as std::map never moves its
        // elements.
        tables[type] = &table;
      }
      for (size_t y = 0; y < run.years.size(); ++y) {
        const int year = run.years[y];
        const YearNames names{
            GetFieldName(CategoryKind::Employment, "Total Employment", year, run.code, settings.currentDataYear),
            GetFieldName(CategoryKind::Households, "Total Households", year, run.code, settings.currentDataYear),
            GetFieldName(CategoryKind::LandUse, "Usable", year, run.code, settings.currentDataYear)};
        // y is the year's column in every table of this run.
        ComputeYear(settings, names, y, variables, neighbours, tables);
      }
    }
  } catch (const std::exception& failure) {
    throw Unexpected("ComputeWeightedDensitiesAndDensityGradient: Error ", failure);
  }
}

std::filesystem::path DensityDatabasePath(const std::filesystem::path& appFolder, const std::string& type) {
  return platform::ResolveAppPath(appFolder, "\\VORAN_SYS\\" + type + ".mdb");
}

void SaveMappingOptionDB(const std::filesystem::path& appFolder, const std::string& type, const MappingSettings& settings,
                         const std::vector<MappingRun>& runs, const Densities& densities) {
  // Only the types in kDensityTypes have a database; the check comes before any file is looked at.
  if (!IsDensityType(type)) throw MappingFailure("Error in Save Mapping Option DB: Unknown weighted density type " + type + ".");
  const std::filesystem::path file = DensityDatabasePath(appFolder, type);
  // A density database from the Windows suite is brought over, never replaced.
  if (platform::IsAccessFile(file)) {
    throw MappingFailure("The density database " + file.string() + " is a Microsoft Access file. " +
                         platform::DescribeFault(platform::DatabaseFault::AccessFile));
  }
  try {
    // The database is built in the temporary output and only put in place by Commit below; the
    // inner block closes it first.
    platform::TemporaryOutput temporary(file);
    {
      const auto db = Database::Open(temporary.Path(), Database::Mode::Create);
      platform::Transaction transaction(*db);
      for (const MappingRun& run : runs) {
        const std::string table = type + "_" + run.code;
        if (db->TableExists(table)) {
          throw MappingFailure("Error in Create Table: " + table + " already exists in " + file.string());
        }
        std::vector<platform::FieldDefinition> fields = {{"Zone", platform::FieldType::Integer16, true}};
        for (int year : run.years) fields.push_back({YearField(run, year), platform::FieldType::Double, true});
        db->CreateTable(table, fields);
        // One placeholder for Zone and one per year: three years give VALUES (?,?,?,?).
        std::string sql = "INSERT INTO " + Database::QuoteIdentifier(table) + " VALUES (?";
        for (size_t y = 0; y < run.years.size(); ++y) sql += ",?";
        sql += ")";
        // at throws when no densities were computed for this type and run, and below for a table
        // with fewer rows than the zone count; the failure is wrapped like any other.
        const DensityTable& values = densities.at(type).at(run.code);
        std::vector<platform::Value> row(run.years.size() + 1);
        for (int z = 1; z <= settings.zones; ++z) {
          row[0] = z;
          for (size_t y = 0; y < run.years.size(); ++y) row[y + 1] = values.at(static_cast<size_t>(z - 1)).at(y);
          db->Execute(sql, row);
        }
      }
      // The rows of every run are committed together, only after the last one is inserted.
      transaction.Commit();
    }
    if (!temporary.Commit()) throw Failure("The density database " + file.string() + " cannot be put in place.");
  } catch (const std::exception& failure) {
    throw Unexpected("Save Mapping Option DB: Error ", failure);
  }
}

bool DBsOutOfDate(const std::filesystem::path& appFolder, const MappingSettings& settings,
                  const std::vector<MappingRun>& runs, platform::MessageSink& messages) {
  try {
    for (const char* type : kDensityTypes) {
      const std::filesystem::path file = DensityDatabasePath(appFolder, type);
      // A missing database of any type makes all stale, and the check stops at the first stale
      // table.
      if (!std::filesystem::exists(file)) return true;
      const auto db = Database::Open(file, Database::Mode::ReadOnly);
      for (const MappingRun& run : runs) {
        if (TableOutOfDate(*db, file, type, run, appFolder, settings, messages)) return true;
      }
    }
    return false;
  } catch (const std::exception& failure) {
    // A file that is not a database at all is rebuilt like a missing one.
    ReportUnexpected(messages, "DB Out Of Date: Error ", failure);
    return true;
  }
}

}  // namespace forecast::mapping
