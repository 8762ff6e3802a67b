// The const table of location constraints: its columns, checks and editing in place.
#include "inputs/constraint_table.h"

#include "platform/number_text.h"
#include "platform/text.h"

#include <cmath>
#include <optional>

namespace forecast::policy {

using platform::Database;
using platform::QueryResult;
using platform::Value;

namespace {

// The select order matches the names ConstraintColumnName gives by index. Cell indexes rows by
// that same order, and the id must stay last for AddRow.
constexpr const char* kSelectColumns =
    "SELECT \"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\", \"id\" FROM \"const\" ";
// The group is compared without regard to case, whatever the column's own collation.
constexpr const char* kGroupIs = "\"emphh\" = ? COLLATE NOCASE";

// The table stores the group as the text "Employee" or "Household".
Value GroupValue(ConstraintGroup group) { return Value(std::string(GroupText(group))); }

// A whole number such as 250.0 is stored as the integer 250, so it is written as 250. The bound
// 9e15 stays below 2^53, where doubles still hold every integer exactly and the cast cannot
// overflow.
Value NumberValue(double number) {
  if (std::trunc(number) == number && std::abs(number) < 9e15) return Value(static_cast<std::int64_t>(number));
  return Value(number);
}

}  // namespace

// Indexes the array by the enum value, with no range check.
std::string_view ConstraintColumnName(ConstraintColumn column) {
  static constexpr std::string_view kNames[] = {"year", "contype", "emphh", "zone", "type", "value", "id"};
  return kNames[static_cast<int>(column)];
}

std::string_view ConstraintColumnCaption(ConstraintColumn column) {
  static constexpr std::string_view kCaptions[] = {"Year", "Kind", "Group", "Zone", "Type", "Value", "Id"};
  return kCaptions[static_cast<int>(column)];
}

// The zone count is the number the setting starts with, cut to a whole number. The category count
// follows the group.
ConstraintLimits LimitsOf(const inputs::RegionSettings& settings, ConstraintGroup group) {
  ConstraintLimits limits;
  limits.zoneCount = static_cast<int>(platform::LeadingNumber(settings.zoneCount));
  limits.categoryCount = group == ConstraintGroup::Employee ? settings.empCategoryCount : settings.hhCategoryCount;
  return limits;
}

namespace {

// What a number in the zone, category or value column of a constraint of the
// group must be, when it is not; nothing when it can stand. Other columns take any number.
std::optional<std::string> NumberRule(ConstraintColumn column, double number, const ConstraintLimits& limits,
                                      ConstraintGroup group) {
  // NaN is not finite, so a value that is not a number fails every rule below.
  const bool whole = std::isfinite(number) && std::trunc(number) == number;
  const std::string persons = group == ConstraintGroup::Employee ? "employees" : "households";
  switch (column) {
    case ConstraintColumn::Zone:
      if (whole && number >= 1 && number <= limits.zoneCount) return std::nullopt;
      return "The zone must be a zone number of this region, from 1 to " + std::to_string(limits.zoneCount) + ".";
    case ConstraintColumn::Type:
      if (whole && number >= 1 && number <= limits.categoryCount) return std::nullopt;
      return "The type must be one of the " + std::to_string(limits.categoryCount) + " " +
             (group == ConstraintGroup::Employee ? "employment" : "household") + " categories, from 1 to " +
             std::to_string(limits.categoryCount) + ".";
    // 55.25 passes. 123456789.5 is under the limit but takes 11 characters, so it is refused.
    case ConstraintColumn::Value:
      // The card gives the value 10 columns: a longer text would run into the next field.
      if (std::isfinite(number) && number >= 0 && number <= kLargestConstraintValue &&
          NumberValue(number).ToText().size() <= 10) {
        return std::nullopt;
      }
      return "The value must be a number of " + persons +
             " from 0 to 999999999, written in at most 10 characters (such as 250 or 55.25).";
    // The year, kind, group and id columns are not checked here.
    default:
      return std::nullopt;
  }
}

}  // namespace

// The row starts with the zone and ends with the value. A total (type 2) has no category column,
// while other types carry the category second. The first cell that breaks its rule throws, naming
// the group, type, zone and, where there is one, the category.
void CheckStoredConstraint(const platform::Row& row, int type, const ConstraintLimits& limits, ConstraintGroup group) {
  const bool total = type == 2;
  const Value& zone = row.at(0);
  const Value& value = row.back();
  std::vector<std::pair<ConstraintColumn, const Value*>> cells = {{ConstraintColumn::Zone, &zone}};
  if (!total) cells.emplace_back(ConstraintColumn::Type, &row.at(1));
  cells.emplace_back(ConstraintColumn::Value, &value);
  for (const auto& [column, cell] : cells) {
    const std::optional<double> number = cell->AsNumber();
    // A cell that is not a number is passed as NaN, so its rule reports the problem.
    const std::optional<std::string> rule = NumberRule(column, number ? *number : std::nan(""), limits, group);
    if (!rule) continue;
    std::string where = "the " + std::string(GroupText(group)) + " constraint of type " + std::to_string(type) +
                        " for zone " + zone.ToText();
    if (!total) where += ", category " + row.at(1).ToText();
    throw ConstraintRefusal("In " + where + " (" + std::string(ConstraintColumnName(column)) + " \"" + cell->ToText() +
                            "\"): " + *rule + " Correct it in the constraint grid.");
  }
}

// The rows are loaded at once, so the set is usable as soon as it is built.
ConstraintRowSet::ConstraintRowSet(Database& db, int year, int type, ConstraintGroup group, ConstraintLimits limits)
    : db_(db), year_(year), type_(type), group_(group), limits_(limits) {
  Reload();
}

// Rows come back ordered by zone, and the group is matched in any case.
void ConstraintRowSet::Reload() {
  rows_ = db_.Query(std::string(kSelectColumns) + "WHERE \"year\" = ? AND \"contype\" = ? AND " + kGroupIs +
                        " ORDER BY \"zone\"",
                    {Value(year_), Value(type_), GroupValue(group_)})
              .rows;
}

// Both at() calls throw on a row or column out of range.
const Value& ConstraintRowSet::Cell(int row, ConstraintColumn column) const {
  return rows_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
}

// These are the values for a new row or a blank entry. The year, kind and group come from the set;
// the zone, category and value default to 0.
Value ConstraintRowSet::FillValue(ConstraintColumn column) const {
  switch (column) {
    case ConstraintColumn::Year: return Value(year_);
    case ConstraintColumn::ConType: return Value(type_);
    case ConstraintColumn::EmpHh: return GroupValue(group_);
    default: return Value(0);
  }
}

// Blank text returns the fill value. Group text is kept as typed, after trimming.
Value ConstraintRowSet::ToStoredValue(ConstraintColumn column, const std::string& text) const {
  if (column == ConstraintColumn::Id) throw ConstraintRefusal("The id is numbered by the database and cannot be typed.");
  const std::string trimmed = platform::Trim(text);
  if (trimmed.empty()) return FillValue(column);
  if (column == ConstraintColumn::EmpHh) return Value(trimmed);
  const std::optional<double> number = platform::ParseNumber(trimmed);
  // A region without its counts (a bare test table) limits nothing but the value.
  const bool limited = column == ConstraintColumn::Value || (column == ConstraintColumn::Zone && limits_.zoneCount > 0) ||
                       (column == ConstraintColumn::Type && limits_.categoryCount > 0);
  if (!number || !std::isfinite(*number)) {
    // NumberRule always gives a rule for a limited column when passed NaN, so the message can add
    // what is expected.
    if (limited) throw ConstraintRefusal("\"" + trimmed + "\" is not a number. " + *NumberRule(column, std::nan(""), limits_, group_));
    throw ConstraintRefusal("\"" + trimmed + "\" is not a number.");
  }
  if (limited) {
    if (std::optional<std::string> rule = NumberRule(column, *number, limits_, group_)) throw ConstraintRefusal(*rule);
  }
  return NumberValue(*number);
}

// Runs the same conversion and discards the result, so it throws exactly what SetCell would,
// without writing anything.
void ConstraintRowSet::CheckTyped(ConstraintColumn column, const std::string& text) const { ToStoredValue(column, text); }

// Converts the text before updating, so refused text leaves both the database and the cached row
// unchanged. The row is found by its id.
bool ConstraintRowSet::SetCell(int row, ConstraintColumn column, const std::string& text) {
  if (row < 0 || row >= RowCount()) return false;
  const Value value = ToStoredValue(column, text);
  db_.Execute("UPDATE \"const\" SET " + Database::QuoteIdentifier(ConstraintColumnName(column)) +
                  " = ? WHERE \"id\" = ?",
              {value, Cell(row, ConstraintColumn::Id)});
  rows_[static_cast<size_t>(row)][static_cast<size_t>(column)] = value;
  return true;
}

// Every column except the last (the id) gets its fill value, then the typed column is replaced.
// The insert and the last_insert_rowid read share one transaction, so the id read belongs to this
// row. The new row goes at the end of the cache, out of zone order until Reload.
void ConstraintRowSet::AddRow(ConstraintColumn column, const std::string& text) {
  platform::Row row;
  for (int c = 0; c < kConstraintColumnCount - 1; ++c) row.push_back(FillValue(static_cast<ConstraintColumn>(c)));
  row[static_cast<size_t>(column)] = ToStoredValue(column, text);
  platform::Transaction transaction(db_);
  db_.Execute(
      "INSERT INTO \"const\" (\"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\") VALUES (?, ?, ?, ?, ?, ?)",
      row);
  const QueryResult key = db_.Query("SELECT last_insert_rowid()");
  transaction.Commit();
  row.push_back(key.rows.at(0).at(0));
  rows_.push_back(std::move(row));
}

// A row out of range is ignored. Otherwise the row is deleted by id from both the table and the
// cache.
void ConstraintRowSet::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  db_.Execute("DELETE FROM \"const\" WHERE \"id\" = ?", {Cell(row, ConstraintColumn::Id)});
  rows_.erase(rows_.begin() + row);
}

