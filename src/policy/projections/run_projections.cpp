/*
 * Reads, checks and writes the projections of the current forecast run. They are kept in a per-run
 * table of the input database whose first two records are headings, with one period in each later
 * record. LoadRunProjections trims that table to the run's period count, records the period years
 * in the session and returns the shown lines. CheckRunProjections checks each value's text and the
 * years, and compares employment totals with their categories when the region's own Projections
 * table keeps them consistent. SaveRunProjections writes the lines back in one transaction and
 * then reopens the input database.
 */
#include "policy/projections/run_projections.h"

#include "inputs/region_files.h"
#include "platform/database.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "policy/run_years.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace forecast::policy {

using platform::Database;
using platform::Transaction;
using platform::Value;

namespace {

// Period p is the record kHeadingRows + p - 1 moves after the first.
constexpr int kHeadingRows = 2;

// These tables are opened again each time the input database is reopened.
const std::vector<std::string>& ReopenedTables() {
  static const std::vector<std::string> tables = {"EMP_ATRMOD", "REG_COMMUTING", "REG_EMP_HH",     "RES_ATRMOD",
                                                  "VORAN-EMP_CARD", "VORAN-RES_CARD", "UN_EMP",  "Projections",
                                                  "REG_EMP",    "CONV_MATRIX"};
  return tables;
}

// Field names are F followed by a number. Column(3) gives F3, where the first employment category
// is stored.
std::string Column(int number) { return "F" + std::to_string(number); }

std::int16_t YearOf(const Value& value) {
  // The year is truncated toward zero, so 2010.7 gives 2010, and a value outside the int16 range
  // gives 0.
  const double year = std::trunc(value.ToDouble());
  if (year < std::numeric_limits<std::int16_t>::min() || year > std::numeric_limits<std::int16_t>::max()) return 0;
  return static_cast<std::int16_t>(year);
}

}  // namespace

// The run code is appended, so "BL" gives "Projections_BL".
std::string ProjectionsTableName(const std::string& runCode) { return "Projections_" + runCode; }

RunProjections LoadRunProjections(ForecastInputs& session) {
  RunProjections result;
  const int run = session.currentRunIndex;
  // Run indexes count from 1 up to kMaxRuns, and an input database must be open.
  if (run < 1 || run > kMaxRuns || !session.inputDatabase) {
    throw platform::DatabaseError("No forecast run is current, so there are no run projections to show.");
  }
  result.runCode = session.CurrentRunCode();
  result.tableName = ProjectionsTableName(result.runCode);
  result.periodCount = session.runTypePeriodCounts[static_cast<size_t>(run)];

  Database& db = *session.inputDatabase;
  auto table = db.OpenRecordset(result.tableName);
  {
    Transaction transaction(db);
    // Records beyond the headings and the run's periods are deleted from the end, in one committed
    // transaction, before anything is read.
    while (table->RecordCount() > result.periodCount + kHeadingRows) {
      table->MoveLast();
      table->Delete();
    }
    transaction.Commit();
  }

  const int available = std::max(0, table->RecordCount() - kHeadingRows);
  // Only periods present in both the run and the table, and at most kMaxPeriods, are read. With 5
  // periods but 3 data records, 3 are read.
  const int readable = std::min({result.periodCount, available, static_cast<int>(kMaxPeriods)});
  auto& years = session.forecastYears[static_cast<size_t>(run)];
  for (int p = 1; p <= readable; ++p) {
    // Each period moves from the first record, so it lands on its own record whatever the previous
    // position.
    table->MoveFirst();
    table->Move(kHeadingRows + p - 1);
    years[static_cast<size_t>(p)] = YearOf(table->Field("F1"));
    // Years are recorded for every read period, but lines are kept only for the first
    // kMaxShownPeriods.
    if (p > kMaxShownPeriods) continue;
    ProjectionLine line;
    // Fields are laid out as F1 year, F2 population, F3 onward the categories and F11 total
    // employment.
    line.year = table->Text("F1");
    line.population = table->Text("F2");
    for (int c = 1; c <= kMaxCategories; ++c) line.employment[static_cast<size_t>(c - 1)] = table->Text(Column(c + 2));
    line.totalEmployment = table->Text("F11");
    result.lines.push_back(std::move(line));
  }
  return result;
}

