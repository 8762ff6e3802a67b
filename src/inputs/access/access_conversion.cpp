// Converting one Access database into SQLite, table by table, with a report of what came over.
#include "inputs/access/access_conversion.h"

#include "inputs/access/access_saved_query.h"
#include "platform/access_reader.h"
#include "platform/database.h"
#include "platform/database_format.h"
#include "platform/kill_point.h"
#include "platform/process_runner.h"
#include "platform/temporary_file.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <map>

#include <unistd.h>

namespace forecast::inputs {

using platform::AccessType;
using platform::AccessValue;
using platform::Database;
using platform::FieldDefinition;
using platform::FieldType;
using platform::Value;

namespace {

// The worker reports line by line: a word, a tab and its fields.
constexpr const char* kTable = "TABLE";        // a table is being read
constexpr const char* kRows = "ROWS";          // a table is written: name, rows
constexpr const char* kSkipped = "SKIPPED";    // something not carried over
constexpr const char* kChanged = "CHANGED";    // values that changed
constexpr const char* kQuery = "QUERY";        // a saved query's name
constexpr const char* kModule = "MODULE";      // a module's name
constexpr const char* kTransfer = "TRANSFER";  // the SQL of the saved query "transfer", or ""
constexpr const char* kTransferUnreadable = "NOTRANSFER";  // why it cannot be read
constexpr const char* kError = "ERROR";
constexpr const char* kDone = "DONE";

// The worker's exit code after a failure it reported.
constexpr int kWorkerFailedExit = 70;

// Names may hold any character; tabs, line ends and % travel escaped.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The % is escaped along with the rest, so Unescape is the exact inverse; a name "a\tb"
    // travels as "a%09b".
    if (c == '%') out += "%25";
    else if (c == '\t') out += "%09";
    else if (c == '\n') out += "%0A";
    else if (c == '\r') out += "%0D";
    else out += c;
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A % needs two characters after it; one within the last two positions is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Escape leaves no tab or line end inside a field, so each message is one line that
// ReadChildReport can split back into its word and fields.
void Send(int channel, const std::string& word, const std::vector<std::string>& fields) {
  std::string line = word;
  for (const std::string& field : fields) line += "\t" + Escape(field);
  line += "\n";
  // The Failure propagates to RunAccessConversionWorker, which reports it as ERROR and ends with
  // kWorkerFailedExit.
  if (!platform::WriteAll(channel, line)) throw Failure("the report channel closed");
}

// One carried-over column. source maps it back into the Access row, and the counters filled by
// Convert become CHANGED lines after the table is written.
struct ColumnPlan {
  std::size_t source = 0;  // index in the Access row
  AccessType type = AccessType::Unknown;
  FieldDefinition field;
  std::int64_t changed = 0;     // values that had to change
  std::int64_t inexact = 0;     // currency values held as the nearest double
  bool widened = false;         // a Single was met
};

// Returns false for Attachment and Unknown columns, which ConvertTable then reports as skipped and
// leaves out of the copy.
bool PlanColumn(const platform::AccessColumn& column, FieldDefinition* field) {
  field->name = column.name;
  switch (column.type) {
    case AccessType::Boolean: field->type = FieldType::Boolean; return true;
    case AccessType::Byte:
    case AccessType::Integer: field->type = FieldType::Integer16; return true;
    case AccessType::Long: field->type = FieldType::Integer32; return true;
    case AccessType::Currency:
    case AccessType::Decimal:
    case AccessType::Single:
    case AccessType::Double: field->type = FieldType::Double; return true;
    case AccessType::DateTime:
    case AccessType::Text:
    case AccessType::Memo:
    case AccessType::Guid: field->type = FieldType::Text; return true;
    case AccessType::Binary:
    case AccessType::Ole: field->type = FieldType::Blob; return true;
    case AccessType::Attachment:
    case AccessType::Unknown: break;
  }
  return false;
}

// Turns one Access value into a database value and counts in plan each value it had to alter or
// could only approximate.
Value Convert(const AccessValue& value, ColumnPlan& plan) {
  switch (value.kind) {
    case AccessValue::Kind::Null: return Value();
    case AccessValue::Kind::Integer: return Value(value.integer);
    case AccessValue::Kind::Currency: {
      // Currency arrives as an integer in ten-thousandths: 12345 becomes 1.2345.
      const double amount = static_cast<double>(value.integer) / 10000.0;
      // 15000 (1.5) is a multiple of 625 and so is exact as a double; 12345 leaves remainder 470
      // after dividing by 625, so it is counted as inexact.
      if (value.integer % 10000 != 0 && value.integer % 625 != 0) ++plan.inexact;  // 1/16 and its multiples are exact
      return Value(amount);
    }
    case AccessValue::Kind::Single:
      plan.widened = true;
      // A Single shares the Double path, so a non-finite Single is also emptied and counted.
      [[fallthrough]];
    case AccessValue::Kind::Double:
      // NaN and infinities have no place in the copy, so they become NULL and are counted as
      // changed.
      if (!std::isfinite(value.real)) {
        ++plan.changed;
        return Value();
      }
      return Value(value.real);
    case AccessValue::Kind::Date: {
      std::string text;
      // Dates outside the years 0 to 9999 become NULL and are counted as changed.
      if (!AccessDateText(value.real, &text)) {
        ++plan.changed;
        return Value();
      }
      return Value(text);
    }
    case AccessValue::Kind::Decimal: {
      // More than 15 significant digits do not all survive in a double.
      const std::size_t digits = value.bytes.find_first_not_of("-0.") == std::string::npos
                                     ? 0
                                     : std::count_if(value.bytes.begin() + static_cast<std::ptrdiff_t>(value.bytes.find_first_not_of("-0.")),
                                                     value.bytes.end(), [](char c) { return c != '.'; });
      if (digits > 15) ++plan.inexact;
      // Decimal values arrive as text. Digits are counted from the first character that is not
      // '-', '0' or '.', with dots excluded: "-0.0012345678901234567" has 17 and is counted as
      // inexact.
      return Value(std::strtod(value.bytes.c_str(), nullptr));
    }
    case AccessValue::Kind::Text: return Value(value.bytes);
    case AccessValue::Kind::Bytes: return Value(platform::Bytes{value.bytes});
  }
  return Value();
}

// Reads the whole table into memory before creating it in the copy, so the row count can be
// checked and the AutoNumber choice made before anything is written.
void ConvertTable(platform::AccessReader& reader, Database& db, const std::string& name, int channel) {
  Send(channel, kTable, {name});
  const platform::AccessTable table = reader.Table(name);
  // The check follows reader.Table, so a table the reader cannot open fails first, but a reserved
  // name always fails before anything is written.
  if (platform::ToLower(name).rfind("sqlite_", 0) == 0) {
    throw Failure("table " + name + ": the name is reserved by the database engine");
  }
  if (table.hasValidationRule) Send(channel, kSkipped, {"validation rule of table " + name});
  std::vector<ColumnPlan> plans;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const platform::AccessColumn& column = table.columns[i];
    // Validation rules are only reported. The copy does not enforce them.
    if (column.hasValidationRule) Send(channel, kSkipped, {"validation rule of column " + name + "." + column.name});
    ColumnPlan plan;
    plan.source = i;
    plan.type = column.type;
    if (!PlanColumn(column, &plan.field)) {
      Send(channel, kSkipped,
           {(column.type == AccessType::Attachment ? std::string("attachment column ") : platform::AccessTypeName(column.type) + " column ") +
            name + "." + column.name});
      continue;
    }
    plans.push_back(plan);
  }
  std::vector<platform::Row> rows;
  reader.ReadRows(name, [&](std::vector<AccessValue>& values) {
    platform::Row row;
    row.reserve(plans.size());
    // Row values are taken by each plan's source index, so skipped columns simply drop out and
    // plan order matches the created fields.
    for (ColumnPlan& plan : plans) row.push_back(Convert(values[plan.source], plan));
    rows.push_back(std::move(row));
  });
  // A shortfall against the count the Access table stores fails the whole conversion rather than
  // writing a partial table.
  if (static_cast<std::int64_t>(rows.size()) != table.storedRowCount) {
    throw Failure("table " + name + ": " + std::to_string(rows.size()) + " rows could be read of the " +
                  std::to_string(table.storedRowCount) + " the table holds");
  }
  // An AutoNumber becomes the database's own automatic key, so that rows the
  // program adds are numbered on, but only where that keeps the stored order.
  for (std::size_t c = 0; c < plans.size(); ++c) {
    // The break below ends the loop at the first AutoNumber column stored as Integer32, so at most
    // one column per table can become the automatic key.
    if (!table.columns[plans[c].source].autoNumber || plans[c].field.type != FieldType::Integer32) continue;
    bool increasing = true;
    for (std::size_t r = 0; r < rows.size() && increasing; ++r) {
      // Every value must be an integer and strictly greater than the one before. 1, 2, 5
      // qualifies; 1, 3, 2, or any NULL, does not.
      increasing = rows[r][c].IsInteger() && (r == 0 || rows[r][c].ToInteger() > rows[r - 1][c].ToInteger());
    }
    plans[c].field.autoKey = increasing;
    if (!increasing) {
      Send(channel, kSkipped, {"AutoNumber numbering of column " + name + "." + plans[c].field.name +
                                   " (its values do not rise in stored order; they stay as plain numbers)"});
    }
    break;
  }
  std::vector<FieldDefinition> fields;
  for (const ColumnPlan& plan : plans) fields.push_back(plan.field);
  // A table whose columns were all skipped cannot be created and fails the conversion.
  if (fields.empty()) throw Failure("table " + name + ": no column can be carried over");
  db.CreateTable(name, fields);
  std::string marks;
  // With three fields, marks is "?, ?, ?".
  for (std::size_t i = 0; i < fields.size(); ++i) marks += i ? ", ?" : "?";
  const std::string insert = "INSERT INTO " + Database::QuoteIdentifier(name) + " VALUES (" + marks + ")";
  // Rows are inserted in the order the reader delivered them, inside the worker's single
  // transaction.
  for (const platform::Row& row : rows) db.Execute(insert, row);
  for (const ColumnPlan& plan : plans) {
    const std::string where = "table " + name + ", column " + plan.field.name + ": ";
    if (plan.changed > 0) {
      // The same changed counter serves dates that could not be written and doubles that are not
      // numbers, so the column's Access type chooses the wording.
      Send(channel, kChanged, {where + std::to_string(plan.changed) +
                                   (plan.type == AccessType::DateTime ? " dates outside the years 0 to 9999" : " values that are not numbers") +
                                   " left empty"});
    }
    if (plan.widened) Send(channel, kChanged, {where + "Single values widened to double"});
    if (plan.inexact > 0) {
      // Only Decimal and Currency values raise inexact, so any type other than Decimal is labelled
      // Currency.
      Send(channel, kChanged, {where + std::to_string(plan.inexact) + " " +
                                   (plan.type == AccessType::Decimal ? "Decimal" : "Currency") +
                                   " values held as the nearest double"});
    }
  }
  // ROWS is sent last, after the inserts. ReadChildReport records the table from it and clears the
  // table under way.
  Send(channel, kRows, {name, std::to_string(rows.size())});
}

// Copies every table of the file into a newly created database within one transaction. Other
// objects are only reported. DONE is sent after the commit, so a parent that sees DONE knows the
// copy was committed.
int ConvertInWorker(const std::filesystem::path& source, const std::filesystem::path& temporary, int channel) {
  auto reader = platform::OpenAccessReader(source);
  auto db = Database::Open(temporary, Database::Mode::Create);
  platform::Transaction transaction(*db);
  // Object kinds listed here are reported as not carried over. Any other kind that is not a table
  // is passed over without a line.
  const std::map<platform::AccessObjectKind, std::string> others = {
      {platform::AccessObjectKind::LinkedTable, "linked table "}, {platform::AccessObjectKind::Query, "saved query "},
      {platform::AccessObjectKind::Form, "form "},                {platform::AccessObjectKind::Report, "report "},
      {platform::AccessObjectKind::Macro, "macro "},              {platform::AccessObjectKind::Module, "module "}};
  for (const platform::AccessObject& object : reader->Objects()) {
    if (object.kind == platform::AccessObjectKind::Table) {
      ConvertTable(*reader, *db, object.name, channel);
      continue;
    }
    // Queries behind forms and reports ("~sq_") go with them.
    if (object.name.rfind("~sq_", 0) == 0 || object.name.rfind("MSys", 0) == 0) continue;
    const auto kind = others.find(object.kind);
    if (kind == others.end()) continue;
    Send(channel, kSkipped, {kind->second + object.name});
    if (object.kind == platform::AccessObjectKind::Query) {
      Send(channel, kQuery, {object.name});
      // The name is compared without regard to case. A refused query becomes NOTRANSFER, while any
      // other exception fails the whole conversion.
      if (platform::EqualsNoCase(object.name, "transfer")) {
        try {
          Send(channel, kTransfer, {SavedQuerySql(reader->SavedQueryRows(object.name))});
        } catch (const QueryRefused& refused) {
          Send(channel, kTransferUnreadable, {refused.what()});
        }
      }
    }
    if (object.kind == platform::AccessObjectKind::Module) Send(channel, kModule, {object.name});
  }
  // Relationships are reported only as a count, not one by one.
  if (const int relationships = reader->RelationshipCount(); relationships > 0) {
    Send(channel, kSkipped, {platform::CountOf(relationships, "relationship")});
  }
  transaction.Commit();
  // The database is released before DONE is sent, so the file is no longer held open by the worker
  // when the parent goes on to check it.
  db.reset();
  Send(channel, kDone, {});
  return 0;
}

// Renames without replacing: a target that appeared meanwhile stays untouched.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (::link(from.c_str(), to.c_str()) != 0) {
    // A file system without hard links: a plain rename, once more sure the target is free.
    if (errno == EEXIST || std::filesystem::exists(to, ec)) return false;
    std::filesystem::rename(from, to, ec);
    return !ec;
  }
  // A failure to remove the temporary name is not reported; the target is already in place.
  std::filesystem::remove(from, ec);
  return true;
}

