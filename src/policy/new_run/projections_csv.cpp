/*
 * Turns a projections CSV file into the rows of a run projections table. ReadProjectionsCsv checks
 * the file's size, cell lengths, header, row shape, period count, years and numbers, and returns
 * every line after the header. CheckProjectionsCsvTotals then tests the employment sums against
 * the region's rule, and ReplaceProjectionRows writes the rows into a table. In the returned rows,
 * indices 0 and 1 are the heading rows and periods start at index 2; the two later functions rely
 * on this layout.
 */
#include "policy/new_run/projections_csv.h"

#include "platform/csv.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "policy/projections/run_projections.h"

#include <algorithm>
#include <cmath>

namespace forecast::policy {

namespace {

constexpr int kColumns = 11;
constexpr int kHeadingRows = 2;
// A text cell of the table, as the input database's text fields hold it.
constexpr size_t kMaxCellLength = 255;

// For example, 1 gives "1 forecast period" and 3 gives "3 forecast periods".
std::string PeriodsText(int count) {
  return std::to_string(count) + (count == 1 ? " forecast period" : " forecast periods");
}

std::string Where(size_t line, int column) {
  return "line " + std::to_string(line) + ", column F" + std::to_string(column);
}

}  // namespace

ProjectionRows ReadProjectionsCsv(const std::filesystem::path& file, int periods, int mostPeriods) {
  platform::CsvRows lines;
  try {
    // The read is capped at kMaxProjectionsFileBytes, and its failure is reworded to name the
    // projections file.
    lines = platform::ReadCsvFile(file, kMaxProjectionsFileBytes);
  } catch (const Failure& failure) {
    throw Failure(std::string("The projections file cannot be used: ") + failure.what());
  }
  const std::string name = file.filename().string();
  if (lines.empty()) throw Failure("The projections file " + name + " is empty.");
  // Cell lengths are checked on every line, the header and heading rows included, before any other
  // test.
  for (size_t l = 0; l < lines.size(); ++l) {
    for (size_t c = 0; c < lines[l].size(); ++c) {
      if (lines[l][c].size() > kMaxCellLength) {
        throw Failure("Line " + std::to_string(l + 1) + " of the projections file " + name + " holds a cell of " +
                      std::to_string(lines[l][c].size()) +
                      " characters; a cell of the projections table holds at most " + std::to_string(kMaxCellLength) +
                      ".");
      }
    }
  }
  const auto& header = lines.front();
  bool headerOk = header.size() == kColumns;
  // The loop stops at the first wrong name, and a header of the wrong length fails before any cell
  // is indexed.
  for (int c = 1; headerOk && c <= kColumns; ++c) {
    headerOk = platform::EqualsNoCase(platform::Trim(header[static_cast<size_t>(c - 1)]), "F" + std::to_string(c));
  }
  if (!headerOk) throw Failure("The first line of the projections file " + name + " must name the columns F1 to F11.");
  // Period rows are the lines after the header and the two heading rows: 7 lines give 7 - 1 - 2 =
  // 4. The max keeps a file of only a header at 0 rather than -2.
  const int periodRows = std::max(static_cast<int>(lines.size()) - 1 - kHeadingRows, 0);
  // Too few rows throws ShortProjectionsFile carrying the count held, so a caller can suggest a
  // shorter run.
  if (periodRows < periods) {
    throw ShortProjectionsFile("The projections file " + name + " holds " + PeriodsText(periodRows) +
                                   " after its two heading rows; the run is to have " + std::to_string(periods) + ".",
                               periodRows);
  }
  if (periodRows > mostPeriods) {
    throw Failure("The projections file " + name + " holds " + PeriodsText(periodRows) +
                  " after its two heading rows; a run has at most " + std::to_string(mostPeriods) +
                  ", the baseline's periods.");
  }
  double previousYear = 0;
  for (size_t l = 1; l < lines.size(); ++l) {
    auto& cells = lines[l];
    const size_t line = l + 1;
    // Heading rows must also have eleven cells, though their contents are not checked.
    if (cells.size() != kColumns) {
      throw Failure("Line " + std::to_string(line) + " of the projections file " + name + " has " +
                    std::to_string(cells.size()) + " cells instead of 11.");
    }
    if (l <= kHeadingRows) continue;
    for (int c = 1; c <= kColumns; ++c) {
      std::string& cell = cells[static_cast<size_t>(c - 1)];
      // Period cells are trimmed in place, so the returned rows hold trimmed text; heading rows
      // keep their text as read.
      cell = platform::Trim(cell);
      const auto number = platform::ParseNumber(cell);
      if (!number) {
        throw Failure("The projections file " + name + " holds \"" + cell + "\" at " + Where(line, c) +
                      ", which is not a number. Enter a number of zero or more.");
      }
      if (*number < 0) {
        throw Failure("The projections file " + name + " holds " + cell + " at " + Where(line, c) +
                      ", which is below zero. Enter a number of zero or more.");
      }
      // F1 must be a whole number from 1000 to 9999 and above the previous row's year, which
      // starts at 0. For example, 2005 then 2010 passes, but 2010 then 2010 fails.
      if (c == 1 && (*number != std::trunc(*number) || *number < 1000 || *number > 9999 || *number <= previousYear)) {
        throw Failure("The projections file " + name + " holds \"" + cell + "\" at " + Where(line, c) +
                      "; forecast years are four-digit years that rise from row to row.");
      }
      if (c == 1) previousYear = *number;
    }
  }
  return ProjectionRows(lines.begin() + 1, lines.end());
}

void CheckProjectionsCsvTotals(platform::Database& db, int categoryCount, const ProjectionRows& rows,
                               const std::filesystem::path& file) {
  // Regions that do not keep F11 as the sum of the categories skip this test.
  if (!RegionKeepsEmploymentTotals(db, categoryCount)) return;
  // Starts at index 2 to pass over the heading rows; r + 2 turns the index into the file's line
  // number.
  for (size_t r = kHeadingRows; r < rows.size(); ++r) {
    const auto& row = rows[r];
    if (row.size() != kColumns) continue;
    // With 4 categories the sum takes F3 to F6, which are row indices 2 to 5, and compares it with
    // F11 at index 10.
    const auto mismatch = EmploymentTotalMismatch({row.begin() + 2, row.begin() + 2 + categoryCount}, row[kColumns - 1]);
    if (!mismatch) continue;
    // The header is line 1 of the file.
    throw Failure("At line " + std::to_string(r + 2) + " (" + row[0] + ") of the projections file " +
                  file.filename().string() + " the employment categories F3 to F" + std::to_string(categoryCount + 2) +
                  " add up to " + platform::FormatShortest(mismatch->sum) + ", but Total Employment (F11) is " +
                  platform::FormatShortest(mismatch->total) +
                  ". The models take the categories: correct them, or make F11 their sum.");
  }
}

void ReplaceProjectionRows(platform::Database& db, const std::string& table, const ProjectionRows& rows) {
  // The delete and the inserts share one transaction, and Commit is reached only after every
  // insert has run.
  platform::Transaction transaction(db);
  const std::string quoted = platform::Database::QuoteIdentifier(table);
  db.Execute("DELETE FROM " + quoted);
  std::string columns;
  std::string marks;
  for (int c = 1; c <= kColumns; ++c) {
    // Builds the quoted column list F1 to F11 and eleven ? placeholders, so each row must hold
    // eleven cells, as ReadProjectionsCsv ensures.
    columns += (c > 1 ? ", " : "") + platform::Database::QuoteIdentifier("F" + std::to_string(c));
    marks += c > 1 ? ", ?" : "?";
  }
  for (const auto& row : rows) {
    std::vector<platform::Value> values;
    // Every cell is bound as text, and the heading rows are inserted too.
    for (const std::string& cell : row) values.emplace_back(cell);
    db.Execute("INSERT INTO " + quoted + " (" + columns + ") VALUES (" + marks + ")", values);
  }
  transaction.Commit();
}

}  // namespace forecast::policy
