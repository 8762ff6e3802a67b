/*
 * Tests the Database wrapper over an SQLite file: names looked up without regard to case,
 * recordsets that walk, find and edit rows, prepared statements inside savepoints, table copies,
 * and stored procedures kept in a stored_procedures table. Most of the file checks the rules that
 * confine a stored procedure: which statements, functions and tables it may use, its bounds on
 * time, memory and file growth, and that a failure takes back everything it did. Other tests kill
 * a writer mid-change in a forked child and check how a later read-only open takes the change back
 * or reports it, and how locks and read-only folders are named in messages.
 */
#include "platform/database.h"
#include "support/read_only.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace forecast::platform {
namespace {

class DatabaseTest : public ::testing::Test {
 protected:
  // Each test starts from a fresh file holding three rows stored in the order 2, 1, 3, so stored
  // order differs from ID order; the third code holds a quote to test binding.
  void SetUp() override {
    db = Database::Open(dir.Path() / "test.mdb", Database::Mode::Create);
    db->CreateTable("runtype", {{"ID", FieldType::Integer32, true},
                                {"run_type", FieldType::Text, true},
                                {"yn_current_run", FieldType::Boolean, false}});
    for (const auto& [id, code] : {std::pair{2, "P1"}, std::pair{1, "BL"}, std::pair{3, "X'Y"}}) {
      // yn_current_run is true only for ID 2.
      db->Execute("INSERT INTO runtype VALUES (?, ?, ?)", {Value(id), Value(code), Value(id == 2)});
    }
  }
  testing::TempDir dir;
  std::unique_ptr<Database> db;
};

TEST_F(DatabaseTest, NamesMatchWithoutRegardToCase) {
  EXPECT_TRUE(db->TableExists("RUNTYPE"));
  EXPECT_TRUE(db->ColumnExists("RunType", "RUN_TYPE"));
  auto set = db->OpenRecordset("RunType");
  // The recordset reports the name as the table was created, not as it was asked for.
  EXPECT_EQ(set->TableName(), "runtype");
  EXPECT_EQ(set->Text("Run_Type"), "P1");
}

TEST_F(DatabaseTest, RowsComeInStoredOrderAndFindFirstMovesToTheMatch) {
  auto set = db->OpenRecordset("runtype");
  // RecordCount is read after MoveLast, and the test expects all 3 rows there.
  set->MoveLast();
  EXPECT_EQ(set->RecordCount(), 3);
  set->MoveFirst();
  EXPECT_EQ(set->Text("run_type"), "P1");
  set->MoveNext();
  EXPECT_EQ(set->Text("run_type"), "BL");
  // Text "3" matches the integer ID 3, and a later text match ignores case, so "bl" finds "BL".
  EXPECT_TRUE(set->FindFirst("ID", Value("3")));
  EXPECT_EQ(set->Text("run_type"), "X'Y");
  EXPECT_TRUE(set->FindFirst("run_type", Value("bl")));
  EXPECT_EQ(set->Field("ID").ToInteger(), 1);
  // A failed FindFirst leaves the recordset at its end, not on the row it was on.
  EXPECT_FALSE(set->FindFirst("ID", Value(9)));
  EXPECT_TRUE(set->AtEnd());
  set->MoveFirst();
  // From the first of three rows, moving by 5 passes the last row and also lands at the end.
  set->Move(5);
  EXPECT_TRUE(set->AtEnd());
}

TEST_F(DatabaseTest, EditAddUpdateDeleteReachTheFile) {
  {
    auto set = db->OpenRecordset("runtype");
    ASSERT_TRUE(set->FindFirst("ID", Value(1)));
    set->Edit();
    set->SetField("yn_current_run", Value(true));
    set->Update();
    set->AddNew();
    set->SetField("ID", Value(4));
    set->SetField("run_type", Value("P2"));
    set->Update();
    ASSERT_TRUE(set->FindFirst("ID", Value(2)));
    set->Delete();
  }
  auto reopened = Database::Open(dir.Path() / "test.mdb");
  const QueryResult rows = reopened->ReadTable("runtype");
  // ID 2 was deleted, leaving BL, X'Y and the new P2 in stored order.
  ASSERT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(rows.rows[0][1].ToText(), "BL");
  EXPECT_TRUE(rows.rows[0][2].ToBool());
  EXPECT_EQ(rows.rows[2][1].ToText(), "P2");
}

TEST_F(DatabaseTest, ARequiredFieldLeftEmptyFailsTheUpdate) {
  auto set = db->OpenRecordset("runtype");
  set->AddNew();
  set->SetField("ID", Value(5));
  // run_type is required and was never set, so Update throws and no row is added.
  EXPECT_THROW(set->Update(), DatabaseError);
  EXPECT_EQ(db->ReadTable("runtype").rows.size(), 3u);
}

// One parse serves every row; a row that fails leaves the statement fit for the next,
// and a savepoint rolled back around it takes only that row away.
TEST_F(DatabaseTest, APreparedStatementRunsAgainAfterARowFails) {
  const auto insert = db->Prepare("INSERT INTO runtype VALUES (?, ?, ?)");
  // The inner Transaction leaves its block without Commit and is rolled back, so only the failed
  // row is undone and rows 4 and 6 remain.
  Transaction all(*db);
  insert->Run({Value(4), Value("P2"), Value(false)});
  {
    Transaction row(*db);
    // A null run_type breaks the required field.
    EXPECT_THROW(insert->Run({Value(5), Value(), Value(false)}), DatabaseError);
  }
  insert->Run({Value(6), Value("P3"), Value(true)});
  all.Commit();
  const auto rows = db->Query("SELECT ID, run_type FROM runtype WHERE ID > 3 ORDER BY ID").rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1].ToText(), "P2");
  EXPECT_EQ(rows[1][0].ToInteger(), 6);
  // Prepare parses at once, so a missing table fails here rather than at Run.
  EXPECT_THROW(db->Prepare("INSERT INTO nowhere VALUES (1)"), DatabaseError);
}

