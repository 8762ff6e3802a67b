// SQLite databases: opening, queries, recordsets, transactions and their failures.
#include "platform/database.h"

#include "platform/database_format.h"
#include "platform/number_text.h"
#include "platform/procedure_rules.h"
#include "platform/text.h"

#include <sqlite3.h>
#include <unordered_map>

#include <algorithm>
#include <cctype>
#include <cmath>

#include <unistd.h>

namespace forecast::platform {

// ---- Value ----------------------------------------------------------------

std::string Value::ToText() const {
  // Integers print in full, doubles through FormatShortest, text as it is and a blob as its raw
  // bytes. A null gives "".
  if (const auto* i = std::get_if<std::int64_t>(&data_)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&data_)) return FormatShortest(*d);
  if (const auto* s = std::get_if<std::string>(&data_)) return *s;
  if (const auto* b = std::get_if<Bytes>(&data_)) return b->data;
  return {};
}

// Text counts as a number when ParseNumber accepts it. Blobs and nulls give nothing.
std::optional<double> Value::AsNumber() const {
  if (const auto* i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&data_)) return *d;
  if (const auto* s = std::get_if<std::string>(&data_)) return ParseNumber(*s);
  return std::nullopt;
}

// Zero stands in whenever AsNumber gives nothing, so a null reads as 0.0.
double Value::ToDouble() const { return AsNumber().value_or(0.0); }

std::int64_t Value::ToInteger() const {
  if (const auto* i = std::get_if<std::int64_t>(&data_)) return *i;
  return static_cast<std::int64_t>(std::llround(ToDouble()));
}

// The words are matched after trimming and ignoring case, so " YES " is true and blank text is
// false. Other text and every other kind count as true when their number is not zero.
bool Value::ToBool() const {
  if (const auto* s = std::get_if<std::string>(&data_)) {
    const std::string t = ToLower(Trim(*s));
    if (t == "true" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "no" || t == "off" || t.empty()) return false;
  }
  return ToDouble() != 0.0;
}

