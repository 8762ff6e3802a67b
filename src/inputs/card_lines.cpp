// What the EMPAL and DRAM card writers share: their tables, rows and constraint blocks.
#include "inputs/card_lines.h"

#include "inputs/card_text.h"
#include "inputs/model_cards.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "inputs/constraint_selection.h"
#include "inputs/constraint_table.h"

#include <cmath>

namespace forecast::inputs::card {

using platform::Database;
using platform::QueryResult;
using platform::Value;

// Period 1 starts at the region's current data year; a later period starts at the current run's
// forecast year for the period before. With data year "2015" and year 2020, period 1 gives
// "2015-2020".
std::string PeriodLabel(const ForecastInputs& session, int year, int period) {
  const std::string before = period == 1 ? session.regionSettings.currentDataYear
                                         : std::to_string(session.ForecastYear(session.currentRunIndex, period - 1));
  return before + "-" + std::to_string(year);
}

// The month and day are written without padding and the year modulo 100, so 3 March 2024 gives
// "<region>  3-3-" followed by 24 as formatted by FormatTwoDigits.
std::string TitleLine(const ForecastInputs& session, const platform::Clock& clock) {
  const platform::CalendarDate today = clock.Today();
  return session.regionSettings.regionName + "  " + std::to_string(today.month) + "-" + std::to_string(today.day) +
         "-" + FormatTwoDigits(today.year % 100);
}

std::string RunLine(const ForecastInputs& session, const std::string& periodLabel) {
  return session.CurrentRunCode() + " " + periodLabel;
}

// Takes the first four characters and the four after the dash: "2015-2020" gives six spaces,
// "2015", six spaces, "2020". A label of five characters or fewer gives an empty second year.
std::string YearsLine(const std::string& periodLabel) {
  const std::string before = periodLabel.size() >= 4 ? periodLabel.substr(0, 4) : periodLabel;
  const std::string after = periodLabel.size() > 5 ? periodLabel.substr(5, 4) : std::string();
  return std::string(6, ' ') + before + std::string(6, ' ') + after;
}

// Names are read from index 1 to count, each right-aligned in 8 columns; index 0 is never read.
std::string CategoryNamesLine(const std::array<std::string, 9>& names, int count) {
  std::string line;
  for (int k = 1; k <= count; ++k) line += PadLeft(names[static_cast<size_t>(k)], 8);
  return line;
}

int CheckedCategoryCount(int count, std::string_view kind) {
  if (count < 1 || count > kMaxCategories) {
    throw CardFailure("the region has " + std::to_string(count) + " " + std::string(kind) +
                      " categories; a card holds 1 to 8.");
  }
  return count;
}

// Every check is made before any card line exists. A braced initialiser evaluates left to right,
// so the first failure in listed order is the one thrown: no current run, then a closed database,
// then an out-of-range count.
CardStart BeginCard(const ForecastInputs& session, int year, int period, policy::ConstraintGroup group) {
  const std::string runCode = session.CurrentRunCode();
  if (runCode.empty()) throw CardFailure("no forecast run is current.");
  return CardStart{runCode,
                   RequiredDatabase(session.parmDatabase, "parmfiles.mdb"),
                   RequiredDatabase(session.inputDatabase, "BL_FORCST_IN.mdb"),
                   CheckedCategoryCount(session.regionSettings.empCategoryCount, "employment"),
                   CheckedCategoryCount(session.regionSettings.hhCategoryCount, "household"),
                   PeriodLabel(session, year, period),
                   policy::ConstraintTypeCode(session, year, group)};
}

void AppendHeadingLines(std::vector<std::string>& lines, const ForecastInputs& session, const platform::Clock& clock,
                        const CardStart& start) {
  lines.push_back(TitleLine(session, clock));
  lines.push_back(RunLine(session, start.periodLabel));
  lines.push_back(CategoryNamesLine(session.regionSettings.empCategoryNames, start.employment));
  lines.push_back(CategoryNamesLine(session.regionSettings.hhCategoryNames, start.households));
  lines.push_back(YearsLine(start.periodLabel));
}

Database& RequiredDatabase(const std::unique_ptr<Database>& db, std::string_view name) {
  if (!db) throw CardFailure("the database " + std::string(name) + " is not open.");
  return *db;
}

QueryResult ReadRequiredTable(Database& db, std::string_view table) {
  if (!db.TableExists(table)) {
    throw CardFailure("the table " + std::string(table) + " is missing from " + db.File().filename().string() + ".");
  }
  return db.ReadTable(table);
}

// A missing column is reported as a CardFailure, but a row index past the end, or a row shorter
// than the columns, throws std::out_of_range from at().
const Value& ColumnOf(const QueryResult& rows, size_t row, std::string_view column, std::string_view table) {
  const int index = rows.ColumnIndex(column);
  if (index < 0) throw CardFailure("the table " + std::string(table) + " has no column " + std::string(column) + ".");
  return rows.rows.at(row).at(static_cast<size_t>(index));
}

// An empty parameter table is shown to the user instead of thrown, and the caller receives nothing
// to go on with.
std::optional<platform::Row> FirstParameterRow(const QueryResult& table, platform::MessageSink& messages) {
  if (table.rows.empty()) {
    messages.Show(kDatabaseErrorMessage, "VORAN");
    return std::nullopt;
  }
  return table.rows.front();
}

QueryResult ProjectionRow(Database& db, const std::string& runCode, int year) {
  return ProjectionTableRow(db, "Projections_" + runCode, year);
}

// Returns only the first row whose F1 equals the year as a number; rows whose F1 is not a number
// are passed over. The row is moved out of the local copy, which is discarded anyway.
QueryResult ProjectionTableRow(Database& db, const std::string& table, int year) {
  QueryResult all = ReadRequiredTable(db, table);
  const int f1 = all.ColumnIndex("F1");
  if (f1 < 0) throw CardFailure("the table " + table + " has no column F1.");
  QueryResult found;
  found.columns = all.columns;
  for (platform::Row& row : all.rows) {
    const std::optional<double> rowYear = row[static_cast<size_t>(f1)].AsNumber();
    if (rowYear && *rowYear == year) {
      found.rows.push_back(std::move(row));
      return found;
    }
  }
  throw CardFailure("the table " + table + " has no row for the year " + std::to_string(year) + ".");
}

// Reads the code an already written card holds at its fixed columns. Only whole numbers 0 to 15
// count: "5" gives 5, while "5.5", "16", a line too short or a non-number give nothing.
std::optional<int> WrittenConstraintCode(const std::string& firstLine, policy::ConstraintGroup group) {
  const size_t column = group == policy::ConstraintGroup::Employee ? kEmpalCodeColumn : kDramCodeColumn;
  if (firstLine.size() < column + kCodeFieldWidth) return std::nullopt;
  const std::optional<double> code = platform::ParseNumber(platform::Trim(firstLine.substr(column, kCodeFieldWidth)));
  if (!code || *code != std::trunc(*code) || *code < 0 || *code > 15) return std::nullopt;
  return static_cast<int>(*code);
}

// For each constraint type whose bit the code includes, writes a count line of width 7 and then
// one line per row: first field 7 wide, second field 5 wide except for type 2, and the last column
// 10 wide.
void AppendConstraintBlocks(std::vector<std::string>& lines, Database& db, policy::ConstraintGroup group, int year,
                            int code, const policy::ConstraintLimits& limits) {
  for (int type = 1; type <= policy::kConstraintTypeCount; ++type) {
    if (!policy::CodeIncludesType(code, type)) continue;
    lines.push_back(PadLeft(std::to_string(policy::CountConstraintRows(db, type, group, year)), 7));
    const QueryResult rows = policy::CardConstraintRows(db, type, group, year);
    for (const platform::Row& row : rows.rows) {
      // The table may have been filled by other means: a row the models cannot read stops the card.
      policy::CheckStoredConstraint(row, type, limits, group);
      std::string line = PadLeft(row[0].ToText(), 7);
      if (type != 2) line += PadLeft(row[1].ToText(), 5);
      line += PadLeft(row.back().ToText(), 10);
      lines.push_back(std::move(line));
    }
  }
}

// A null lines pointer means there is nothing to write, and a non-empty failure is the reason the
// card could not be built. A write that fails replaces that reason. Only when there is no reason
// does the card stay; otherwise the file is removed and a CardFailure is thrown.
void FinishCard(const std::filesystem::path& file, const std::string& what, const std::vector<std::string>* lines,
                const std::string& failure) {
  std::string why = failure;
  if (lines && !platform::WriteTextLines(file, *lines, platform::Durability::WorkingFile)) why = "the file " + file.string() + " cannot be written.";
  if (why.empty()) return;
  // A card left from an earlier run must not pass for this one.
  platform::RemoveFileIfExists(file);
  throw CardFailure("The " + what + " cannot be written: " + why, "VORAN");
}

}  // namespace forecast::inputs::card