TEST_F(DatabaseTest, CopyTableReplacesTheTargetWithStructureAndRows) {
  db->CreateTable("Projections_BL", {{"old", FieldType::Text, false}});
  // The source name is matched without regard to case, and the target's own column "old" is
  // replaced by the source's structure.
  db->CopyTable("RUNTYPE", "Projections_BL");
  EXPECT_EQ(db->ColumnNames("Projections_BL"), (std::vector<std::string>{"ID", "run_type", "yn_current_run"}));
  EXPECT_EQ(db->ReadTable("Projections_BL").rows.size(), 3u);
  EXPECT_THROW(db->CopyTable("missing", "x"), DatabaseError);
}

TEST_F(DatabaseTest, StoredProcedureRunsInATransactionWhenPresent) {
  // Without a stored_procedures table, it returns false rather than throwing.
  EXPECT_FALSE(db->RunStoredProcedure("transfer"));
  db->Execute("CREATE TABLE stored_procedures (name TEXT, sql TEXT)");
  db->Execute("INSERT INTO stored_procedures VALUES ('transfer', ?)",
              {Value("UPDATE runtype SET run_type = lower(run_type); UPDATE nosuch SET x = 1;")});
  // The procedure name is matched without regard to case.
  EXPECT_THROW(db->RunStoredProcedure("Transfer"), DatabaseError);
  // The failing second statement took the first one back with it.
  EXPECT_EQ(db->ReadTable("runtype").rows[1][1].ToText(), "BL");
  db->Execute("UPDATE stored_procedures SET sql = 'UPDATE runtype SET run_type = lower(run_type)'");
  EXPECT_TRUE(db->RunStoredProcedure("transfer"));
  EXPECT_EQ(db->ReadTable("runtype").rows[1][1].ToText(), "bl");
}

