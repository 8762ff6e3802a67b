#pragma once

#include "inputs/forecast_inputs.h"
#include "platform/failure.h"

#include <array>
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
// cell that is not a number (a year: a whole number from 1900 to 2999; a count:
// a finite number not below zero; an empty count stands). A Failure with that
// message when they cannot.
void CheckProjectionValues(const RunProjections& projections, const std::vector<std::string>& categoryNames);

// CheckProjectionValues with the region's category names, then the years: they
// must be the baseline's years of the same periods. A Failure with the message
// when the lines may not be written.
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