// Returns the first column whose name matches ignoring case, or -1 when none does.
int QueryResult::ColumnIndex(std::string_view name) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (EqualsNoCase(columns[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// ---- statements -------------------------------------------------------------

std::string DescribeFault(DatabaseFault fault) {
  // Other gives "", so callers that append the description add nothing.
  switch (fault) {
    case DatabaseFault::InUse: return "The database is in use by another program.";
    case DatabaseFault::DiskFull: return "The disk is full.";
    case DatabaseFault::ReadOnly: return "The database cannot be written (it or its folder is read-only).";
    case DatabaseFault::NotADatabase: return "The file is not a database.";
    case DatabaseFault::AccessFile:
      return "The file is a Microsoft Access database; bring the region over with forecast import-access --project DIR.";
    case DatabaseFault::Interrupted:
      return "A change to the database was interrupted (a command was stopped while writing) and cannot be taken "
             "back while the database or its folder is read-only; make them writable, then forecast runs --project "
             "DIR takes the change back.";
    case DatabaseFault::Other: break;
  }
  return {};
}

namespace {

// An extended code keeps its primary code in the low byte, so masking with 0xff maps every variant
// of BUSY, FULL and the rest to the same fault. A file that cannot be opened is treated as
// read-only.
DatabaseFault FaultOf(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return DatabaseFault::InUse;
    case SQLITE_FULL: return DatabaseFault::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN: return DatabaseFault::ReadOnly;
    case SQLITE_NOTADB: return DatabaseFault::NotADatabase;
    default: return DatabaseFault::Other;
  }
}

}  // namespace

namespace {

// What stands in the way of a write the engine calls read-only: the file, or
// the folder where its journal would go; "" when neither is.
std::string ReadOnlyPart(sqlite3* db) {
  // The "main" schema of a temporary or in-memory database has an empty file name, and such a
  // database gets no explanation here.
  const char* name = sqlite3_db_filename(db, "main");
  if (name == nullptr || *name == '\0') return {};
  const std::filesystem::path file(name);
  if (::access(file.c_str(), W_OK) != 0) return "the database file " + file.string() + " is read-only";
  // A bare file name lies in the current folder.
  const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is read-only";
  return {};
}

}  // namespace

// Builds the exception for a failed engine call. An interrupted change is checked first, then a
// read-only cause that can be named, and otherwise the engine's own message follows the prefix.
DatabaseError EngineError(sqlite3* db, int code, const std::string& prefix) {
  if (sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK) {
    return DatabaseError(prefix + DescribeFault(DatabaseFault::Interrupted), DatabaseFault::Interrupted);
  }
  const DatabaseFault fault = FaultOf(code);
  if (fault == DatabaseFault::ReadOnly) {
    // The engine's "attempt to write a readonly database" names neither.
    if (std::string part = ReadOnlyPart(db); !part.empty()) {
      const char* name = sqlite3_db_filename(db, "main");
      // With no prefix the part opens the sentence, so its first letter is raised: "The database
      // file …".
      if (prefix.empty()) part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
      return DatabaseError(prefix + part + ", so " + std::filesystem::path(name).filename().string() +
                               " cannot be changed.",
                           fault);
    }
  }
  std::string message = prefix + sqlite3_errmsg(db);
  if (fault == DatabaseFault::InUse || fault == DatabaseFault::DiskFull) {
    // The engine's words ("database is locked") end without a stop.
    if (!message.empty() && message.back() != '.') message += '.';
    message += " " + DescribeFault(fault);
  }
  return DatabaseError(message, fault);
}

namespace {

class Statement {
 public:
  // A statement that fails to prepare throws an error that starts with the file's name, as
  // "region.db: ".
  Statement(sqlite3* db, std::string_view sql, const std::filesystem::path& file) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) throw EngineError(db, rc, file.filename().string() + ": ");
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters bind to positions 1, 2, … in order, because SQLite counts bound parameters from 1.
  void Bind(const std::vector<Value>& parameters) {
    for (size_t i = 0; i < parameters.size(); ++i) BindOne(static_cast<int>(i) + 1, parameters[i]);
  }
  void BindOne(int index, const Value& v) {
    const auto& data = v.Data();
    if (const auto* i = std::get_if<std::int64_t>(&data)) {
      sqlite3_bind_int64(stmt_, index, *i);
    } else if (const auto* d = std::get_if<double>(&data)) {
      sqlite3_bind_double(stmt_, index, *d);
    } else if (const auto* s = std::get_if<std::string>(&data)) {
      // With SQLITE_TRANSIENT the engine copies the bytes, so the Value need not outlive the step.
      sqlite3_bind_text(stmt_, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else if (const auto* b = std::get_if<Bytes>(&data)) {
      sqlite3_bind_blob64(stmt_, index, b->data.data(), b->data.size(), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(stmt_, index);
    }
  }
  // Ready to run again, with no values bound.
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  // Resets the statement however its use ends: one left running would hold
  // its lock, and so hold up a transaction's end or another program's write.
  class Use {
   public:
    explicit Use(Statement& statement) : statement_(statement) {}
    ~Use() { statement_.Reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    Statement& statement_;
  };
  // Returns true for each row and false at the end. Any other code throws through EngineError
  // without a prefix.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw EngineError(db_, rc, "");
  }
  int ColumnCount() const { return sqlite3_column_count(stmt_); }
  std::string ColumnName(int i) const { return sqlite3_column_name(stmt_, i); }
  Value Column(int i) const {
    // Each cell is read by its stored type. Text is the default case, and its length comes from
    // sqlite3_column_bytes, so zero bytes inside it survive.
    switch (sqlite3_column_type(stmt_, i)) {
      case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt_, i)));
      case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt_, i));
      case SQLITE_NULL: return Value();
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
        // A blob of zero length comes back as a null pointer and is read as empty.
        return Value(Bytes{std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, i)))});
      }
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return Value(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, i))));
      }
    }
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// FieldType::Text, like any value not listed, becomes TEXT.
const char* SqlType(FieldType type) {
  switch (type) {
    case FieldType::Integer16: return "SMALLINT";
    case FieldType::Integer32: return "INTEGER";
    case FieldType::Double: return "DOUBLE";
    case FieldType::Boolean: return "BOOLEAN";
    case FieldType::Blob: return "BLOB";
    case FieldType::Text: break;
  }
  return "TEXT";
}

