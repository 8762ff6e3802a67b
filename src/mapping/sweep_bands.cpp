// Reading the bands of a collected sweep for its maps.
#include "mapping/sweep_bands.h"

#include "mapping/densities.h"
#include "platform/database.h"
#include "platform/failure.h"

#include <cmath>

namespace forecast::mapping {

namespace {

using platform::Database;
using platform::Value;

std::string ListOf(const platform::QueryResult& result) {
  std::string list;
  for (const platform::Row& row : result.rows) list += (list.empty() ? "" : ", ") + row[0].ToText();
  return list;
}

std::unique_ptr<Database> OpenSweep(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw Failure(file.string() + " is not a file.");
  auto db = Database::Open(file, Database::Mode::ReadOnly);
  if (!db->TableExists("sweep_bands")) {
    throw Failure(file.string() + " holds no sweep bands; make it with forecast sweep collect.");
  }
  return db;
}

}  // namespace

SweepMapValues ReadSweepMapValues(const std::filesystem::path& file, const std::string& variable, int year,
                                  SweepMeasure measure) {
  const auto db = OpenSweep(file);
  const platform::QueryResult rows = db->Query(
      "SELECT \"zone\", \"members\", \"p10\", \"median\", \"p90\" FROM \"sweep_bands\" "
      "WHERE \"variable\" = ? COLLATE NOCASE AND \"year\" = ? ORDER BY \"zone\"",
      {Value(variable), Value(year)});
  if (rows.rows.empty()) {
    const auto variables = db->Query("SELECT DISTINCT \"variable\" FROM \"sweep_bands\" ORDER BY 1");
    const auto years = db->Query("SELECT DISTINCT \"year\" FROM \"sweep_bands\" ORDER BY 1");
    throw Failure(file.string() + " holds no bands of " + variable + " in " + std::to_string(year) +
                  ". Its variables: " + ListOf(variables) + "; its years: " + ListOf(years) + ".");
  }
  SweepMapValues map;
  for (const platform::Row& row : rows.rows) {
    const std::int64_t zone = row[0].ToInteger();
    if (zone < 1 || zone > 100000) continue;
    if (static_cast<size_t>(zone) > map.values.size()) map.values.resize(static_cast<size_t>(zone), kUndefinedDensity);
    map.members = static_cast<int>(row[1].ToInteger());
    const double p10 = row[2].ToDouble();
    const double median = row[3].ToDouble();
    const double p90 = row[4].ToDouble();
    double value = median;
    if (measure == SweepMeasure::Spread) value = median != 0 ? 100.0 * (p90 - p10) / std::fabs(median) : kUndefinedDensity;
    map.values[static_cast<size_t>(zone - 1)] = std::isfinite(value) ? value : kUndefinedDensity;
  }
  return map;
}

bool SweepHoldsZones(const std::filesystem::path& file) {
  try {
    const auto db = Database::Open(file, Database::Mode::ReadOnly);
    return db->TableExists("gpkg_contents") && db->TableExists("zones");
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace forecast::mapping
