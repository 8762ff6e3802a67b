// Reading the bands of a collected sweep for its maps.
#include "mapping/sweep_bands.h"

#include "inputs/region_limits.h"
#include "mapping/densities.h"
#include "mapping/map_words.h"
#include "platform/text.h"
#include "platform/database.h"
#include "platform/failure.h"

#include <algorithm>
#include <cmath>

namespace forecast::mapping {

namespace {

using platform::Database;
using platform::Value;

// Joins the first column of every row with ", ", e.g. years 2030 and 2040 give "2030, 2040"; no
// rows give an empty string.
std::string ListOf(const platform::QueryResult& result) {
  std::string list;
  for (const platform::Row& row : result.rows) list += (list.empty() ? "" : ", ") + row[0].ToText();
  return list;
}

// The check shared by every reader: a path that is missing or unreadable also fails
// is_regular_file, since the error code is swallowed. A file without a sweep_bands table throws a
// Failure, and the caller owns the opened database.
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
  // Before failing, the distinct variables and years are read so the message tells what the file
  // does hold.
  if (rows.rows.empty()) {
    const auto variables = db->Query("SELECT DISTINCT \"variable\" FROM \"sweep_bands\" ORDER BY 1");
    const auto years = db->Query("SELECT DISTINCT \"year\" FROM \"sweep_bands\" ORDER BY 1");
    throw Failure(file.string() + " holds no bands of " + variable + " in " + std::to_string(year) +
                  ". Its variables: " + ListOf(variables) + "; its years: " + ListOf(years) + ".");
  }
  SweepMapValues map;
  for (const platform::Row& row : rows.rows) {
    const std::int64_t zone = row[0].ToInteger();
    // Zone numbers below 1 or above 100000 are skipped, which also bounds the resize below.
    if (zone < 1 || zone > 100000) continue;
    // The vector grows to the highest zone seen, and gaps are filled with kUndefinedDensity: rows
    // for zones 1, 2 and 5 give five entries, with indexes 2 and 3 undefined.
    if (static_cast<size_t>(zone) > map.values.size()) map.values.resize(static_cast<size_t>(zone), kUndefinedDensity);
    // Every row carries a member count, and the count kept is the one on the last row read.
    map.members = static_cast<int>(row[1].ToInteger());
    const double p10 = row[2].ToDouble();
    const double median = row[3].ToDouble();
    const double p90 = row[4].ToDouble();
    const double value = measure == SweepMeasure::Spread ? SpreadOf(p10, median, p90) : median;
    // A median or spread that is NaN or infinite is stored as no data.
    map.values[static_cast<size_t>(zone - 1)] = std::isfinite(value) ? value : kUndefinedDensity;
  }
  return map;
}

// Any Failure while opening gives false; true needs both the GeoPackage contents table and the
// zones table.
bool SweepHoldsZones(const std::filesystem::path& file) {
  try {
    const auto db = Database::Open(file, Database::Mode::ReadOnly);
    return db->TableExists("gpkg_contents") && db->TableExists("zones");
  } catch (const Failure&) {
    return false;
  }
}

// The median is tested before dividing. For p10 80, median 100 and p90 130: 100 * (130 - 80) / 100
// = 50. The absolute median keeps the spread's sign that of p90 - p10 when the median is negative.
double SpreadOf(double p10, double median, double p90) {
  if (median == 0) return kUndefinedDensity;
  const double spread = 100.0 * (p90 - p10) / std::fabs(median);
  return std::isfinite(spread) ? spread : kUndefinedDensity;
}

// A linear search that returns the first name equal to the variable in any case, or nullptr.
const SweepVariable* SweepContents::Find(const std::string& variable) const {
  for (const SweepVariable& known : variables) {
    if (platform::EqualsNoCase(known.name, variable)) return &known;
  }
  return nullptr;
}

SweepContents ReadSweepContents(const std::filesystem::path& file) {
  const auto db = OpenSweep(file);
  SweepContents contents;
  std::vector<std::string> names;
  for (const platform::Row& row : db->Query("SELECT DISTINCT \"variable\" FROM \"sweep_bands\" ORDER BY 1").rows) {
    names.push_back(row[0].ToText());
  }
  // In the order of the result tables, as the region's lists go, where the file records it.
  if (db->TableExists("sweep_variables")) {
    for (const platform::Row& row :
         db->Query("SELECT \"variable\", \"kind\", \"column\" FROM \"sweep_variables\" ORDER BY rowid").rows) {
      const auto at = std::find(names.begin(), names.end(), row[0].ToText());
      if (at == names.end()) continue;
      contents.variables.push_back({row[0].ToText(), row[1].ToText(), row[2].ToText()});
      names.erase(at);
    }
  }
  // The names no record mentioned follow in alphabetical order, with kind and column left empty.
  for (const std::string& name : names) contents.variables.push_back({name, "", ""});
  for (const platform::Row& row : db->Query("SELECT DISTINCT \"year\" FROM \"sweep_bands\" ORDER BY 1").rows) {
    contents.years.push_back(static_cast<int>(row[0].ToInteger()));
  }
  contents.zones = static_cast<int>(db->Query("SELECT MAX(\"zone\") FROM \"sweep_bands\"").rows[0][0].ToInteger());
  // The members table is optional; only rows marked included are listed, in row order.
  if (db->TableExists("sweep_members")) {
    for (const platform::Row& row :
         db->Query("SELECT \"member\" FROM \"sweep_members\" WHERE \"included\" ORDER BY rowid").rows) {
      contents.members.push_back(row[0].ToText());
    }
  }
  return contents;
}

namespace {

struct Words {
  std::string caption;
  std::string unit;
};

// The fields of the households' result table besides its categories that the
// region's maps do not show, in words; the model's own values keep their codes.
struct FieldWords {
  const char* field;
  const char* caption;
  const char* unit;
};
// Used only when the column is one of the household result fields; fields listed here get these
// words directly.
constexpr FieldWords kHouseholdTableWords[] = {
    {"Total_Popn", "Total population", "people"},
    {"TOTAL_AREA", "Total area (acres)", "acres"},
    {"Unusable", "Land use: Unusable (acres)", "acres"},
    {"Basic", "Land use: Basic (acres)", "acres"},
    {"Commercial", "Land use: Commercial (acres)", "acres"},
    {"Residential", "Land use: Residential (acres)", "acres"},
    {"Streets", "Land use: Streets (acres)", "acres"},
    {"Vacant", "Land use: Vacant (acres)", "acres"},
};

// The match against the household result fields ignores case.
bool IsHouseholdTableField(const std::string& column) {
  return std::any_of(std::begin(inputs::kHouseholdResultFields), std::end(inputs::kHouseholdResultFields),
                     [&](const char* field) { return platform::EqualsNoCase(field, column); });
}

// A sweep's variable in the words of the region's maps: by the table and
// column it came from, as VariableCaption and VariableUnit name their codes.
Words WordsOf(const SweepContents& sweep, const MappingSettings& region, const std::string& variable) {
  // Without a recorded column, the region's own settings name the variable.
  const SweepVariable* known = sweep.Find(variable);
  if (!known || known->column.empty()) return {VariableCaption(region, variable), VariableUnit(region, variable)};
  const std::string& column = known->column;
  // A MappingSettings holding just the codes needed, so VariableCaption and VariableUnit treat the
  // column as a category of its table.
  MappingSettings words;
  std::string code = column;
  if (known->kind == "EMP") {
    // Any spelling of the total is reduced to the exact code the settings list.
    if (platform::EqualsNoCase(column, "TOT_EMP")) code = "TOT_EMP";
    words.employmentCodes = {code, "TOT_EMP"};  // the total last, as the region's settings list it
  } else if (platform::EqualsNoCase(column, "TOTAL_HHS")) {
    code = "TOTAL_HHS";
    words.householdCodes = {code};
  } else if (platform::EqualsNoCase(column, "Usable")) {
    code = "Usable";
  } else if (IsHouseholdTableField(column)) {
    for (const FieldWords& field : kHouseholdTableWords) {
      if (platform::EqualsNoCase(field.field, column)) return {field.caption, field.unit};
    }
    return {column, ""};
  } else {
    // Any other column counts as a household category, with TOTAL_HHS as its total.
    words.householdCodes = {column, "TOTAL_HHS"};
  }
  return {VariableCaption(words, code), VariableUnit(words, code)};
}

}  // namespace

std::string SweepVariableCaption(const SweepContents& sweep, const MappingSettings& region, const std::string& variable) {
  return WordsOf(sweep, region, variable).caption;
}

std::string SweepVariableUnit(const SweepContents& sweep, const MappingSettings& region, const std::string& variable) {
  return WordsOf(sweep, region, variable).unit;
}

SweepZoneBand ReadSweepZoneBand(const std::filesystem::path& file, const std::string& variable, int year, int zone) {
  const auto db = OpenSweep(file);
  // All columns are selected so the member_ columns, however many, come along.
  const platform::QueryResult rows = db->Query(
      "SELECT * FROM \"sweep_bands\" WHERE \"variable\" = ? COLLATE NOCASE AND \"year\" = ? AND \"zone\" = ?",
      {Value(variable), Value(year), Value(zone)});
  if (rows.rows.empty()) {
    throw Failure(file.string() + " holds no band of " + variable + " in " + std::to_string(year) + " for zone " +
                  std::to_string(zone) + ".");
  }
  const platform::Row& row = rows.rows.front();
  // A column the file lacks reads as kUndefinedDensity instead of failing.
  const auto number = [&](const char* column) {
    const int at = rows.ColumnIndex(column);
    return at < 0 ? kUndefinedDensity : row[static_cast<size_t>(at)].ToDouble();
  };
  SweepZoneBand band;
  band.members = static_cast<int>(number("members"));
  band.min = number("min");
  band.p10 = number("p10");
  band.median = number("median");
  band.p90 = number("p90");
  band.max = number("max");
  const std::string prefix = "member_";
  // Every column starting with "member_" gives one pair, its code after the prefix: "member_BL"
  // gives "BL".
  for (size_t c = 0; c < rows.columns.size(); ++c) {
    if (rows.columns[c].rfind(prefix, 0) == 0) {
      band.memberValues.emplace_back(rows.columns[c].substr(prefix.size()), row[c].ToDouble());
    }
  }
  return band;
}

}  // namespace forecast::mapping