// Values that both read as numbers compare by value, so the text "2" equals 2.0. A null equals
// only a null, and everything else compares as text ignoring case.
bool ValuesEqual(const Value& a, const Value& b) {
  const auto na = a.AsNumber();
  const auto nb = b.AsNumber();
  if (na && nb) return *na == *nb;
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  return EqualsNoCase(a.ToText(), b.ToText());
}

}  // namespace

// ---- Database ---------------------------------------------------------------

// Prepared statements by their text. A statement is reset after each use, so
// it holds no lock between uses; the engine prepares it again by itself when
// the schema or the authorizer has changed since.
struct Database::QueryCache {
  // When the cache is full it is emptied all at once: the 65th distinct text clears the 64 kept
  // before it is stored.
  static constexpr size_t kMostKept = 64;
  std::unordered_map<std::string, std::unique_ptr<Statement>> statements;

  // `kept` says whether the statement was prepared before.
  Statement& Take(sqlite3* db, std::string_view sql, const std::filesystem::path& file, bool& kept) {
    // Statements are keyed by their exact text, so two spellings of one query are prepared and
    // kept apart.
    const auto found = statements.find(std::string(sql));
    kept = found != statements.end();
    if (kept) return *found->second;
    auto statement = std::make_unique<Statement>(db, sql, file);
    // The new statement is prepared before anything is cleared, so a text that fails to prepare
    // leaves the cache as it was.
    if (statements.size() >= kMostKept) statements.clear();
    return *statements.emplace(std::string(sql), std::move(statement)).first->second;
  }
  void Forget(std::string_view sql) { statements.erase(std::string(sql)); }
};

// Defined here, where QueryCache is complete, so the header can hold it through a deleter type
// alone.
void Database::QueryCacheDeleter::operator()(QueryCache* cache) const { delete cache; }

Database::Database(std::filesystem::path file) : file_(std::move(file)), queries_(new QueryCache) {}

Database::~Database() {
  // The statements go before the connection they belong to.
  queries_.reset();
  // Closing comes last, after the cached statements were finalised above.
  if (handle_) sqlite3_close_v2(handle_);
}

namespace {

// A missing journal makes file_size fail. The check of ec then gives false, whatever value was
// returned.
bool HasJournal(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::file_size(std::filesystem::path(file.string() + "-journal"), ec) > 0 && !ec;
}

// Opens the file for writing just long enough for the engine to roll back the
// journal a stopped writer left beside it; false when the file cannot be
// written (it or its folder is read-only) or the roll-back fails.
bool TakeBackInterruptedChange(const std::filesystem::path& file) {
  // The handle may be set even when opening fails, and it is closed either way.
  sqlite3* handle = nullptr;
  bool done = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (done) {
    sqlite3_busy_timeout(handle, 5000);
    // A read is enough: before the first read through a connection that may write, the engine
    // rolls back a journal left by an interrupted writer.
    done = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close_v2(handle);
  return done;
}

}  // namespace

// Allows one roll-back attempt. The retry passes false, so a journal that comes back cannot lead
// to endless reopening.
std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, Mode mode) {
  return OpenFile(file, mode, true);
}