void ReopenInputDatabase(ForecastInputs& session) {
  // The old connection is dropped first, so when opening fails the session is left with no input
  // database.
  session.inputDatabase.reset();
  try {
    session.inputDatabase =
        Database::Open(inputs::RegionFile(session.appFolder, inputs::kInputDatabaseFile));
    for (const std::string& table : ReopenedTables()) session.inputDatabase->OpenRecordset(table);
  } catch (const Failure&) {
    throw;
  } catch (const std::exception& e) {
    throw Failure(e.what());
  }
}

void CheckProjectionValues(const RunProjections& projections, const std::vector<std::string>& categoryNames) {
  for (size_t p = 0; p < projections.lines.size(); ++p) {
    const ProjectionLine& line = projections.lines[p];
    const std::string period = "period " + std::to_string(p + 1) + (line.year.empty() ? "" : " (" + line.year + ")");
    const std::optional<double> year = platform::ParseNumber(platform::Trim(line.year));
    // A year, when given, must be a whole number from 1900 to 2999: 2010 passes, while 2010.5 and
    // 1850 do not.
    if (!line.year.empty() && (!year || std::trunc(*year) != *year || *year < 1900 || *year > 2999)) {
      throw Failure("The year \"" + line.year + "\" of " + period + " is not a year. Enter a four-digit year, such as 2010.");
    }
    std::vector<std::pair<std::string, const std::string*>> counts;
    for (size_t c = 0; c < line.employment.size(); ++c) {
      // A category takes the region's name where one is given; otherwise it is named by its
      // number, such as employment category 3.
      const std::string name = c < categoryNames.size() && !platform::Trim(categoryNames[c]).empty()
                                   ? platform::Trim(categoryNames[c])
                                   : "employment category " + std::to_string(c + 1);
      counts.emplace_back(name, &line.employment[c]);
    }
    counts.emplace_back("Total Employment", &line.totalEmployment);
    counts.emplace_back("Total population", &line.population);
    for (const auto& [name, text] : counts) {
      const std::string trimmed = platform::Trim(*text);
      // Blank values are allowed. A negative value is checked before an unparseable one, so "-5"
      // is reported as below zero and "abc" as not a number.
      if (trimmed.empty()) continue;
      const std::optional<double> number = platform::ParseNumber(trimmed);
      if (number && *number < 0) {
        throw Failure("The value " + trimmed + " of " + name + " in " + period +
                      " is below zero. Enter a number of zero or more.");
      }
      if (!number) {
        throw Failure("The value \"" + *text + "\" of " + name + " in " + period +
               " is not a number. Enter a number of zero or more, with digits and at most one decimal point.");
      }
    }
  }
}

// Returns the sum and the stated total when both parse and differ by more than the margin below.
// Any unparseable value gives no mismatch.
std::optional<EmploymentTotals> EmploymentTotalMismatch(const std::vector<std::string>& categories,
                                                        const std::string& total) {
  const std::optional<double> stated = platform::ParseNumber(platform::Trim(total));
  if (!stated) return std::nullopt;
  double sum = 0;
  for (const std::string& category : categories) {
    const std::optional<double> value = platform::ParseNumber(platform::Trim(category));
    if (!value) return std::nullopt;
    sum += *value;
  }
  // The region's procedure stores the total rounded to whole jobs.
  if (std::abs(sum - *stated) <= 0.5 + 1e-9 * std::max(1.0, std::abs(sum))) return std::nullopt;
  // Categories 100.4 and 200.4 sum to 300.8. A total of 301 is within 0.5, while a total of 302
  // gives a mismatch of 300.8 against 302.
  return EmploymentTotals{sum, *stated};
}

