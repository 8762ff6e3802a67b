#pragma once
// Comma-separated text as spreadsheets save it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forecast::platform {

// Comma-separated text as spreadsheets save it: an optional UTF-8 byte-order
// mark, lines ended by CR LF, LF or CR, fields split at commas, double quotes
// around a field keep commas and line breaks, "" inside quotes is one quote.
// Lines without any content are skipped.
using CsvRows = std::vector<std::vector<std::string>>;
CsvRows ParseCsv(std::string_view text);

// One line of CSV text, without its end: a field holding a comma, a quote or a
// line break is quoted.
std::string CsvLine(const std::vector<std::string>& fields);

// Reads a CSV file of at most maxBytes. Refused with a Failure naming the file,
// before anything is read whole: a path that is not a regular file (a folder, a
// device, a pipe), or a file larger than maxBytes.
CsvRows ReadCsvFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Writes the rows as CSV lines ended by CR LF, through a temporary file.
bool WriteCsvFile(const std::filesystem::path& file, const CsvRows& rows);

}  // namespace forecast::platform