std::unique_ptr<Database> Database::OpenFile(const std::filesystem::path& file, Mode mode, bool mayTakeBack) {
  std::error_code ec;
  // Create may name a file that does not exist yet. Every other mode requires an existing regular
  // file.
  if (mode != Mode::Create && !std::filesystem::is_regular_file(file, ec)) {
    throw DatabaseError("The database " + file.string() + " does not exist.");
  }
  // An Access file is turned away by its format before the engine reads it.
  if (const DatabaseFileKind kind = DetectDatabaseFormat(file); kind.format == DatabaseFormat::Access) {
    throw DatabaseError("The database " + file.string() + " is a Microsoft Access file (" + kind.engine +
                            "); convert it first with forecast import-access.",
                        DatabaseFault::AccessFile);
  }
  std::unique_ptr<Database> db(new Database(file));
  int flags = SQLITE_OPEN_READWRITE;
  if (mode == Mode::ReadOnly) flags = SQLITE_OPEN_READONLY;
  if (mode == Mode::Create) flags |= SQLITE_OPEN_CREATE;
  // The Database owns the handle even when opening fails, so its destructor closes it as the
  // exception unwinds.
  if (const int rc = sqlite3_open_v2(file.c_str(), &db->handle_, flags, nullptr); rc != SQLITE_OK) {
    const std::string why = db->handle_ ? sqlite3_errmsg(db->handle_) : "cannot open";
    throw DatabaseError("The database " + file.string() + " cannot be opened: " + why, FaultOf(rc));
  }
  // A locked database is waited on for up to 5 s before it counts as in use.
  sqlite3_busy_timeout(db->handle_, 5000);
  // A region's file steers what its SQL reaches: no function that takes a
  // pointer (fts3_tokenizer), no writing of the file's pages or of a virtual
  // table's own tables behind the engine's back, and no function that is not
  // marked harmless run from the file's own views, triggers or defaults.
  sqlite3_db_config(db->handle_, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  sqlite3_db_config(db->handle_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db->handle_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // A file that is not a database fails here rather than at the first read;
  // a database that another program holds locked says so instead.
  try {
    db->Query("SELECT count(*) FROM sqlite_master");
  } catch (const DatabaseError& e) {
    // A stopped writer's journal: the engine must roll it back before anyone
    // reads, and a connection that may not write cannot.
    if (sqlite3_extended_errcode(db->handle_) == SQLITE_READONLY_ROLLBACK ||
        (e.Fault() == DatabaseFault::ReadOnly && HasJournal(file))) {
      // The failed connection is closed before a connection that may write tries the roll-back.
      db.reset();
      // Only a read-only opening retries after a roll-back. Any other mode, or a roll-back that
      // fails, gets the Interrupted error.
      if (mode == Mode::ReadOnly && mayTakeBack && TakeBackInterruptedChange(file)) return OpenFile(file, mode, false);
      throw DatabaseError("The database " + file.string() + " cannot be read. " +
                              DescribeFault(DatabaseFault::Interrupted),
                          DatabaseFault::Interrupted);
    }
    if (e.Fault() == DatabaseFault::InUse) {
      throw DatabaseError("The database " + file.string() + " is in use by another program.", e.Fault());
    }
    if (e.Fault() == DatabaseFault::NotADatabase) {
      throw DatabaseError("The file " + file.string() + " is not a database: " + e.what(), e.Fault());
    }
    throw DatabaseError("The database " + file.string() + " cannot be read: " + e.what(), e.Fault());
  }
  return db;
}

// Every quote inside the name is doubled: my"tab becomes "my""tab".
std::string Database::QuoteIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// Ordering by rowid in sqlite_master lists tables in the order they were created.
std::vector<std::string> Database::TableNames() const {
  std::vector<std::string> names;
  for (const Row& row :
       Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid").rows) {
    names.push_back(row[0].ToText());
  }
  return names;
}

std::string Database::CanonicalTableName(std::string_view table) const {
  // One lookup instead of listing every table: the forecast asks this for each
  // table it reads. NOCASE folds ASCII letters, as names are compared here.
  const QueryResult found = Query(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name = ? COLLATE NOCASE "
      "ORDER BY rowid LIMIT 1",
      {Value(std::string(table))});
  // Returns the name as stored in the database, or "" when no table matches.
  return found.rows.empty() ? std::string() : found.rows.front()[0].ToText();
}

bool Database::TableExists(std::string_view table) const { return !CanonicalTableName(table).empty(); }

std::vector<std::string> Database::ColumnNames(std::string_view table) const {
  std::vector<std::string> names;
  const QueryResult info = Query("SELECT name FROM pragma_table_info(?) ORDER BY cid", {Value(std::string(table))});
  for (const Row& row : info.rows) names.push_back(row[0].ToText());
  return names;
}

bool Database::ColumnExists(std::string_view table, std::string_view column) const {
  for (const std::string& name : ColumnNames(table)) {
    if (EqualsNoCase(name, column)) return true;
  }
  return false;
}

// Uses a fresh statement each time, outside the cache, and steps through every row, discarding
// them. The statement is finalised when it goes out of scope.
void Database::Execute(std::string_view sql, const std::vector<Value>& parameters) {
  Statement statement(handle_, sql, file_);
  statement.Bind(parameters);
  while (statement.Step()) {
  }
}

struct PreparedStatement::Parsed {
  Statement statement;
};

PreparedStatement::PreparedStatement(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}
PreparedStatement::~PreparedStatement() = default;

// The Use resets the statement however the run ends, ready for the next Run.
void PreparedStatement::Run(const std::vector<Value>& parameters) {
  Statement& statement = parsed_->statement;
  const Statement::Use use(statement);
  statement.Bind(parameters);
  while (statement.Step()) {
  }
}

// Prepared once, outside the cache, and reused through Run until the PreparedStatement goes.
std::unique_ptr<PreparedStatement> Database::Prepare(std::string_view sql) {
  return std::unique_ptr<PreparedStatement>(
      new PreparedStatement(std::unique_ptr<PreparedStatement::Parsed>(new PreparedStatement::Parsed{Statement(handle_, sql, file_)})));
}

namespace {

// The Use resets the statement after the result is read or an error is thrown, so a cached
// statement holds no lock between queries.
QueryResult RunQuery(Statement& statement, const std::vector<Value>& parameters) {
  const Statement::Use use(statement);
  statement.Bind(parameters);
  // The columns are named after the first step: a statement kept from before
  // a change of the table is prepared again there, and "*" may mean more.
  bool found = statement.Step();
  QueryResult result;
  for (int i = 0; i < statement.ColumnCount(); ++i) result.columns.push_back(statement.ColumnName(i));
  for (; found; found = statement.Step()) {
    Row row;
    row.reserve(result.columns.size());
    for (int i = 0; i < statement.ColumnCount(); ++i) row.push_back(statement.Column(i));
    result.rows.push_back(std::move(row));
  }
  return result;
}

}  // namespace

// Runs through the cache. A kept statement that fails with a fault of kind Other is dropped and
// prepared once more, and every other failure passes on.
QueryResult Database::Query(std::string_view sql, const std::vector<Value>& parameters) const {
  bool kept = false;
  try {
    return RunQuery(queries_->Take(handle_, sql, file_, kept), parameters);
  } catch (const DatabaseError& e) {
    // A kept statement that no longer fits its tables (one of them gone) fails
    // at its step; prepared afresh it fails as it always has, naming the file.
    if (!kept || e.Fault() != DatabaseFault::Other) throw;
  }
  // Drops the stale statement so Take prepares the text afresh. An error now reports as a first
  // preparation would.
  queries_->Forget(sql);
  return RunQuery(queries_->Take(handle_, sql, file_, kept), parameters);
}

void Database::CreateTable(std::string_view table, const std::vector<FieldDefinition>& fields) {
  // Column names and the table name are quoted, so names with spaces or quotes are kept as given.
  std::string sql = "CREATE TABLE " + QuoteIdentifier(table) + " (";
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) sql += ", ";
    sql += QuoteIdentifier(fields[i].name) + " " + SqlType(fields[i].type);
    if (fields[i].autoKey) sql += " PRIMARY KEY AUTOINCREMENT";
    if (fields[i].required) sql += " NOT NULL";
  }
  sql += ")";
  Execute(sql);
}