// The procedure text comes with the region; it may change its own tables but
// reach no file, extension or later statement beyond them.
TEST_F(DatabaseTest, AStoredProcedureReachesNothingBeyondItsOwnTables) {
  db->Execute("CREATE TABLE stored_procedures (name TEXT, sql TEXT)");
  const std::filesystem::path outside = dir.Path() / "outside.db";
  // Each entry tries to reach past the database's own tables: another file, an extension, the
  // journal or schema settings, a trigger, temp table or view that would outlast the procedure, or
  // ending the surrounding transaction or releasing a savepoint.
  const std::string hostile[] = {
      "ATTACH DATABASE '" + outside.string() + "' AS o; CREATE TABLE o.t (x);",
      "VACUUM INTO '" + outside.string() + "'",
      "SELECT load_extension('/nonexistent/lib.so')",
      "PRAGMA journal_mode = OFF",
      "PRAGMA writable_schema = ON",
      "CREATE TRIGGER later AFTER UPDATE ON runtype BEGIN DELETE FROM runtype; END",
      "CREATE TEMP TABLE scratch (x)",
      "CREATE VIEW v AS SELECT 1",
      "COMMIT",
      "UPDATE runtype SET run_type = 'changed'; RELEASE forecast_1",
  };
  for (const std::string& sql : hostile) {
    db->Execute("DELETE FROM stored_procedures");
    db->Execute("INSERT INTO stored_procedures VALUES ('transfer', ?)", {Value(sql)});
    EXPECT_THROW(db->RunStoredProcedure("transfer"), DatabaseError) << sql;
    EXPECT_FALSE(std::filesystem::exists(outside)) << sql;
    EXPECT_FALSE(db->TableExists("v")) << sql;
    // A refusal also takes back the earlier statements of the same procedure, so row 1 keeps BL.
    EXPECT_EQ(db->ReadTable("runtype").rows[1][1].ToText(), "BL") << sql;
  }
  // Its own tables it may read, change, make and drop.
  db->Execute("UPDATE stored_procedures SET sql = ?",
              {Value("CREATE TABLE copy AS SELECT * FROM runtype; UPDATE runtype SET run_type = lower(run_type) "
                     "WHERE ID IN (SELECT ID FROM copy); DROP TABLE copy;")});
  EXPECT_TRUE(db->RunStoredProcedure("transfer"));
  EXPECT_EQ(db->ReadTable("runtype").rows[1][1].ToText(), "bl");
  // The rules end with the procedure.
  db->Execute("CREATE TEMP TABLE mine (x)");
}