// Reads the child's lines into the report; the table under way and any error.
void ReadChildReport(const std::string& output, AccessConversionReport* report, std::string* currentTable,
                     std::string* error, bool* done) {
  // Words it does not know are ignored, and so is a ROWS line without its count.
  for (const std::string& line : platform::Split(output, '\n')) {
    if (line.empty()) continue;
    std::vector<std::string> fields = platform::Split(line, '\t');
    for (std::string& field : fields) field = Unescape(field);
    const std::string& word = fields[0];
    const std::string first = fields.size() > 1 ? fields[1] : std::string();
    if (word == kTable) {
      *currentTable = first;
    } else if (word == kRows && fields.size() > 2) {
      // The count arrives as decimal text; CheckCopy later compares it with the rows actually in
      // the copy.
      report->tables.push_back({first, std::stoll(fields[2])});
      currentTable->clear();
    } else if (word == kSkipped) {
      report->notCarriedOver.push_back(first);
    } else if (word == kChanged) {
      report->changedValues.push_back(first);
    } else if (word == kQuery) {
      report->queries.push_back(first);
    } else if (word == kModule) {
      report->modules.push_back(first);
    } else if (word == kTransfer) {
      report->transferSql = first;
    } else if (word == kTransferUnreadable) {
      report->transferUnreadable = first;
    } else if (word == kError) {
      *error = first;
    } else if (word == kDone) {
      *done = true;
    }
  }
}

