#pragma once

#include "core/session_state.h"
#include "platform/database.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::policy {

// The rows of a run projections table as a CSV file gives them: a header line
// naming F1 to F11, then the two heading rows and one row per period.
using ProjectionRows = std::vector<std::vector<std::string>>;

// Reads and checks a projections file for a run of `periods` periods: the
// header, eleven cells on every row, at least `periods` and at most ten period
// rows, four-digit years that rise, and numbers that are not negative in every
// other cell. "" when the rows may be used, else the message naming the row
// and column at fault.
std::string ReadProjectionsCsv(const std::filesystem::path& file, int periods, ProjectionRows* rows);

// The cells of CSV text, line by line: fields split at commas, double quotes
// around a field keep commas and line breaks, "" inside quotes is one quote.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

// Replaces every row of a run projections table by the rows, as text, in one transaction.
void ReplaceProjectionRows(platform::Database& db, const std::string& table, const ProjectionRows& rows);

}  // namespace forecast::policy
