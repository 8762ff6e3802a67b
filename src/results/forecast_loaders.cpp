#include "results/forecast_loaders.h"

#include "inputs/data_file_catalogue.h"
#include "inputs/region_limits.h"
#include "platform/database.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "results/result_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <future>
#include <limits>
#include <string_view>
#include <system_error>

namespace forecast::results {

using platform::Database;
using platform::Value;

namespace {

constexpr int kStoredPeriods = 6;
constexpr size_t kMaxForecastLines = 500;

// A fault of a forecast file or result table, told apart so that a zone's fault gets its column named.
struct LoadFailure : Failure {
  using Failure::Failure;
};

struct ForecastKind {
  inputs::PerPeriodFile file;  // the per-period text forecast
  const char* tableKind;   // "EMP" or "hh"
  int columns;
  const char* emptySlotPrefix;
  std::vector<std::string> trailingFields;
};

const ForecastKind kEmployment = {inputs::files::kPeriodEmpForecastText, "EMP", 10, "EMP",
                                  {std::begin(inputs::kEmploymentResultFields), std::end(inputs::kEmploymentResultFields)}};
const ForecastKind kHouseholds = {inputs::files::kPeriodDrmForecastText, "hh", 22, "hh",
                                  {std::begin(inputs::kHouseholdResultFields), std::end(inputs::kHouseholdResultFields)}};

std::filesystem::path ForecastFile(const ForecastInputs& session, const ForecastKind& kind, int year) {
  return inputs::PerPeriodPath(session.appFolder, kind.file, year, session.CurrentRunCode());
}

std::vector<std::string> FieldNames(const ForecastInputs& session, const ForecastKind& kind) {
  const auto& names = kind.tableKind == std::string("EMP") ? session.regionSettings.empCategoryNames
                                                           : session.regionSettings.hhCategoryNames;
  std::vector<std::string> fields = {"Zone"};
  for (size_t k = 1; k <= 8; ++k) {
    const std::string name = platform::Trim(names[k]);
    fields.push_back(name.empty() ? kind.emptySlotPrefix + std::to_string(k) : name);
  }
  fields.insert(fields.end(), kind.trailingFields.begin(), kind.trailingFields.end());
  return fields;
}

// The zone goes into a 16-bit field, rounded as the database rounds.
Value ZoneValue(double zone) {
  const double rounded = platform::RoundHalfEven(zone, 0);
  if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max()) {
    throw LoadFailure("a zone number does not fit a zone field.");
  }
  return Value(static_cast<std::int64_t>(rounded));
}

// A period's file read and its lines turned into rows, ahead of their insert.
// What went wrong is kept to be thrown in the order the load meets it: a
// file-level fault before the table is looked at, a fault in a line after
// the lines before it are in.
struct PreparedPeriod {
  std::filesystem::path file;
  std::exception_ptr fileFault;
  bool stored = false;  // periods past the sixth are checked, not stored
  std::vector<std::vector<Value>> rows;
  std::exception_ptr lineFault;
};

void ParseLines(PreparedPeriod& period, const std::vector<std::string>& lines, int columns) {
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::string& line = lines[l];
    if (line.empty()) continue;
    const auto where = [&] { return "The file " + period.file.string() + " has in line " + std::to_string(l + 1); };
    const auto values = SplitForecastLine(line, columns);
    if (!values) throw LoadFailure(where() + " a zone or category column with no comma after it.");
    std::vector<Value> row;
    row.reserve(values->size());
    for (size_t c = 0; c < values->size(); ++c) {
      const auto column = [&] { return where() + ", column " + std::to_string(c + 1); };
      if (!(*values)[c]) throw LoadFailure(column() + " no value.");
      if (!std::isfinite(*(*values)[c])) throw LoadFailure(column() + " a value that is not a finite number.");
      if (c == 0) {
        try {
          row.push_back(ZoneValue(*(*values)[c]));
        } catch (const LoadFailure& e) {
          throw LoadFailure(column() + " " + e.what());
        }
      } else {
        row.emplace_back(*(*values)[c]);
      }
    }
    period.rows.push_back(std::move(row));
  }
}

PreparedPeriod PreparePeriod(const std::filesystem::path& file, bool stored, int columns) {
  PreparedPeriod period;
  period.file = file;
  try {
    const auto lines = platform::ReadTextLines(file);
    if (!lines) throw LoadFailure("The forecast file " + file.string() + " is missing.");
    if (lines->size() > kMaxForecastLines) {
      throw LoadFailure("The forecast file " + file.string() + " has more than 500 lines.");
    }
    period.stored = stored;
    if (!stored) return period;
    try {
      ParseLines(period, *lines, columns);
    } catch (...) {
      period.lineFault = std::current_exception();
    }
  } catch (...) {
    period.fileFault = std::current_exception();
  }
  return period;
}

// On a thread of its own, or here and now when none can be had.
std::future<PreparedPeriod> PrepareBeside(const std::filesystem::path& file, bool stored, int columns) {
  try {
    return std::async(std::launch::async, [file, stored, columns] { return PreparePeriod(file, stored, columns); });
  } catch (const std::system_error&) {
    std::promise<PreparedPeriod> now;
    now.set_value(PreparePeriod(file, stored, columns));
    return now.get_future();
  }
}