// The written copy, checked before anyone relies on it; "" when sound.
std::string CheckCopy(const std::filesystem::path& file, const AccessConversionReport& report,
                      const std::vector<RequiredTable>& required) {
  // Any exception while opening or querying the copy becomes the returned problem text instead of
  // propagating.
  try {
    const auto db = Database::Open(file, Database::Mode::ReadOnly);
    const platform::QueryResult integrity = db->Query("PRAGMA integrity_check");
    // SQLite's integrity check answers a single row "ok" when it finds nothing wrong.
    if (integrity.rows.empty() || integrity.rows[0][0].ToText() != "ok") return "the copy fails its integrity check";
    for (const AccessConversionReport::Table& table : report.tables) {
      // Each table named in a ROWS line is counted again in the written file.
      const std::int64_t rows =
          db->Query("SELECT count(*) FROM " + Database::QuoteIdentifier(table.name)).rows.at(0).at(0).ToInteger();
      if (rows != table.rows) {
        return "table " + table.name + " holds " + std::to_string(rows) + " rows in the copy instead of " +
               std::to_string(table.rows);
      }
    }
    // The required tables and their columns are checked only after the counts, so the first
    // problem found is the one returned.
    for (const RequiredTable& table : required) {
      if (!db->TableExists(table.name)) return "the table " + table.name + " that the program needs is missing";
      for (const std::string& column : table.columns) {
        if (!db->ColumnExists(table.name, column)) {
          return "table " + table.name + ": the column " + column + " that the program needs is missing";
        }
      }
    }
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace

// For a file with one table the lines read: the file name with its engine, "  Tables:", "
// Zones: 40 rows", then the two lists, each with "nothing" or "none" when empty.
std::vector<std::string> AccessConversionReport::Lines() const {
  std::vector<std::string> lines;
  // The engine is shown in parentheses only when format detection named one.
  lines.push_back(source.filename().string() + (engine.empty() ? "" : " (" + engine + ")"));
  lines.push_back("  Tables:");
  for (const Table& table : tables) lines.push_back("    " + table.name + ": " + std::to_string(table.rows) + " rows");
  if (tables.empty()) lines.push_back("    none");
  lines.push_back("  Not carried over:");
  for (const std::string& item : notCarriedOver) lines.push_back("    " + item);
  if (notCarriedOver.empty()) lines.push_back("    nothing");
  lines.push_back("  Values that changed:");
  for (const std::string& item : changedValues) lines.push_back("    " + item);
  if (changedValues.empty()) lines.push_back("    none");
  return lines;
}

std::filesystem::path AccessConversionWorker() {
  return platform::InstalledProgramsFolder() / kAccessConversionWorkerName;
}

int RunAccessConversionWorker(const std::filesystem::path& source, const std::filesystem::path& temporary,
                              int channel) {
  // Every exception becomes one ERROR line and exit code 70. The line is written without Send, so
  // a closed channel cannot throw a second time here.
  try {
    return ConvertInWorker(source, temporary, channel);
  } catch (const std::exception& e) {
    platform::WriteAll(channel, std::string(kError) + "\t" + Escape(e.what()) + "\n");
  } catch (...) {
    platform::WriteAll(channel, std::string(kError) + "\tan unexpected error\n");
  }
  return kWorkerFailedExit;
}

// The limits grow with the source size. A 0-byte file counts as 1 MiB: 15 s and 1 GiB. A 10 MiB
// file counts as 11: 65 s, and 1 GiB plus 640 MiB.
platform::ChildLimits ConversionLimits(std::uintmax_t fileBytes) {
  platform::ChildLimits limits;
  const std::uintmax_t megabytes = fileBytes / (1024 * 1024) + 1;
  limits.wallTime = std::chrono::milliseconds(10000 + 5000 * static_cast<long long>(megabytes));
  limits.memoryBytes = (std::uint64_t{1} << 30) + 64 * static_cast<std::uint64_t>(fileBytes);
  return limits;
}

bool AccessDateText(double days, std::string* text) {
  if (!std::isfinite(days)) return false;
  const double whole = std::trunc(days);
  // The bound keeps the day count and the arithmetic below far inside 64 bits; the year range
  // itself is checked after the date is worked out.
  if (std::fabs(whole) > 4.0e6) return false;
  auto day = static_cast<std::int64_t>(whole);
  // The time of day comes from the absolute fraction, so -1.25 is 1899-12-29 06:00:00.
  auto millis = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400000.0));
  // Rounding can reach a full day: 0.9999999999 rounds to 86400000 ms and becomes midnight of the
  // next day.
  if (millis >= 86400000) {
    millis -= 86400000;
    ++day;
  }
  // Civil date from a day count (days from 1970-01-01), proleptic Gregorian.
  std::int64_t z = day - 25569 + 719468;  // 1899-12-30 lies 25569 days before 1970-01-01
  // Eras are 400-year cycles of 146097 days. The subtraction makes the division round down for
  // negative z.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March (0 to 11), so February's length only matters at the end of the
  // shifted year.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the next calendar year, since the shifted year begins in March.
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  if (y < 0 || y > 9999) return false;
  char buffer[96];
  const std::int64_t seconds = millis / 1000;
  std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  *text = buffer;
  // Milliseconds are appended only when they are not zero, so whole seconds keep the short form.
  if (millis % 1000 != 0) {
    std::snprintf(buffer, sizeof buffer, ".%03lld", static_cast<long long>(millis % 1000));
    *text += buffer;
  }
  return true;
}

