#include "platform/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace forecast::platform {
namespace {

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::Open(dir.Path() / "test.mdb", Database::Mode::Create);
    db->CreateTable("runtype", {{"ID", FieldType::Integer32, true},
                                {"run_type", FieldType::Text, true},
                                {"yn_current_run", FieldType::Boolean, false}});
    for (const auto& [id, code] : {std::pair{2, "P1"}, std::pair{1, "BL"}, std::pair{3, "X'Y"}}) {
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
  EXPECT_EQ(set->TableName(), "runtype");
  EXPECT_EQ(set->Text("Run_Type"), "P1");
}

TEST_F(DatabaseTest, RowsComeInStoredOrderAndFindFirstMovesToTheMatch) {
  auto set = db->OpenRecordset("runtype");
  set->MoveLast();
  EXPECT_EQ(set->RecordCount(), 3);
  set->MoveFirst();
  EXPECT_EQ(set->Text("run_type"), "P1");
  set->MoveNext();
  EXPECT_EQ(set->Text("run_type"), "BL");
  EXPECT_TRUE(set->FindFirst("ID", Value("3")));
  EXPECT_EQ(set->Text("run_type"), "X'Y");
  EXPECT_TRUE(set->FindFirst("run_type", Value("bl")));
  EXPECT_EQ(set->Field("ID").ToInteger(), 1);
  EXPECT_FALSE(set->FindFirst("ID", Value(9)));
  EXPECT_TRUE(set->AtEnd());
  set->MoveFirst();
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
  ASSERT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(rows.rows[0][1].ToText(), "BL");
  EXPECT_TRUE(rows.rows[0][2].ToBool());
  EXPECT_EQ(rows.rows[2][1].ToText(), "P2");
}

TEST_F(DatabaseTest, ARequiredFieldLeftEmptyFailsTheUpdate) {
  auto set = db->OpenRecordset("runtype");
  set->AddNew();
  set->SetField("ID", Value(5));
  EXPECT_THROW(set->Update(), DatabaseError);
  EXPECT_EQ(db->ReadTable("runtype").rows.size(), 3u);
}

// One parse serves every row; a row that fails leaves the statement fit for the next,
// and a savepoint rolled back around it takes only that row away.
TEST_F(DatabaseTest, APreparedStatementRunsAgainAfterARowFails) {
  const auto insert = db->Prepare("INSERT INTO runtype VALUES (?, ?, ?)");
  Transaction all(*db);
  insert->Run({Value(4), Value("P2"), Value(false)});
  {
    Transaction row(*db);
    EXPECT_THROW(insert->Run({Value(5), Value(), Value(false)}), DatabaseError);
  }
  insert->Run({Value(6), Value("P3"), Value(true)});
  all.Commit();
  const auto rows = db->Query("SELECT ID, run_type FROM runtype WHERE ID > 3 ORDER BY ID").rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1].ToText(), "P2");
  EXPECT_EQ(rows[1][0].ToInteger(), 6);
  EXPECT_THROW(db->Prepare("INSERT INTO nowhere VALUES (1)"), DatabaseError);
}

TEST_F(DatabaseTest, CopyTableReplacesTheTargetWithStructureAndRows) {
  db->CreateTable("Projections_BL", {{"old", FieldType::Text, false}});
  db->CopyTable("RUNTYPE", "Projections_BL");
  EXPECT_EQ(db->ColumnNames("Projections_BL"), (std::vector<std::string>{"ID", "run_type", "yn_current_run"}));
  EXPECT_EQ(db->ReadTable("Projections_BL").rows.size(), 3u);
  EXPECT_THROW(db->CopyTable("missing", "x"), DatabaseError);
}

TEST_F(DatabaseTest, StoredProcedureRunsInATransactionWhenPresent) {
  EXPECT_FALSE(db->RunStoredProcedure("transfer"));
  db->Execute("CREATE TABLE stored_procedures (name TEXT, sql TEXT)");
  db->Execute("INSERT INTO stored_procedures VALUES ('transfer', ?)",
              {Value("UPDATE runtype SET run_type = lower(run_type); UPDATE nosuch SET x = 1;")});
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

// A procedure without end, or one that asks for a gigabyte, is stopped at its
// bound with a message naming it; the database is as before and usable.
TEST_F(DatabaseTest, AStoredProcedureIsStoppedAtItsTimeAndMemoryBounds) {
  db->Execute("CREATE TABLE stored_procedures (name TEXT, sql TEXT)");
  db->SetProcedureBounds({.seconds = 0.2, .bytes = std::int64_t{64} << 20});
  const std::pair<std::string, std::string> cases[] = {
      {"UPDATE runtype SET run_type = 'x'; WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
       "SELECT count(*) FROM c",
       "longer than 0.2 seconds"},
      {"UPDATE runtype SET run_type = 'x'; SELECT length(randomblob(1000000000))", "more than 64 MB of memory"},
  };
  for (const auto& [sql, bound] : cases) {
    db->Execute("DELETE FROM stored_procedures");
    db->Execute("INSERT INTO stored_procedures VALUES ('transfer', ?)", {Value(sql)});
    try {
      db->RunStoredProcedure("transfer");
      ADD_FAILURE() << "ran to the end: " << sql;
    } catch (const DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("The procedure transfer in test.mdb failed: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(bound), std::string::npos) << e.what();
    }
    EXPECT_EQ(db->ReadTable("runtype").rows[1][1].ToText(), "BL") << sql;
  }
  // The bounds hold for the procedure only.
  EXPECT_EQ(db->Query("SELECT length(zeroblob(100000000))").rows[0][0].ToInteger(), 100000000);
}

// Another program holding the file: the message names that, not a broken file.
TEST_F(DatabaseTest, ALockedDatabaseSaysItIsInUse) {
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
    EXPECT_EQ(std::string(e.what()), "test.mdb: no such table: runtype");
  }
}

TEST(DatabaseFaults, EachCauseHasItsOwnWords) {
  EXPECT_EQ(DescribeFault(DatabaseFault::Other), "");
  EXPECT_NE(DescribeFault(DatabaseFault::InUse).find("in use by another program"), std::string::npos);
  EXPECT_NE(DescribeFault(DatabaseFault::DiskFull).find("disk is full"), std::string::npos);
}

TEST_F(DatabaseTest, ValuesAreBoundNeverPasted) {
  const QueryResult found = db->Query("SELECT ID FROM runtype WHERE run_type = ?", {Value("X'Y")});
  ASSERT_EQ(found.rows.size(), 1u);
  EXPECT_EQ(found.rows[0][0].ToInteger(), 3);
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
  EXPECT_EQ(Value(2000.0).ToText(), "2000");
  EXPECT_EQ(Value(0.5).ToText(), "0.5");
  EXPECT_EQ(Value().ToText(), "");
  EXPECT_DOUBLE_EQ(Value(" 12.5 ").ToDouble(), 12.5);
  EXPECT_FALSE(Value("Year").AsNumber().has_value());
  EXPECT_TRUE(Value(-1).ToBool());
  EXPECT_TRUE(Value("True").ToBool());
  EXPECT_FALSE(Value(0).ToBool());
}

}  // namespace
}  // namespace forecast::platform