void Database::DropTableIfExists(std::string_view table) { Execute("DROP TABLE IF EXISTS " + QuoteIdentifier(table)); }

void Database::CopyTable(std::string_view source, std::string_view target) {
  const std::string canonical = CanonicalTableName(source);
  if (canonical.empty()) throw DatabaseError(file_.filename().string() + ": table " + std::string(source) + " does not exist.");
  const QueryResult definition =
      Query("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {Value(canonical)});
  std::string sql = definition.rows.at(0).at(0).ToText();
  // The definition starts with CREATE TABLE and the name as it was written.
  const size_t open = sql.find('(');
  if (open == std::string::npos) throw DatabaseError("Cannot copy table " + canonical + ".");
  // Dropping, creating and filling happen inside one transaction, committed only after all three
  // succeed.
  Transaction transaction(*this);
  DropTableIfExists(target);
  Execute("CREATE TABLE " + QuoteIdentifier(target) + " " + sql.substr(open));
  Execute("INSERT INTO " + QuoteIdentifier(target) + " SELECT * FROM " + QuoteIdentifier(canonical) + " ORDER BY rowid");
  transaction.Commit();
}

QueryResult Database::ReadTable(std::string_view table) const {
  if (!TableExists(table)) throw DatabaseError(file_.filename().string() + ": table " + std::string(table) + " does not exist.");
  return Query("SELECT * FROM " + QuoteIdentifier(table) + " ORDER BY rowid");
}

// Reads the whole table into memory with its rowid first. The rowids address later updates and
// deletions, and the other columns form the rows.
std::unique_ptr<Recordset> Database::OpenRecordset(std::string_view table) {
  const std::string canonical = CanonicalTableName(table);
  if (canonical.empty()) {
    throw DatabaseError("The table " + std::string(table) + " is missing from " + file_.filename().string() + ".");
  }
  std::unique_ptr<Recordset> set(new Recordset(*this, canonical));
  const QueryResult all = Query("SELECT rowid, * FROM " + QuoteIdentifier(canonical) + " ORDER BY rowid");
  // Column 0 of the query is the rowid, so the recordset's columns start at 1.
  set->columns_.assign(all.columns.begin() + 1, all.columns.end());
  for (const Row& row : all.rows) {
    set->rowids_.push_back(row[0].ToInteger());
    set->rows_.emplace_back(row.begin() + 1, row.end());
  }
  // MoveFirst puts the position on the first row once the rows are loaded.
  set->MoveFirst();
  return set;
}

bool Database::HasStoredProcedure(std::string_view name) const {
  // A database without the procedures table has no stored procedures, and none is reported.
  if (!TableExists(kProceduresTable)) return false;
  return !Query("SELECT 1 FROM " + QuoteIdentifier(kProceduresTable) + " WHERE name = ? COLLATE NOCASE",
                {Value(std::string(name))})
              .rows.empty();
}

bool Database::RunStoredProcedure(std::string_view name) {
  if (!TableExists(kProceduresTable)) return false;
  const QueryResult found = Query("SELECT sql FROM " + QuoteIdentifier(kProceduresTable) + " WHERE name = ? COLLATE NOCASE",
                                  {Value(std::string(name))});
  if (found.rows.empty()) return false;
  const std::string prefix = "The procedure " + std::string(name) + " in " + file_.filename().string() + " failed: ";
  // Every stored text under the name runs inside one transaction, each under
  // RunUnderProcedureRules with this database's bounds_.
  Transaction transaction(*this);
  for (const Row& row : found.rows) RunUnderProcedureRules(handle_, file_, row[0].ToText(), prefix, bounds_);
  transaction.Commit();
  return true;
}

// In exclusive locking mode the lock, once taken, stays until the connection closes. An empty
// exclusive transaction takes it at once.
void Database::HoldExclusively() {
  try {
    Execute("PRAGMA locking_mode = EXCLUSIVE");
    // The lock is taken by the first write transaction and kept from then on;
    // one without changes writes nothing to the file.
    Execute("BEGIN EXCLUSIVE");
    Execute("COMMIT");
  } catch (const DatabaseError& e) {
    // A busy file is reported as in use by another program, with the file's full path.
    if (e.Fault() == DatabaseFault::InUse) {
      throw DatabaseError("The database " + file_.string() + " is in use by another program.", e.Fault());
    }
    throw;
  }
}

void Database::Begin() {
  // Records at the outermost level whether autocommit was on, meaning this level starts the whole
  // transaction rather than nesting in one.
  if (transactionDepth_ == 0) ownsTransaction_ = sqlite3_get_autocommit(handle_) != 0;
  // Each level gets its own savepoint named after its depth: forecast_1, forecast_2, and so on.
  Execute("SAVEPOINT forecast_" + std::to_string(++transactionDepth_));
}

void Database::Commit() {
  if (transactionDepth_ == 0) return;
  // Releases the innermost savepoint. Releasing forecast_1 when it began the transaction commits
  // everything.
  Execute("RELEASE forecast_" + std::to_string(transactionDepth_--));
}

void Database::Rollback() {
  if (transactionDepth_ == 0) return;
  // The outermost level ends the transaction without a commit, so a file
  // whose changes were all taken back stays byte for byte as it was.
  if (transactionDepth_ == 1 && ownsTransaction_) {
    --transactionDepth_;
    Execute("ROLLBACK");
    return;
  }
  // ROLLBACK TO undoes the level's changes but keeps the savepoint, so RELEASE follows to remove
  // it.
  const std::string name = "forecast_" + std::to_string(transactionDepth_--);
  Execute("ROLLBACK TO " + name);
  Execute("RELEASE " + name);
}

// ---- Recordset ---------------------------------------------------------------

Recordset::Recordset(Database& db, std::string table) : db_(db), table_(std::move(table)) {}

int Recordset::IndexOf(std::string_view column) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (EqualsNoCase(columns_[i], column)) return static_cast<int>(i);
  }
  return -1;
}

