#pragma once

#include "inputs/forecast_inputs.h"
#include "platform/csv.h"
#include "platform/database.h"
#include "platform/failure.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::policy {

// The rows of a run projections table as a CSV file gives them: a header line
// naming F1 to F11, then the two heading rows and one row per period.
using ProjectionRows = std::vector<std::vector<std::string>>;

// The largest projections file: the header, the two heading rows and ten
// periods of a few kilobytes each. A larger file is refused before it is read.
inline constexpr std::uintmax_t kMaxProjectionsFileBytes = 4096 * (kMaxPeriods + 3);

// Reads and checks a projections file for a run of `periods` periods: a
// regular file of at most kMaxProjectionsFileBytes (saved by a spreadsheet or
// not: byte-order mark, CR LF and quoted fields are read), cells of at most
// 255 characters, the header, eleven cells on every row, at least `periods` and at most ten period
// rows (at most `mostPeriods`), four-digit years that rise, and numbers that are not negative in every
// other cell. The rows after the header, else a Failure naming the row and
// column at fault.
// A file of fewer period rows than the run is to have is a ShortProjectionsFile.
ProjectionRows ReadProjectionsCsv(const std::filesystem::path& file, int periods, int mostPeriods = kMaxPeriods);

// A projections file with fewer period rows than asked for.
class ShortProjectionsFile : public Failure {
 public:
  ShortProjectionsFile(const std::string& message, int held) : Failure(message), held_(held) {}
  int PeriodsHeld() const { return held_; }

 private:
  int held_;
};

// Where the region keeps Total Employment (F11) as the sum of its first
// `categoryCount` categories, a Failure naming the first period row of the
// file whose categories do not add up to it.
void CheckProjectionsCsvTotals(platform::Database& db, int categoryCount, const ProjectionRows& rows,
                               const std::filesystem::path& file);

using platform::ParseCsv;

// Replaces every row of a run projections table by the rows, as text, in one transaction.
void ReplaceProjectionRows(platform::Database& db, const std::string& table, const ProjectionRows& rows);

}  // namespace forecast::policy