// A procedure without end, one that asks for more memory than its bound or
// one that would fill the disk is stopped at its bound with a message naming
// it; the database is as before, byte for byte, and usable.
TEST_F(DatabaseTest, AStoredProcedureIsStoppedAtItsBounds) {
  db->Execute("CREATE TABLE stored_procedures (name TEXT, sql TEXT)");
  const auto file = dir.Path() / "test.mdb";
  const auto bytesOf = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytesOf();
  struct Case {
    Database::ProcedureBounds bounds;
    std::string sql;
    std::string message;
  };
  // Each case first changes runtype, then passes one bound: a recursive count without end, a UNION
  // that must keep every row it has seen to drop duplicates and so outgrows 8 MB, and a table that
  // grows the file by more than 1 MB.
  const Case cases[] = {
      {{.seconds = 0.2},
       "UPDATE runtype SET run_type = 'x'; WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
       "SELECT count(*) FROM c",
       "it ran longer than 0.2 seconds and was stopped."},
      {{.bytes = std::int64_t{8} << 20},
       "UPDATE runtype SET run_type = 'x'; WITH RECURSIVE c(x) AS (SELECT 1 UNION SELECT x + 1 FROM c) "
       "SELECT count(*) FROM c",
       "it needed more than 8 MB of memory and was stopped."},
      {{.growth = std::int64_t{1} << 20},
       "UPDATE runtype SET run_type = 'x'; CREATE TABLE big AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
       "SELECT x + 1 FROM c) SELECT x, upper(x || x || x || x) AS y FROM c",
       "would have made test.mdb more than 1 MB larger and was stopped."},
  };
  for (const Case& c : cases) {
    db->SetProcedureBounds(c.bounds);
    db->Execute("DELETE FROM stored_procedures");
    db->Execute("INSERT INTO stored_procedures VALUES ('transfer', ?)", {Value(c.sql)});
    // The bytes are taken after the procedure is stored, so the comparison below covers only what
    // the procedure did.
    const std::string stored = bytesOf();
    try {
      db->RunStoredProcedure("transfer");
      ADD_FAILURE() << "ran to the end: " << c.sql;
    } catch (const DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("The procedure transfer in test.mdb failed: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(bytesOf(), stored) << c.sql;
    // After the rollback no journal is left beside the file.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "test.mdb-journal")) << c.sql;
    EXPECT_FALSE(db->TableExists("big"));
  }
  // The bounds hold for the procedure only.
  EXPECT_EQ(db->Query("SELECT length(zeroblob(100000000))").rows[0][0].ToInteger(), 100000000);
  db->Execute("CREATE TABLE big AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200000) "
              "SELECT x, upper(x || x || x || x) AS y FROM c");
}

// The procedure from a hostile region: the function hands the engine a
// pointer the region chose, and the insert calls through it. It is refused
// before anything runs, with a message naming the function.
TEST_F(DatabaseTest, AStoredProcedureCannotSteerAPointer) {
  db->Execute("CREATE TABLE stored_procedures (name TEXT, sql TEXT)");
  db->Execute("INSERT INTO stored_procedures VALUES ('transfer', 'SELECT 1')");
  db->Execute("CREATE VIRTUAL TABLE ftsx USING fts3(t);");
  // The doubled quotes inside the single-quoted literal become single quotes in the stored
  // procedure text.
  db->Execute("UPDATE stored_procedures SET sql='SELECT fts3_tokenizer(''simple'', x''4141414141414141''); INSERT INTO "
              "ftsx VALUES (''x'')' WHERE name='transfer';");
  try {
    db->RunStoredProcedure("transfer");
    ADD_FAILURE() << "ran";
  } catch (const DatabaseError& e) {
    // The message quotes the statement as split out, with its semicolon, and lists every function
    // stored SQL may call.
    EXPECT_STREQ(e.what(),
                 "The procedure transfer in test.mdb failed: the statement \"SELECT fts3_tokenizer('simple', "
                 "x'4141414141414141');\" is refused: it calls the function \"fts3_tokenizer\", which stored SQL "
                 "may not call (it may call abs, avg, ceil, ceiling, coalesce, count, exp, floor, ifnull, iif, length, "
                 "ln, log, log10, log2, lower, max, min, mod, nullif, pi, pow, power, round, sign, sqrt, substr, "
                 "substring, sum, total, trunc, typeof, upper).");
  }
  // Outside a procedure too, the function cannot take a pointer.
  EXPECT_THROW(db->Query("SELECT fts3_tokenizer('simple', x'4141414141414141')"), DatabaseError);
  // The table still works with its own tokenizer.
  db->Execute("INSERT INTO ftsx VALUES ('x')");
}

// Each refusal names the statement and why, not only "not authorized".
TEST_F(DatabaseTest, ARefusedStatementIsNamedWithItsReason) {
  db->Execute("CREATE TABLE stored_procedures (name TEXT, sql TEXT)");
  db->Execute("CREATE VIRTUAL TABLE ftsx USING fts3(t)");
  // Each pair holds a statement and a fragment its refusal must contain; several show a virtual
  // table refused whether reached directly, through a table-valued function, inside an aggregate
  // or in a CTE.
  const std::pair<std::string, std::string> cases[] = {
      {"PRAGMA journal_mode = OFF",
       "the statement \"PRAGMA journal_mode = OFF\" is refused: PRAGMA journal_mode would change or reveal how "
       "forecast keeps the database"},
      {"UPDATE runtype SET run_type = 'x'; ATTACH DATABASE 'other.db' AS o;",
       "the statement \"ATTACH DATABASE 'other.db' AS o;\" is refused: ATTACH and DETACH reach files"},
      {"SELECT fts3_tokenizer('simple')", "it calls the function \"fts3_tokenizer\""},
      {"INSERT INTO ftsx VALUES ('x')", "the table \"ftsx\" is a virtual table"},
      {"SELECT * FROM ftsx", "the table \"ftsx\" is a virtual table"},
      {"SELECT * FROM json_each('[1]')", "the table \"json_each\" is a virtual table"},
      {"SELECT count(*) FROM json_each('[1]')", "it uses a virtual table"},
      {"WITH t AS (SELECT * FROM ftsx) SELECT count(*) FROM t", "is refused"},
      {"SELECT * FROM pragma_table_info('runtype')", "is refused"},
      {"CREATE VIRTUAL TABLE v2 USING fts3(t)", "may not make or drop virtual tables"},
      {"DROP TABLE ftsx", "is refused"},
      {"SELECT printf('%.*c',20000000,'a') LIKE '%'||printf('%.*c',10000,'a')||'b'",
       "it calls the function \"like\""},
      {"SELECT 'a' LIKE 'b'", "it calls the function \"like\""},
      {"SELECT randomblob(100000)", "it calls the function \"randomblob\""},
      {"ALTER TABLE runtype ADD COLUMN x", "may not alter a table's structure"},
      {"VACUUM", "VACUUM rewrites the whole file"},
      {"BEGIN", "a transaction of its own"},
  };
  for (const auto& [sql, why] : cases) {
    db->Execute("DELETE FROM stored_procedures");
    db->Execute("INSERT INTO stored_procedures VALUES ('transfer', ?)", {Value(sql)});
    try {
      db->RunStoredProcedure("transfer");
      ADD_FAILURE() << "ran: " << sql;
    } catch (const DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("The procedure transfer in test.mdb failed: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
      // The engine's generic words must not be all that shows.
      EXPECT_EQ(std::string(e.what()).find("not authorized"), std::string::npos) << e.what();
    }
    EXPECT_EQ(db->ReadTable("runtype").rows[1][1].ToText(), "BL") << sql;
  }
}

// What a region's "transfer" does runs: the demo's sums and rounding, and the
// forms a translated Access query takes.
TEST_F(DatabaseTest, TheStatementsATransferNeedsRun) {
  db->Execute("CREATE TABLE stored_procedures (name TEXT, sql TEXT)");
  db->Execute("CREATE TABLE p (F1 TEXT, F2 TEXT, F3 TEXT, F11 TEXT)");
  db->Execute("INSERT INTO p VALUES ('1', '2.4', '3.3', NULL), ('0', '1', '1', NULL)");
  // The forms a transfer uses: casts with ROUND, typeof in CASE, aggregates in a subquery, IN and
  // BETWEEN, a copy with an index dropped afterwards, and a recursive CTE.
  const std::string cases[] = {
      "UPDATE p SET F11 = CAST(CAST(ROUND(CAST(F2 AS REAL) + CAST(F3 AS REAL)) AS INTEGER) AS TEXT) "
      "WHERE CAST(F1 AS INTEGER) > 0",
      "UPDATE p SET F11 = (CASE WHEN typeof(F2) = 'text' AND typeof(F3) = 'text' THEN F2 || F3 ELSE F2 + F3 END)",
      "UPDATE p SET F11 = ifnull(F11, '') || (SELECT count(*) + sum(F2) + min(F3) + max(F3) + avg(F2) FROM p)",
      "INSERT INTO p SELECT * FROM p WHERE F1 IN ('0') AND F2 BETWEEN 0 AND 2; DELETE FROM p WHERE rowid > 2",
      "CREATE TABLE copy AS SELECT * FROM p; CREATE INDEX ci ON copy (F1); UPDATE p SET F11 = abs(-1) WHERE F1 IN "
      "(SELECT F1 FROM copy); DROP TABLE copy",
      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3) UPDATE p SET F11 = (SELECT "
      "total(x) FROM c)",
  };
  for (const std::string& sql : cases) {
    db->Execute("DELETE FROM stored_procedures");
    db->Execute("INSERT INTO stored_procedures VALUES ('transfer', ?)", {Value(sql)});
    EXPECT_NO_THROW(db->RunStoredProcedure("transfer")) << sql;
  }
  // The first case gives 2.4 + 3.3 = 5.7, rounded to 6; the last overwrites F11 with total(1, 2,
  // 3) = 6.0, which the TEXT column stores as "6.0".
  EXPECT_EQ(db->Query("SELECT F11 FROM p WHERE F1 = '1'").rows[0][0].ToText(), "6.0");
}

// A writer killed in the middle of a change: part of it is in the file, and
// the journal that takes it back lies beside it.
void LeaveInterruptedChange(const std::filesystem::path& file) {
  // The writer gets its own process so that SIGKILL can stop it with no chance to roll back or
  // remove the journal.
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      auto db = Database::Open(file);
      // A small cache makes the engine write changed pages before the commit.
      db->Execute("PRAGMA cache_size = 10");
      db->Execute("BEGIN");
      db->Execute("UPDATE runtype SET run_type = 'half'");
      // 20,000 rows of 500-byte blobs overflow the 10-page cache, so changed pages go into the
      // file and their old content into the journal.
      db->Execute("CREATE TABLE filler AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
                  "SELECT x, zeroblob(500) AS b FROM c");
      ::kill(::getpid(), SIGKILL);
    } catch (...) {
    }
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A normal exit would mean the kill was never reached.
  ASSERT_TRUE(WIFSIGNALED(status));
  // A non-empty journal shows that the file holds part of the change.
  ASSERT_GT(std::filesystem::file_size(file.string() + "-journal"), 0u);
}

// A reader that finds the change takes it back when it may write, as a writer
// would, and reads the state from before it.
TEST_F(DatabaseTest, AReaderTakesBackAChangeAKilledWriterLeft) {
  // Closes the fixture's connection so it holds nothing on the file while the child writes.
  db.reset();
  const auto file = dir.Path() / "test.mdb";
  LeaveInterruptedChange(file);
  const auto reader = Database::Open(file, Database::Mode::ReadOnly);
  EXPECT_EQ(reader->ReadTable("runtype").rows[1][1].ToText(), "BL");
  EXPECT_FALSE(reader->TableExists("filler"));
  // The read-only open took the change back and removed the journal.
  EXPECT_FALSE(std::filesystem::exists(file.string() + "-journal"));
}

// When it may not write, it says in one line what waits and what undoes it.
TEST_F(DatabaseTest, AReaderThatCannotWriteSaysAnInterruptedChangeWaits) {
  db.reset();
  const auto file = dir.Path() / "test.mdb";
  LeaveInterruptedChange(file);
  {
    const testing::ReadOnly fileLocked(file);
    const testing::ReadOnly folderLocked(dir.Path());
    // Where the ReadOnly guards do not take hold, the test cannot make its case and is skipped.
    if (!fileLocked.Holds() || !folderLocked.Holds()) GTEST_SKIP() << "files cannot be made read-only here";
    try {
      Database::Open(file, Database::Mode::ReadOnly);
      ADD_FAILURE() << "opened";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.Fault(), DatabaseFault::Interrupted);
      EXPECT_EQ(std::string(e.what()),
                "The database " + file.string() +
                    " cannot be read. A change to the database was interrupted (a command was stopped while writing) "
                    "and cannot be taken back while the database or its folder is read-only; make them writable, "
                    "then forecast runs --project DIR takes the change back.");
    }
  }
  // Once the guards leave scope, the file and folder are writable again, and the same open takes
  // the change back.
  EXPECT_EQ(Database::Open(file, Database::Mode::ReadOnly)->ReadTable("runtype").rows[1][1].ToText(), "BL");
}

// A write refused because the region is read-only names the folder, not the
// engine's "attempt to write a readonly database".
TEST_F(DatabaseTest, AWriteToAReadOnlyFolderNamesTheFolder) {
  db->Execute("CREATE TABLE stored_procedures (name TEXT, sql TEXT)");
  db->Execute("INSERT INTO stored_procedures VALUES ('transfer', 'UPDATE runtype SET run_type = lower(run_type)')");
  const testing::ReadOnly folderLocked(dir.Path());
  if (!folderLocked.Holds()) GTEST_SKIP() << "folders cannot be made read-only here";
  const std::string why = "the folder " + dir.Path().string() + " is read-only, so test.mdb cannot be changed.";
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { db->Execute("UPDATE runtype SET run_type = 'x'"); }, "T" + why.substr(1)},
      {[&] { db->RunStoredProcedure("transfer"); }, "The procedure transfer in test.mdb failed: " + why},
  };
  for (const auto& [write, message] : cases) {
    try {
      write();
      ADD_FAILURE() << "written";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.Fault(), DatabaseFault::ReadOnly);
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

// Another program holding the file: the message names that, not a broken file.
TEST_F(DatabaseTest, ALockedDatabaseSaysItIsInUse) {
  // An exclusive transaction with a write keeps the lock, so opening the file again fails.
  db->Execute("BEGIN EXCLUSIVE");
  db->Execute("UPDATE runtype SET run_type = run_type");
  try {
    Database::Open(dir.Path() / "test.mdb");
    FAIL() << "opened a locked database";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.Fault(), DatabaseFault::InUse);
    EXPECT_NE(std::string(e.what()).find("in use by another program"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
  }
  db->Execute("ROLLBACK");
}

// A lock met while writing: the engine's words and the cause as two sentences.
TEST_F(DatabaseTest, ALockMetWhileWritingIsTwoSentences) {
  // A second connection to the same file takes the exclusive lock.
  auto other = Database::Open(dir.Path() / "test.mdb");
  other->Execute("BEGIN EXCLUSIVE");
  try {
    db->Execute("UPDATE runtype SET run_type = run_type");
    FAIL() << "wrote to a locked database";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("database is locked. The database is in use by another program."),
              std::string::npos)
        << e.what();
  }
  other->Execute("ROLLBACK");
}

// A question asked again is answered from the file as it is now, and asking
// leaves no lock behind for another program.
TEST_F(DatabaseTest, AQuestionAskedAgainSeesChangesAndHoldsNoLock) {
  const std::string sql = "SELECT * FROM runtype ORDER BY rowid";
  EXPECT_EQ(db->Query(sql).columns.size(), 3u);
  auto other = Database::Open(dir.Path() / "test.mdb");
  other->Execute("BEGIN EXCLUSIVE");
  // The structure changes, so the repeated query must show the new fourth column, not a result
  // shaped by its first run.
  other->Execute("ALTER TABLE runtype ADD COLUMN note TEXT");
  other->Execute("INSERT INTO runtype (ID, run_type) VALUES (4, 'P2')");
  other->Execute("COMMIT");
  const QueryResult again = db->Query(sql);
  EXPECT_EQ(again.columns.size(), 4u);
  EXPECT_EQ(again.rows.size(), 4u);
  EXPECT_EQ(db->Query("SELECT run_type FROM runtype WHERE ID = ?", {Value(4)}).rows.at(0).at(0).ToText(), "P2");
  EXPECT_TRUE(db->Query("SELECT run_type FROM runtype WHERE ID = ?", {Value(9)}).rows.empty());
  other->Execute("DROP TABLE runtype");
  EXPECT_FALSE(db->TableExists("runtype"));
  try {
    db->Query(sql);
    FAIL() << "read a table that is gone";
  } catch (const DatabaseError& e) {
    // The message names the file by its base name and passes on the engine's text.
    EXPECT_EQ(std::string(e.what()), "test.mdb: no such table: runtype");
  }
}

TEST(DatabaseFaults, EachCauseHasItsOwnWords) {
  // Other has no words of its own.
  EXPECT_EQ(DescribeFault(DatabaseFault::Other), "");
  EXPECT_NE(DescribeFault(DatabaseFault::InUse).find("in use by another program"), std::string::npos);
  EXPECT_NE(DescribeFault(DatabaseFault::DiskFull).find("disk is full"), std::string::npos);
}

TEST_F(DatabaseTest, ValuesAreBoundNeverPasted) {
  const QueryResult found = db->Query("SELECT ID FROM runtype WHERE run_type = ?", {Value("X'Y")});
  ASSERT_EQ(found.rows.size(), 1u);
  EXPECT_EQ(found.rows[0][0].ToInteger(), 3);
  // Table and column names with quotes and spaces can be created and are then found without regard
  // to case.
  db->CreateTable("odd \"name\"", {{"a b", FieldType::Double, false}});
  EXPECT_TRUE(db->TableExists("ODD \"NAME\""));
}

TEST_F(DatabaseTest, AMissingTableOrAFileThatIsNoDatabaseGivesAClearError) {
  try {
    db->OpenRecordset("const");
    FAIL();
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("const"), std::string::npos);
  }
  std::ofstream(dir.Path() / "junk.mdb") << "this is not a database at all, just some text of some length";
  EXPECT_THROW(Database::Open(dir.Path() / "junk.mdb"), DatabaseError);
  EXPECT_THROW(Database::Open(dir.Path() / "none.mdb"), DatabaseError);
}

TEST(Value, ConvertsAsTheSuiteReadsIt) {
  // A whole double prints without a decimal point.
  EXPECT_EQ(Value(2000.0).ToText(), "2000");
  EXPECT_EQ(Value(0.5).ToText(), "0.5");
  EXPECT_EQ(Value().ToText(), "");
  EXPECT_DOUBLE_EQ(Value(" 12.5 ").ToDouble(), 12.5);
  EXPECT_FALSE(Value("Year").AsNumber().has_value());
  // Any nonzero number is true, and so is the text "True".
  EXPECT_TRUE(Value(-1).ToBool());
  EXPECT_TRUE(Value("True").ToBool());
  EXPECT_FALSE(Value(0).ToBool());
}

}  // namespace
}  // namespace forecast::platform