bool Recordset::HasColumn(std::string_view name) const { return IndexOf(name) >= 0; }

// A position of -1 does not move. Otherwise the position stays between 0 and RecordCount(), the
// end: at row 3 of 5, Move(4) gives 5.
void Recordset::Move(int rows) {
  if (position_ < 0) return;
  position_ = std::clamp(position_ + rows, 0, RecordCount());
}

// Searches from the first row with ValuesEqual. When nothing matches, the position is left at the
// end.
bool Recordset::FindFirst(std::string_view column, const Value& value) {
  const int index = IndexOf(column);
  if (index < 0) throw DatabaseError("The column " + std::string(column) + " is missing from table " + table_ + ".");
  for (int i = 0; i < RecordCount(); ++i) {
    if (ValuesEqual(rows_[static_cast<size_t>(i)][static_cast<size_t>(index)], value)) {
      position_ = i;
      return true;
    }
  }
  position_ = RecordCount();
  return false;
}

// While an Edit or AddNew is pending, the values come from the buffer, so changes made with
// SetField show before Update.
const Value& Recordset::Field(std::string_view column) const {
  const int index = IndexOf(column);
  if (index < 0) throw DatabaseError("The column " + std::string(column) + " is missing from table " + table_ + ".");
  if (pending_ != Pending::None) return buffer_[static_cast<size_t>(index)];
  if (AtEnd()) throw DatabaseError("No current row in table " + table_ + ".");
  return rows_[static_cast<size_t>(position_)][static_cast<size_t>(index)];
}

