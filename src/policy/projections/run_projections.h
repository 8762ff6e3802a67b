#pragma once

#include "inputs/forecast_inputs.h"
#include "platform/database.h"
#include "platform/failure.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace forecast::policy {

// One period of a run projections table as the page shows it: every cell as text.
struct ProjectionLine {
  std::string year;                        // F1
  std::string population;                  // F2
  std::array<std::string, 8> employment;   // F3 to F10, by category
  std::string totalEmployment;             // F11
};

// The projections of the current run, at most six periods.
struct RunProjections {
  std::string runCode;
  std::string tableName;
  int periodCount = 0;                // the run's periods when the table was loaded
  std::vector<ProjectionLine> lines;  // one per period shown
};

inline constexpr int kMaxShownPeriods = 6;

// "Projections_" + run code.
std::string ProjectionsTableName(const std::string& runCode);

// Loads the current run's projections table: rows beyond the run's periods
// (after the two heading rows) are deleted for good, the run's forecast years
// are taken from the table, and the first six periods are returned. Throws
// platform::DatabaseError when the table cannot be read.
RunProjections LoadRunProjections(ForecastInputs& session);

// Why the lines cannot be written, naming the period and column of the first
// cell that is refused (a year: a whole number from 1900 to 2999; a count: a
// finite number not below zero, a number below zero being said so; an empty
// count stands). A Failure with that message when they cannot.
void CheckProjectionValues(const RunProjections& projections, const std::vector<std::string>& categoryNames);

// The sum of a period's employment categories (the texts given) and its total
// employment when they differ by more than the whole job the region's stored
// procedure rounds the total to; nothing when they agree or a cell is not a number.
struct EmploymentTotals {
  double sum = 0;
  double total = 0;
};
std::optional<EmploymentTotals> EmploymentTotalMismatch(const std::vector<std::string>& categories,
                                                        const std::string& total);

// Whether the region keeps Total Employment as the sum of its categories: every
// period row of its table Projections does. Where it does not (a total that
// counts jobs outside the categories), no run is held to it either.
bool RegionKeepsEmploymentTotals(platform::Database& db, int categoryCount);

// CheckProjectionValues with the region's category names, then the years: they
// must be the baseline's years of the same periods; then, where the region
// keeps them, the totals: a Failure naming the period, its year and the
// column. A Failure with the message when the lines may not be written.
void CheckRunProjections(const ForecastInputs& session, const RunProjections& projections);

// Writes the lines back into their rows in one transaction, then releases the
// input database and opens it again with its tables. A Failure saying
// "The projections could not be saved: " and the reason when it fails; a
// failed write changes nothing.
void SaveRunProjections(ForecastInputs& session, const RunProjections& projections);

// Releases the input database and opens it again with the ten tables the card
// writers and the run set-up use. A Failure with the reason when it cannot.
void ReopenInputDatabase(ForecastInputs& session);

}  // namespace forecast::policy
