/*
 * Tests how saved Access queries, given as rows of platform::SavedQueryRow, are put back into
 * Access SQL by SavedQuerySql and turned into SQLite SQL by TranslateAccessQuery, and how
 * StoreTransferProcedure stores the "transfer" procedure. The first test reads real rows from the
 * nwind.mdb sample through an Access reader, and the second builds its rows by hand. The third
 * creates a small SQLite database with one Projections row for each case, then checks what was
 * stored, the note given and that the row is unchanged.
 */
#include "inputs/access/access_saved_query.h"

#include "access_test_files.h"
#include "inputs/access/access_query_translation.h"
#include "inputs/access/access_region_import.h"
#include "platform/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace forecast::inputs {
namespace {

using Row = platform::SavedQueryRow;

// Why the query is refused; "" when it comes back.
std::string Refusal(const std::vector<Row>& rows) {
  // Only QueryRefused is turned into its message, so cases can compare the reason as text; any
  // other exception escapes and fails the test.
  try {
    SavedQuerySql(rows);
    return "";
  } catch (const QueryRefused& refused) {
    return refused.what();
  }
}

// Real saved queries of the trading sample, read from its system tables.
TEST(AccessSavedQuery, PutsTheSampleQueriesBackTogether) {
  // The reader takes the query rows from the sample's own system tables, so the expected SQL below
  // must match the stored queries exactly.
  const auto reader = platform::OpenAccessReader(testing::AccessSample("nwind.mdb"));
  struct Case {
    const char* name;
    const char* sql;
  };
  // Each case pairs a query name with its full expected text, so spacing, brackets and the nested
  // parentheses of the WHERE clause must all match.
  for (const Case& c : {Case{"Current Product List",
                             "SELECT [Product List].ProductID, [Product List].ProductName FROM Products AS [Product List] "
                             "WHERE ((([Product List].Discontinued)=No)) ORDER BY [Product List].ProductName"},
                        Case{"Category Sales for 1995",
                             "SELECT [Product Sales for 1995].CategoryName, Sum([Product Sales for 1995].ProductSales) AS "
                             "CategorySales FROM [Product Sales for 1995] GROUP BY [Product Sales for 1995].CategoryName"}}) {
    EXPECT_EQ(SavedQuerySql(reader->SavedQueryRows(c.name)), c.sql) << c.name;
  }
  // A query that asks for parameters is refused with this reason rather than put together.
  EXPECT_EQ(Refusal(reader->SavedQueryRows("Employee Sales by Country")), "it asks for parameters");
  // An unknown query name gives no rows rather than an error.
  EXPECT_TRUE(reader->SavedQueryRows("no such query").empty());
}

// Action queries as the rows describe them, and their translation.
TEST(AccessSavedQuery, ActionQueriesComeBackAndTranslate) {
  struct Case {
    std::vector<Row> rows;
    const char* access;
    const char* sqlite;
  };
  // Each case gives the rows, the Access text they make and its SQLite form: names lose their
  // brackets and gain double quotes, a joined UPDATE becomes UPDATE ... FROM ... WHERE, and a
  // DELETE drops its "const.*" list.
  const std::vector<Case> cases = {
      {{{1, "", "", "", 4}, {5, "Projections", "", "", 0}, {6, "", "F11", "[F3]*[F4]", 0}, {8, "", "", "[F1]>2000", 0}},
       "UPDATE Projections SET F11 = [F3]*[F4] WHERE [F1]>2000",
       R"(UPDATE "Projections" SET "F11" = "F3" * "F4" WHERE "F1" > 2000)"},
      {{{1, "", "", "", 4}, {5, "a", "", "", 0}, {5, "b", "", "", 0}, {7, "a", "b", "a.k = b.k", 1}, {6, "", "v", "b.w", 0}},
       "UPDATE a INNER JOIN b ON a.k = b.k SET v = b.w", R"(UPDATE "a" SET "v" = "b"."w" FROM "b" WHERE ("a"."k" = "b"."k"))"},
      {{{1, "Projections_BL", "", "", 3}, {5, "Projections", "", "", 0}, {6, "", "F1", "Projections.F1", 0}},
       "INSERT INTO Projections_BL (F1) SELECT Projections.F1 FROM Projections",
       R"(INSERT INTO "Projections_BL" ("F1") SELECT "Projections"."F1" FROM "Projections")"},
      {{{1, "", "", "", 5}, {5, "const", "", "", 0}, {6, "", "", "const.*", 0}, {8, "", "", "const.year=2010", 0}},
       "DELETE const.* FROM const WHERE const.year=2010", R"(DELETE FROM "const" WHERE "const"."year" = 2010)"}};
  // The Access text is fed straight to the translator, so both steps are checked on the same
  // string.
  for (const Case& c : cases) {
    const std::string access = SavedQuerySql(c.rows);
    EXPECT_EQ(access, c.access);
    EXPECT_EQ(TranslateAccessQuery(access), c.sqlite) << access;
  }
  // Rows that describe a query making a table are refused with this reason.
  EXPECT_EQ(Refusal({{1, "New", "", "", 2}, {5, "t", "", "", 0}}), "it makes a table");
}

// "transfer" is stored translated when it runs on the copy, and as one that
// changes nothing otherwise, with the reason in the report.
TEST(AccessSavedQuery, TheTransferProcedureIsStoredTranslatedOrChangesNothing) {
  struct Case {
    const char* transferSql;
    bool isQuery;
    const char* stored;
    const char* note;
  };
  // Only the first case stores translated SQL; the others store "SELECT 1" and give a note naming
  // why, e.g. F12 is not a column of the table below, so that update does not run.
  for (const Case& c : {Case{"UPDATE Projections SET F11 = [F3]*[F4]", true, R"(UPDATE "Projections" SET "F11" = "F3" * "F4")",
                             "is stored as"},
                        Case{"UPDATE Projections SET F11 = Format([F3])", true, "SELECT 1", "Format"},
                        Case{"UPDATE Projections SET F12 = 1", true, "SELECT 1", "does not run"},
                        Case{"", true, "SELECT 1", "cannot be read"},
                        Case{"", false, "SELECT 1", "holds no"}}) {
    // A fresh folder for each case keeps one case's stored procedure from being seen by the next.
    testing::TempDir dir;
    const std::filesystem::path file = dir.Path() / "in.db";
    {
      auto db = platform::Database::Open(file, platform::Database::Mode::Create);
      db->Execute("CREATE TABLE Projections (F1 TEXT, F3 TEXT, F4 TEXT, F11 TEXT)");
      db->Execute("INSERT INTO Projections VALUES ('2005', '1', '2', '0')");
    }
    AccessConversionReport report;
    report.transferSql = c.transferSql;
    // With isQuery false the report lists no "Transfer" query, and the note says the file holds
    // none.
    if (c.isQuery) report.queries.push_back("Transfer");
    const std::vector<std::string> notes = StoreTransferProcedure(file, report);
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
    auto db = platform::Database::Open(file);
    // The stored text is read back from stored_procedures by the name "transfer".
    EXPECT_EQ(db->Query("SELECT sql FROM stored_procedures WHERE name = 'transfer'").rows.at(0).at(0).ToText(), c.stored);
    // The trial run was taken back; the procedure runs at start-up.
    EXPECT_EQ(db->Query("SELECT F11 FROM Projections").rows.at(0).at(0).ToText(), "0");
    // Whatever was stored, the real SQL or "SELECT 1", must run on the file.
    EXPECT_TRUE(db->RunStoredProcedure("transfer"));
  }
}

}  // namespace
}  // namespace forecast::inputs
