#pragma once
// Converting one Access database into SQLite, table by table, with a report of what came over.

#include "platform/child_process.h"
#include "platform/failure.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace forecast::inputs {

// What one Access database became: its tables with their row counts, what
// could not come over and every value that changed on the way.
struct AccessConversionReport {
  struct Table {
    std::string name;
    std::int64_t rows = 0;
  };
  std::filesystem::path source;
  std::string engine;  // "Jet 3", "Jet 4", "ACE 12", ...
  std::vector<Table> tables;
  std::vector<std::string> notCarriedOver;
  std::vector<std::string> changedValues;
  // Names of the saved queries and modules, for the procedure "transfer".
  std::vector<std::string> queries;
  std::vector<std::string> modules;
  // The SQL of the saved query "transfer" as Access wrote it, when it can be
  // put back together; otherwise why not.
  std::string transferSql;
  std::string transferUnreadable;

  // The report's text: the file, then the tables, then the two lists.
  std::vector<std::string> Lines() const;
};

// A table, and the columns of it, that the program needs in a database.
struct RequiredTable {
  std::string name;
  std::vector<std::string> columns;
};

// The worker program that reads an Access file, installed with the model
// programs (forecast-access-worker SOURCE TEMPORARY, its report on
// descriptor platform::kChildChannel).
inline constexpr const char* kAccessConversionWorkerName = "forecast-access-worker";
std::filesystem::path AccessConversionWorker();

// Time and memory the conversion of a file may take: a few seconds a megabyte.
platform::ChildLimits ConversionLimits(std::uintmax_t fileBytes);

// Converts the Access file into a new SQLite file at target, laid out as the
// program's own databases: a table for each table of the file, its columns in
// their order (Integer and Byte as 16-bit integers, Long as integers, Single,
// Double and Currency as doubles, Yes/No as 1/0, dates as ISO text, text as
// text, binary and OLE as BLOB) and its rows in the order the file keeps them.
// The reading runs in the worker program, a process of its own started
// afresh for the file, within the limits; the copy is written
// in one transaction and then checked (integrity, each table's rows against
// the count the Access table keeps, the required tables and columns). On any
// failure target does not exist afterwards. Target must not exist before. A
// failure throws a Failure naming the file and, where known, the table and the
// reason.
AccessConversionReport ConvertAccessFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                         const std::vector<RequiredTable>& required = {});
// The same with given limits and worker program, for tests of the limits and
// of workers that fail.
AccessConversionReport ConvertAccessFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                         const std::vector<RequiredTable>& required, const platform::ChildLimits& limits,
                                         const std::filesystem::path& worker = AccessConversionWorker());

// The worker program's side: reads the Access file and writes its copy to
// temporary in one transaction, reporting line by line on the channel, a
// failure included. Its exit code: 0 when the copy is whole.
int RunAccessConversionWorker(const std::filesystem::path& source, const std::filesystem::path& temporary,
                              int channel);

// An Access date (days from 1899-12-30, the fraction the time of day, which
// counts forward also for days before 1899-12-30) as "YYYY-MM-DD HH:MM:SS",
// with ".mmm" when it has milliseconds; false outside the years 0 to 9999.
bool AccessDateText(double days, std::string* text);

}  // namespace forecast::inputs