void Recordset::Edit() {
  if (AtEnd()) throw DatabaseError("No current row to edit in table " + table_ + ".");
  // The edit works on a copy. The row itself changes only after Update succeeds.
  buffer_ = rows_[static_cast<size_t>(position_)];
  pending_ = Pending::Edit;
}

void Recordset::AddNew() {
  // A new row starts with every column null.
  buffer_.assign(columns_.size(), Value());
  pending_ = Pending::Add;
}

void Recordset::SetField(std::string_view column, const Value& value) {
  if (pending_ == Pending::None) throw DatabaseError("Edit or AddNew must come before a change to table " + table_ + ".");
  const int index = IndexOf(column);
  if (index < 0) throw DatabaseError("The column " + std::string(column) + " is missing from table " + table_ + ".");
  buffer_[static_cast<size_t>(index)] = value;
}

// An edit rewrites every column of the row with that rowid. An addition inserts every column, then
// reads the stored row back.
void Recordset::Update() {
  const std::string table = Database::QuoteIdentifier(table_);
  try {
    if (pending_ == Pending::Edit) {
      std::string sql = "UPDATE " + table + " SET ";
      for (size_t i = 0; i < columns_.size(); ++i) {
        if (i) sql += ", ";
        sql += Database::QuoteIdentifier(columns_[i]) + " = ?";
      }
      sql += " WHERE rowid = ?";
      std::vector<Value> parameters = buffer_;
      // The rowid is the last parameter and fills the final ? in the WHERE clause.
      parameters.emplace_back(rowids_[static_cast<size_t>(position_)]);
      db_.Execute(sql, parameters);
      rows_[static_cast<size_t>(position_)] = buffer_;
    } else if (pending_ == Pending::Add) {
      std::string sql = "INSERT INTO " + table + " (";
      std::string marks;
      for (size_t i = 0; i < columns_.size(); ++i) {
        if (i) { sql += ", "; marks += ", "; }
        sql += Database::QuoteIdentifier(columns_[i]);
        marks += "?";
      }
      sql += ") VALUES (" + marks + ")";
      db_.Execute(sql, buffer_);
      // Read the row back, so that defaults and an automatic key show.
      const std::int64_t rowid = sqlite3_last_insert_rowid(db_.handle_);
      const QueryResult back = db_.Query("SELECT * FROM " + table + " WHERE rowid = ?", {Value(rowid)});
      rowids_.push_back(rowid);
      // The buffer is kept when the row cannot be read back.
      rows_.push_back(back.rows.empty() ? buffer_ : back.rows[0]);
      position_ = RecordCount() - 1;
    }
  } catch (const DatabaseError& e) {
    // A failure leaves the change pending, so the caller can call Update again or CancelUpdate.
    throw DatabaseError("Cannot update table " + table_ + ": " + e.what());
  }
  pending_ = Pending::None;
}

void Recordset::CancelUpdate() { pending_ = Pending::None; }

void Recordset::Delete() {
  if (AtEnd()) throw DatabaseError("No current row to delete in table " + table_ + ".");
  // The row leaves the database first, then the in-memory lists. The position then points at the
  // following row, or at the end.
  db_.Execute("DELETE FROM " + Database::QuoteIdentifier(table_) + " WHERE rowid = ?",
              {Value(rowids_[static_cast<size_t>(position_)])});
  rowids_.erase(rowids_.begin() + position_);
  rows_.erase(rows_.begin() + position_);
  if (position_ >= RecordCount()) position_ = RecordCount();
}

}  // namespace forecast::platform