void LoadPeriod(Database& db, const std::string& table, const std::vector<std::string>& fields, const PreparedPeriod& period) {
  if (!db.TableExists(table)) throw LoadFailure("The table " + table + " is missing from the result database.");
  const std::vector<std::string> present = db.ColumnNames(table);
  for (const std::string& field : fields) {
    const bool found = std::any_of(present.begin(), present.end(),
                                   [&](const std::string& name) { return platform::EqualsNoCase(name, field); });
    if (!found) throw LoadFailure("The table " + table + " has no field " + field + ".");
  }
  std::string sql = "INSERT INTO " + Database::QuoteIdentifier(table) + " (";
  std::string marks;
  for (size_t i = 0; i < fields.size(); ++i) {
    sql += (i ? ", " : "") + Database::QuoteIdentifier(fields[i]);
    marks += i ? ", ?" : "?";
  }
  sql += ") VALUES (" + marks + ")";
  platform::Transaction transaction(db);
  const std::unique_ptr<platform::PreparedStatement> insert = db.Prepare(sql);
  for (const std::vector<Value>& row : period.rows) insert->Run(row);
  if (period.lineFault) std::rethrow_exception(period.lineFault);
  transaction.Commit();
}

void Load(const ForecastInputs& session, const ForecastKind& kind, const std::filesystem::path& file) {
  const int run = session.currentRunIndex;
  const int periods = session.PeriodCount(run);
  try {
    auto db = Database::Open(file.empty() ? ResultDatabasePath(session.appFolder, session.CurrentRunCode()) : file);
    const std::vector<std::string> fields = FieldNames(session, kind);
    const auto prepare = [&](int period) {
      return PrepareBeside(ForecastFile(session, kind, session.ForecastYear(run, period)), period <= kStoredPeriods, kind.columns);
    };
    // One commit for all periods, each in a transaction of its own inside it:
    // a failed period takes back only its own rows, those before it stay.
    platform::Transaction allPeriods(*db);
    try {
      // The next period's file is read while this one's rows go in.
      std::future<PreparedPeriod> next;
      if (periods >= 1) next = prepare(1);
      for (int period = 1; period <= periods; ++period) {
        const PreparedPeriod prepared = next.get();
        if (period < periods) next = prepare(period + 1);
        if (prepared.fileFault) std::rethrow_exception(prepared.fileFault);
        if (!prepared.stored) continue;
        LoadPeriod(*db, ResultTableName(kind.tableKind, session.ForecastYear(run, period), session.CurrentRunCode()), fields, prepared);
      }
    } catch (const std::exception&) {
      allPeriods.Commit();
      throw;
    }
    allPeriods.Commit();
  } catch (const std::exception& e) {
    // The suite's message, then the real cause (a full disk, a locked file, a value at fault).
    throw FailedLoad(e);
  }
}

// LeadingNumber of a column, quick for the usual column that holds one plain
// number between blanks: that is read whole by from_chars, which rounds as
// strtod does; anything else goes the lenient way.
double ColumnNumber(std::string_view text) {
  std::string_view number = text;
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  const bool plain = !number.empty() && number.find_first_not_of("0123456789.eE+-") == std::string_view::npos &&
                     number.front() != '+';
  if (plain) {
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc() && end == number.data() + number.size()) return value;
  }
  return platform::LeadingNumber(text);
}

}  // namespace

std::optional<std::vector<std::optional<double>>> SplitForecastLine(const std::string& line, int columns) {
  std::vector<std::optional<double>> values(static_cast<size_t>(columns));
  std::string_view remaining = line;
  for (int c = 1; c <= columns; ++c) {
    const size_t comma = remaining.find(',');
    if (remaining.empty()) continue;
    if (c <= 9 && comma == std::string_view::npos) return std::nullopt;
    // A later column reads the number at the start of what remains, which ends at a comma anyway.
    values[static_cast<size_t>(c - 1)] = ColumnNumber(remaining.substr(0, comma));
    if (comma != std::string_view::npos) remaining.remove_prefix(comma + 1);
  }
  return values;
}

void LoadEmploymentForecast(const ForecastInputs& session, const std::filesystem::path& file) {
  Load(session, kEmployment, file);
}

void LoadHouseholdForecast(const ForecastInputs& session, const std::filesystem::path& file) {
  Load(session, kHouseholds, file);
}

Failure FailedLoad(const std::exception& cause) {
  const auto* database = dynamic_cast<const platform::DatabaseError*>(&cause);
  const auto* system = dynamic_cast<const std::system_error*>(&cause);
  const bool diskFull = (database != nullptr && database->Fault() == platform::DatabaseFault::DiskFull) ||
                        (system != nullptr && system->code() == std::errc::no_space_on_device);
  std::string message = std::string(kLoadFailedMessage) + "\n\n" + cause.what();
  if (diskFull) message = platform::DescribeFault(platform::DatabaseFault::DiskFull) + " " + message;
  return Failure(message);
}

}  // namespace forecast::results