AccessConversionReport ConvertAccessFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                         const std::vector<RequiredTable>& required) {
  std::error_code ec;
  // The limits are derived from the source file's size.
  return ConvertAccessFile(source, target, required, ConversionLimits(std::filesystem::file_size(source, ec)));
}

AccessConversionReport ConvertAccessFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                         const std::vector<RequiredTable>& required, const platform::ChildLimits& limits,
                                         const std::filesystem::path& worker) {
  AccessConversionReport report;
  report.source = source;
  const auto fail = [&](const std::string& why) {
    return Failure("The Access database " + source.string() + " cannot be converted: " + why);
  };
  // Anything not detected as an Access file is refused before any process starts.
  const platform::DatabaseFileKind kind = platform::DetectDatabaseFormat(source);
  if (kind.format != platform::DatabaseFormat::Access) throw fail("it is not a Microsoft Access file.");
  report.engine = kind.engine;
  try {
    // A Failure from the page check is rethrown wrapped, with the source file named.
    platform::RequireWholePages(source, kind);
  } catch (const Failure& failure) {
    throw fail(failure.what());
  }
  std::error_code ec;
  // Refusing an existing target here, together with RenameNoReplace at the end, means a file
  // already at target is never replaced.
  if (std::filesystem::exists(target, ec)) throw fail("the file " + target.string() + " already exists.");
  const std::filesystem::path temporary = platform::TemporaryPathFor(target);

  // The worker gets the source and the temporary path. Its report lines come back in
  // outcome.output.
  const platform::ChildOutcome outcome =
      platform::RunProgramInChildProcess(worker, {source.string(), temporary.string()}, limits);
  std::string table;
  std::string childError;
  bool done = false;
  ReadChildReport(outcome.output, &report, &table, &childError, &done);
  // A missing DONE line alone counts as a failure, even when the process exited with 0.
  if (!outcome.Succeeded() || !done || !childError.empty()) {
    platform::RemoveTemporary(temporary);
    if (outcome.ending == platform::ChildOutcome::Ending::NotStarted) {
      throw fail("its reading program " + worker.string() + " " + outcome.Describe() + ".");
    }
    // A worker that ended before its first word never ran: the system says
    // why on its error output (a library it cannot load, no room to load it).
    if (outcome.ending == platform::ChildOutcome::Ending::Finished && outcome.output.empty() &&
        !platform::LastErrorLine(outcome.errorOutput).empty()) {
      throw fail("its reading program could not be started: " + platform::LastErrorLine(outcome.errorOutput) + ".");
    }
    std::string why = !childError.empty() ? childError : "the reading " + outcome.Describe();
    // A worker that died while reading a table is blamed on that table: "table Zones: the reading
    // ...". The table is not repeated when the error already names it.
    if (!table.empty() && childError.find("table " + table) == std::string::npos) why = "table " + table + ": " + why;
    throw fail(why + ".");
  }
  // The temporary copy is removed on any problem, so a failed conversion leaves neither file
  // behind.
  if (const std::string problem = CheckCopy(temporary, report, required); !problem.empty()) {
    platform::RemoveTemporary(temporary);
    throw fail(problem + ".");
  }
  platform::KillPoint();
  // A target that appeared while the worker ran makes the rename fail; the copy is then discarded,
  // not put in its place.
  if (!RenameNoReplace(temporary, target)) {
    platform::RemoveTemporary(temporary);
    throw fail("the copy cannot be put in place as " + target.string() + ".");
  }
  return report;
}

}  // namespace forecast::inputs
