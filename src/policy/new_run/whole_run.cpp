/*
 * Decides whether a run can be forecast. Its projections table must exist, have an F1 column and
 * hold a whole-number year in every period row. Those years then go to CheckRunYears. Every
 * problem becomes a Failure naming the run and a remedy: the baseline is told to fix the region's
 * Projections table, and any other run is told to delete itself with the printed command and be
 * set up again.
 */
#include "policy/new_run/whole_run.h"

#include "platform/database.h"
#include "platform/text.h"
#include "policy/projections/run_projections.h"
#include "policy/run_years.h"

#include <cmath>

namespace forecast::policy {

namespace {

constexpr int kHeadingRows = 2;

// The years of the first `periods` period rows, or the reason they cannot be read.
std::string ReadYears(const platform::Database& db, const std::string& table, int periods, std::vector<int>* years) {
  if (!db.TableExists(table)) return "its projections table " + table + " is missing.";
  const platform::QueryResult rows = db.ReadTable(table);
  const int column = rows.ColumnIndex("F1");
  // The count of period rows is the table's rows minus the two headings.
  const int held = static_cast<int>(rows.rows.size()) - kHeadingRows;
  // A missing F1 column is reported like too few rows; max keeps the count at 0 when the table has
  // fewer than two rows.
  if (column < 0 || held < periods) {
    return "it has " + std::to_string(periods) + " forecast periods, but its projections table " + table +
           " holds " + std::to_string(std::max(held, 0)) + ".";
  }
  for (int p = 1; p <= periods; ++p) {
    // Period p is at zero-based row 1 + p, but the message counts rows from 1, so p = 1 reads
    // index 2 and reports "row 3".
    const auto year = rows.rows[static_cast<size_t>(kHeadingRows + p - 1)][static_cast<size_t>(column)].AsNumber();
    // Empty or text cells, infinities, NaN and fractions such as 2010.5 are refused. The bound of
    // 99999 keeps the cast to int in range.
    if (!year || !std::isfinite(*year) || *year != std::trunc(*year) || std::abs(*year) > 99999) {
      return "row " + std::to_string(kHeadingRows + p) + " of its projections table " + table + " gives no year.";
    }
    years->push_back(static_cast<int>(*year));
  }
  return {};
}

}  // namespace

std::string DeleteRunCommandText(const ForecastInputs& session, const std::string& code) {
  // The project folder is quoted, so a path with blanks stays one argument.
  return "forecast delete-run --project \"" + session.appFolder.string() + "\" --code " + code;
}

void RequireWholeRun(const ForecastInputs& session, int run) {
  // The index is checked against both the run count and the array bound before the code is read.
  if (run < 1 || run > session.runTypeCount || run > kMaxRuns) throw Failure("No forecast run is current.");
  const std::string& code = session.runTypeCodes[static_cast<size_t>(run)];
  if (!session.inputDatabase) throw Failure("The input database is not open.");
  std::string problem;
  std::vector<int> years;
  try {
    problem = ReadYears(*session.inputDatabase, ProjectionsTableName(code), session.PeriodCount(run), &years);
  } catch (const platform::DatabaseError& e) {
    problem = std::string("its projections table cannot be read: ") + e.what();
  }
  const std::string start = "The forecast run " + code + " cannot be forecast: ";
  // The baseline is made from the region's own tables at every start and is never deleted.
  if (!problem.empty() && platform::EqualsNoCase(code, "BL")) {
    throw Failure(start + problem + " Please make the region's Projections table hold a row for each of the forecast "
                                    "time periods in settings.txt.");
  }
  const std::string remove = "remove it with " + DeleteRunCommandText(session, code) + " and set it up again.";
  // Table problems are reported before the years are compared, so CheckRunYears only ever sees a
  // full list.
  if (!problem.empty()) throw Failure(start + problem + " It was not set up completely; " + remove);
  try {
    CheckRunYears(session, years);
  } catch (const Failure& collides) {
    // CheckRunYears' message is kept and framed with the run's name and both remedies.
    throw Failure(start + collides.what() + " Correct the years of its projections, or " + remove);
  }
}

}  // namespace forecast::policy
