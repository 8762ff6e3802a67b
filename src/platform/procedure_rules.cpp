// The rules stored SQL runs under: what it may touch, how long it may run,
// how much memory it may take and how much it may add to its database.
#include "platform/procedure_rules.h"

#include "platform/number_text.h"
#include "platform/text.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace forecast::platform {

namespace {

// The functions a procedure may call: the ordinary ones of SQL for numbers and
// text, and the sums and counts. The region's "transfer" adds up and rounds
// projections; a translated Access query also uses typeof, ifnull and the
// aggregates. Everything else is refused, above all the functions that hand
// out or take pointers (fts3_tokenizer), reach files (load_extension,
// readfile), or take time that grows with the square of their texts (like,
// glob, instr, replace, trim with a set of characters).
constexpr std::string_view kAllowedFunctions[] = {
    "abs",   "avg",  "ceil",   "ceiling", "coalesce", "count", "exp",    "floor",     "ifnull", "iif",
    "length", "ln",  "log",    "log10",   "log2",     "lower", "max",    "min",       "mod",    "nullif",
    "pi",    "pow",  "power",  "round",   "sign",     "sqrt",  "substr", "substring", "sum",    "total",
    "trunc", "typeof", "upper",
};

bool FunctionAllowed(std::string_view name) {
  return std::any_of(std::begin(kAllowedFunctions), std::end(kAllowedFunctions),
                     [&](std::string_view allowed) { return EqualsNoCase(allowed, name); });
}

std::string AllowedFunctionList() {
  std::string list;
  for (std::string_view name : kAllowedFunctions) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

// What the authorizer knows and found: the ordinary tables of the database
// (virtual ones excluded, so that no module's code is reached) and why it
// refused the last thing it refused.
struct ProcedureScope {
  std::set<std::string> tables;  // lower case
  std::string refusal;

  bool Ordinary(const char* table) const { return table != nullptr && tables.count(ToLower(table)) > 0; }
};

int Refuse(ProcedureScope& scope, std::string why) {
  scope.refusal = std::move(why);
  return SQLITE_DENY;
}

std::string Named(const char* name) { return "\"" + std::string(name ? name : "") + "\""; }

// Allows a stored procedure to read and change the ordinary tables of its own
// database and nothing else: no other files (ATTACH), no extensions, no
// pragmas, no virtual tables, no functions beyond the list, no triggers or
// views that would act later, no transaction control of its own.
int ProcedureAuthorizer(void* data, int action, const char* arg1, const char* arg2, const char* database, const char*) {
  ProcedureScope& scope = *static_cast<ProcedureScope*>(data);
  const bool own = database == nullptr || std::string_view(database) == "main";
  const auto table = [&](const char* name) {
    if (!own) return Refuse(scope, "it reaches beyond the tables of its own database");
    if (!scope.Ordinary(name)) {
      return Refuse(scope, "the table " + Named(name) +
                               " is a virtual table or table-valued function, which stored SQL may not use");
    }
    return SQLITE_OK;
  };
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_READ:
      // A read of no column in no named database (count(*), a WITH table)
      // names no table the authorizer can tell; UsesVirtualTable looks at
      // those statements' programs instead.
      if (database == nullptr && (arg2 == nullptr || *arg2 == '\0')) return SQLITE_OK;
      return table(arg1);
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
    case SQLITE_ANALYZE:
      return table(arg1);
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
      return table(arg2);
    case SQLITE_CREATE_TABLE:
      if (!own) return Refuse(scope, "it reaches beyond the tables of its own database");
      // The new table is an ordinary one; the rest of the text may use it.
      if (arg1 != nullptr) scope.tables.insert(ToLower(arg1));
      return SQLITE_OK;
    case SQLITE_REINDEX:
      return own ? SQLITE_OK : Refuse(scope, "it reaches beyond the tables of its own database");
    case SQLITE_FUNCTION:
      if (arg2 != nullptr && FunctionAllowed(arg2)) return SQLITE_OK;
      return Refuse(scope, "it calls the function " + Named(arg2) + ", which stored SQL may not call (it may call " +
                               AllowedFunctionList() + ")");
    case SQLITE_PRAGMA:
      return Refuse(scope, "PRAGMA " + std::string(arg1 ? arg1 : "") +
                               " would change or reveal how forecast keeps the database, which stored SQL may not do");
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      return Refuse(scope, "ATTACH and DETACH reach files other than the region's database, which stored SQL may not do");
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
      return Refuse(scope, "forecast runs the procedure in a transaction of its own, which it may not begin or end");
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
      return Refuse(scope, "stored SQL may not make or drop virtual tables");
    case SQLITE_ALTER_TABLE:
      return Refuse(scope, "stored SQL may not alter a table's structure");
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
      return Refuse(scope, "a trigger or view would act after the procedure has ended");
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
      return Refuse(scope, "stored SQL may make tables only in its own database, not temporary ones");
    default:
      return Refuse(scope, "stored SQL may only read and change the tables of its own database");
  }
}

// Statements refused by their first word before they run. Plain VACUUM passes
// the authorizer until its first step, where it refuses its own copy: this
// names what it would do instead.
bool IsVacuum(std::string_view sql) {
  const std::vector<std::string> words = SplitWords(Trim(sql));
  return !words.empty() && EqualsNoCase(words.front(), "VACUUM");
}

// Whether the statement's program opens a virtual table: the engine's
// EXPLAIN lists its steps, and every use of a module goes through a V step.
bool UsesVirtualTable(sqlite3* handle, std::string_view sql) {
  sqlite3_stmt* explain = nullptr;
  const std::string text = "EXPLAIN " + std::string(sql);
  bool uses = false;
  if (sqlite3_prepare_v2(handle, text.c_str(), static_cast<int>(text.size()), &explain, nullptr) != SQLITE_OK) {
    sqlite3_finalize(explain);
    return true;  // what cannot be examined is not run
  }
  while (!uses && sqlite3_step(explain) == SQLITE_ROW) {
    const auto* opcode = reinterpret_cast<const char*>(sqlite3_column_text(explain, 1));
    uses = opcode != nullptr && opcode[0] == 'V' && opcode[1] >= 'A' && opcode[1] <= 'Z';
  }
  sqlite3_finalize(explain);
  return uses;
}

// Stops the procedure at its time bound from another thread: one long step of
// the engine would not return to a handler it calls itself. Once the bound has
// passed it keeps interrupting, so that a statement begun just then is stopped
// as well.
class Watchdog {
 public:
  Watchdog(sqlite3* handle, std::chrono::steady_clock::time_point deadline)
      : thread_([this, handle, deadline] {
          std::unique_lock lock(mutex_);
          if (wake_.wait_until(lock, deadline, [this] { return done_; })) return;
          fired_ = true;
          do {
            sqlite3_interrupt(handle);
          } while (!wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; }));
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  bool Fired() const { return fired_; }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;  // last: it starts once the members it uses exist
};

std::int64_t PragmaNumber(sqlite3* handle, const std::string& pragma) {
  sqlite3_stmt* statement = nullptr;
  std::int64_t value = 0;
  if (sqlite3_prepare_v2(handle, ("PRAGMA " + pragma).c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    value = sqlite3_column_int64(statement, 0);
  }
  sqlite3_finalize(statement);
  return value;
}

void SetPragma(sqlite3* handle, const std::string& pragma, std::int64_t value) {
  sqlite3_exec(handle, ("PRAGMA " + pragma + " = " + std::to_string(value)).c_str(), nullptr, nullptr, nullptr);
}

std::string Megabytes(std::int64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

// The statement as a message shows it: on one line and not too long.
std::string Shown(std::string_view sql) {
  std::string text = Trim(sql);
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
  constexpr size_t kLongest = 160;
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return "\"" + text + "\"";
}

// The longest text or value stored SQL may make, and the longest LIKE pattern
// (should the function list ever allow one): long enough for any field of a
// region's table, short enough that no single step takes long.
constexpr int kLongestValue = 16 << 20;
constexpr int kLongestPattern = 1000;
// A procedure's program stays small; a text that compiles to more is no transfer.
constexpr int kMostProgramSteps = 1'000'000;

// The engine settings the procedure runs with, and how to put them back.
class ProcedureSettings {
 public:
  ProcedureSettings(sqlite3* handle, const Database::ProcedureBounds& bounds, ProcedureScope& scope) : handle_(handle) {
    for (const auto& [limit, value] :
         {std::pair{SQLITE_LIMIT_ATTACHED, 0},
          std::pair{SQLITE_LIMIT_LENGTH,
                    static_cast<int>(std::clamp<std::int64_t>(bounds.bytes, 1, kLongestValue))},
          std::pair{SQLITE_LIMIT_LIKE_PATTERN_LENGTH, kLongestPattern},
          std::pair{SQLITE_LIMIT_VDBE_OP, kMostProgramSteps}}) {
      limits_.emplace_back(limit, sqlite3_limit(handle, limit, value));
    }
    heap_ = sqlite3_hard_heap_limit64(-1);
    // The engine's whole memory, the other open databases included, may grow by the bound.
    sqlite3_hard_heap_limit64(sqlite3_memory_used() + bounds.bytes);
    // The file may grow by the write bound and no more; what is written beyond
    // fails as a full disk would, and the transaction takes it all back.
    maxPages_ = PragmaNumber(handle, "max_page_count");
    const std::int64_t pageSize = std::max<std::int64_t>(PragmaNumber(handle, "page_size"), 512);
    SetPragma(handle, "max_page_count", PragmaNumber(handle, "page_count") + (bounds.growth + pageSize - 1) / pageSize);
    // Sorts and scratch tables stay in memory, under the memory bound, rather
    // than in files elsewhere on the disk. The engine refuses the change once
    // the connection has used its scratch space in this transaction; the
    // time bound still holds then.
    tempStore_ = PragmaNumber(handle, "temp_store");
    SetPragma(handle, "temp_store", 2);
    sqlite3_stmt* statement = nullptr;
    // Only tables with pages of their own: a virtual table has none.
    if (sqlite3_prepare_v2(handle, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND rootpage > 0", -1,
                           &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        scope.tables.insert(ToLower(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
      }
    }
    sqlite3_finalize(statement);
    scope.tables.insert({"sqlite_master", "sqlite_schema"});
    sqlite3_set_authorizer(handle, ProcedureAuthorizer, &scope);
  }
  ~ProcedureSettings() {
    sqlite3_set_authorizer(handle_, nullptr, nullptr);
    SetPragma(handle_, "temp_store", tempStore_);
    SetPragma(handle_, "max_page_count", maxPages_);
    sqlite3_hard_heap_limit64(heap_);
    for (const auto& [limit, value] : limits_) sqlite3_limit(handle_, limit, value);
  }
  ProcedureSettings(const ProcedureSettings&) = delete;
  ProcedureSettings& operator=(const ProcedureSettings&) = delete;

 private:
  sqlite3* handle_;
  std::vector<std::pair<int, int>> limits_;
  sqlite3_int64 heap_ = 0;
  std::int64_t maxPages_ = 0;
  std::int64_t tempStore_ = 0;
};

// Room enough on the disk for the journal to go on: a full write that leaves
// this much free was stopped by the write bound, not by the disk.
bool DiskHasRoom(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::space_info space = std::filesystem::space(file.parent_path().empty() ? "." : file.parent_path(), ec);
  return !ec && space.available > (std::uintmax_t{8} << 20);
}

}  // namespace

void RunUnderProcedureRules(sqlite3* handle, const std::filesystem::path& file, const std::string& sql,
                            const std::string& prefix, const Database::ProcedureBounds& bounds) {
  ProcedureScope scope;
  const ProcedureSettings settings(handle, bounds, scope);
  const Watchdog watchdog(handle, std::chrono::steady_clock::now() +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(bounds.seconds)));
  const auto stopped = [&] {
    return DatabaseError(prefix + "it ran longer than " + FormatShortest(bounds.seconds) + " seconds and was stopped.");
  };
  const char* next = sql.c_str();
  while (next != nullptr && *next != '\0') {
    if (watchdog.Fired()) throw stopped();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    scope.refusal.clear();
    int rc = sqlite3_prepare_v2(handle, next, -1, &statement, &tail);
    const std::string_view text(next, tail != nullptr && tail > next ? static_cast<size_t>(tail - next) : std::strlen(next));
    if (rc == SQLITE_OK && statement != nullptr && IsVacuum(sqlite3_sql(statement))) {
      sqlite3_finalize(statement);
      throw DatabaseError(prefix + "the statement " + Shown(text) +
                          " is refused: VACUUM rewrites the whole file, which stored SQL may not do.");
    }
    if (rc == SQLITE_OK && statement != nullptr && UsesVirtualTable(handle, text)) {
      sqlite3_finalize(statement);
      throw DatabaseError(prefix + "the statement " + Shown(text) +
                          " is refused: it uses a virtual table or table-valued function, which stored SQL may not use.");
    }
    if (rc == SQLITE_OK && statement != nullptr) {
      while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      }
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
      const int primary = rc & 0xff;
      DatabaseError error = EngineError(handle, rc, prefix);
      if (watchdog.Fired()) {
        error = stopped();
      } else if (!scope.refusal.empty()) {
        error = DatabaseError(prefix + "the statement " + Shown(text) + " is refused: " + scope.refusal + ".");
      } else if (primary == SQLITE_TOOBIG) {
        error = DatabaseError(prefix + "the statement " + Shown(text) + " made a text or value longer than " +
                              Megabytes(std::clamp<std::int64_t>(bounds.bytes, 1, kLongestValue)) +
                              " and was stopped.");
      } else if (primary == SQLITE_NOMEM) {
        error = DatabaseError(prefix + "it needed more than " + Megabytes(bounds.bytes) +
                              " of memory and was stopped.");
      } else if (primary == SQLITE_FULL && DiskHasRoom(file)) {
        error = DatabaseError(prefix + "the statement " + Shown(text) + " would have made " +
                              file.filename().string() + " more than " + Megabytes(bounds.growth) +
                              " larger and was stopped.");
      }
      sqlite3_finalize(statement);
      throw error;
    }
    sqlite3_finalize(statement);
    next = tail;
  }
}

}  // namespace forecast::platform