// Copies the rows of the previous period, year - step, into the year, inside one transaction. With
// data year 2000 and step 5, the year 2010 copies the rows of 2005. A year not after the data year
// has no previous period, so nothing is copied and the result is 0.
int CopyConstraints(Database& db, const ConstraintCalendar& calendar, int year, int type, ConstraintGroup group) {
  if (!(calendar.dataYear < year)) return 0;
  const QueryResult previous =
      db.Query("SELECT \"contype\", \"emphh\", \"zone\", \"type\", \"value\" FROM \"const\" WHERE \"year\" = ? AND "
               "\"contype\" = ? AND " + std::string(kGroupIs),
               {Value(year - calendar.step), Value(type), GroupValue(group)});
  platform::Transaction transaction(db);
  for (const platform::Row& row : previous.rows) {
    db.Execute(
        "INSERT INTO \"const\" (\"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\") VALUES (?, ?, ?, ?, ?, ?)",
        {Value(year), row[0], row[1], row[2], row[3], row[4]});
  }
  transaction.Commit();
  return static_cast<int>(previous.rows.size());
}

// When both group flags are set, or neither is, no group filter is applied and both groups are
// listed.
QueryResult SummaryRows(Database& db, int year, int type, bool employees, bool households) {
  std::string sql = std::string(kSelectColumns) + "WHERE \"contype\" = ? AND \"year\" = ?";
  std::vector<Value> parameters = {Value(type), Value(year)};
  if (employees != households) {
    sql += std::string(" AND ") + kGroupIs;
    parameters.push_back(GroupValue(employees ? ConstraintGroup::Employee : ConstraintGroup::Household));
  }
  sql += " ORDER BY \"year\", \"emphh\", \"zone\"";
  return db.Query(sql, parameters);
}

// Counts only the rows of one type, group and year.
int CountConstraintRows(Database& db, int type, ConstraintGroup group, int year) {
  const QueryResult count = db.Query("SELECT count(*) AS totalnum FROM \"const\" WHERE \"contype\" = ? AND " +
                                         std::string(kGroupIs) + " AND \"year\" = ?",
                                     {Value(type), GroupValue(group), Value(year)});
  return static_cast<int>(count.rows.at(0).at(0).ToInteger());
}

// A total (type 2) selects only the zone and value, while other types also select the category.
// This is the layout CheckStoredConstraint reads: zone first, value last.
QueryResult CardConstraintRows(Database& db, int type, ConstraintGroup group, int year) {
  const std::string columns = type == 2 ? "\"zone\", \"value\"" : "\"zone\", \"type\", \"value\"";
  return db.Query("SELECT " + columns + " FROM \"const\" WHERE \"contype\" = ? AND " + std::string(kGroupIs) +
                      " AND \"year\" = ?",
                  {Value(type), GroupValue(group), Value(year)});
}

}  // namespace forecast::policy