// True only when the region's Projections table has at least one data record, and every data
// record has a numeric F11 matching the sum of its first categoryCount categories. A missing table
// or column, or a category count out of range, gives false.
bool RegionKeepsEmploymentTotals(Database& db, int categoryCount) {
  if (categoryCount < 1 || categoryCount > kMaxCategories || !db.TableExists("Projections")) return false;
  const platform::QueryResult table = db.ReadTable("Projections");
  const int totalColumn = table.ColumnIndex("F11");
  if (totalColumn < 0 || table.rows.size() <= static_cast<size_t>(kHeadingRows)) return false;
  for (size_t r = kHeadingRows; r < table.rows.size(); ++r) {
    const platform::Row& row = table.rows[r];
    std::vector<std::string> categories;
    for (int c = 1; c <= categoryCount; ++c) {
      const int column = table.ColumnIndex(Column(c + 2));
      if (column < 0) return false;
      categories.push_back(row[static_cast<size_t>(column)].ToText());
    }
    const std::string total = row[static_cast<size_t>(totalColumn)].ToText();
    if (!platform::ParseNumber(platform::Trim(total)) || EmploymentTotalMismatch(categories, total)) return false;
  }
  return true;
}

void CheckRunProjections(const ForecastInputs& session, const RunProjections& projections) {
  const auto& names = session.regionSettings.empCategoryNames;
  // Category names are stored from index 1, so the first is skipped to line them up with
  // employment index 0.
  CheckProjectionValues(projections, {names.begin() + 1, names.end()});
  std::vector<int> years;
  for (const ProjectionLine& line : projections.lines) {
    // A blank year passes on to CheckRunYears as 0.
    years.push_back(static_cast<int>(platform::ParseNumber(platform::Trim(line.year)).value_or(0)));
  }
  CheckRunYears(session, years);
  const int count = session.regionSettings.empCategoryCount;
  // Totals are compared only when the region's own table already keeps them consistent; without an
  // open database the check stops here.
  if (!session.inputDatabase || !RegionKeepsEmploymentTotals(*session.inputDatabase, count)) return;
  for (size_t p = 0; p < projections.lines.size(); ++p) {
    const ProjectionLine& line = projections.lines[p];
    const auto mismatch = EmploymentTotalMismatch(
        {line.employment.begin(), line.employment.begin() + std::clamp(count, 0, kMaxCategories)}, line.totalEmployment);
    if (!mismatch) continue;
    const std::string year = platform::Trim(line.year);
    throw Failure("In period " + std::to_string(p + 1) + " (" + year + ") the employment categories add up to " +
                  platform::FormatShortest(mismatch->sum) + ", but the column Total Employment says " +
                  platform::FormatShortest(mismatch->total) + ". The models take the categories: correct them, or " +
                  "enter their sum as the Total Employment of " + year + ".");
  }
}

void SaveRunProjections(ForecastInputs& session, const RunProjections& projections) {
  // Every failure is reported with the same prefix.
  const auto refused = [](const std::string& reason) { return Failure("The projections could not be saved: " + reason); };
  if (!session.inputDatabase) throw refused("The input database is not open.");
  try {
    Database& db = *session.inputDatabase;
    auto table = db.OpenRecordset(projections.tableName);
    Transaction transaction(db);
    // Only lines that have a record are written, so lines beyond the table's data records are left
    // unwritten.
    const int rows = std::min<int>(static_cast<int>(projections.lines.size()), table->RecordCount() - kHeadingRows);
    for (int p = 1; p <= rows; ++p) {
      const ProjectionLine& line = projections.lines[static_cast<size_t>(p - 1)];
      table->MoveFirst();
      table->Move(kHeadingRows + p - 1);
      table->Edit();
      table->SetField("F1", Value(line.year));
      for (int c = 1; c <= kMaxCategories; ++c) {
        table->SetField(Column(c + 2), Value(line.employment[static_cast<size_t>(c - 1)]));
      }
      table->SetField("F11", Value(line.totalEmployment));
      table->SetField("F2", Value(line.population));
      table->Update();
    }
    // Commit runs only after every line is written, so an exception before it skips the commit.
    transaction.Commit();
  } catch (const std::exception& e) {
    throw refused(e.what());
  }
  try {
    // The database is reopened after the write. A failure there is reported as a failed save even
    // though the records were committed.
    ReopenInputDatabase(session);
  } catch (const Failure& e) {
    throw refused(e.what());
  }
}

}  // namespace forecast::policy
