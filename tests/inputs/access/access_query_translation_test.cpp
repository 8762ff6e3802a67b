/*
 * Checks TranslateAccessQuery three ways: exact SQLite text for Access queries it accepts, a
 * QueryRefused naming the reason for ones it refuses, and refusal by limit for input nested too
 * deep or growing too long. The last test runs translated updates on a new SQLite database and
 * checks the stored values, so the text forms checked above are also shown to compute what the
 * test expects.
 */
#include "inputs/access/access_query_translation.h"

#include "platform/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace forecast::inputs {
namespace {

// In the refusal test the second field holds not SQLite but a fragment the refusal message must
// contain.
struct Case {
  const char* access;
  const char* sqlite;
};

TEST(AccessQueryTranslation, TranslatesTheFormsSQLiteRunsExactly) {
  for (const Case& c : {
           // Worked forms: a join update becomes UPDATE ... FROM, with its ON condition ANDed
           // before the query's own WHERE; + on two texts becomes a typeof CASE; / casts its left
           // side to REAL so two integers do not divide with truncation; #1/31/2005# is read month
           // first.
           Case{"UPDATE [Projections] SET [F11] = [F3] - [F4] WHERE [F1] > 2000;",
                R"(UPDATE "Projections" SET "F11" = "F3" - "F4" WHERE "F1" > 2000)"},
           Case{"UPDATE t SET c = a + b",
                R"(UPDATE "t" SET "c" = (CASE WHEN typeof("a") = 'text' AND typeof("b") = 'text' THEN "a" || "b" ELSE "a" + "b" END))"},
           Case{"INSERT INTO [Projections_BL] SELECT [Projections].* FROM [Projections];",
                R"(INSERT INTO "Projections_BL" SELECT "Projections".* FROM "Projections")"},
           Case{"INSERT INTO t (a, b) SELECT x, Sum(y) AS total FROM s WHERE d >= #1/31/2005# GROUP BY x",
                R"(INSERT INTO "t" ("a", "b") SELECT "x", sum("y") AS "total" FROM "s" WHERE "d" >= '2005-01-31 00:00:00' GROUP BY "x")"},
           Case{"UPDATE runtype SET yn_current_run = False WHERE run_type <> \"BL\"",
                R"(UPDATE "runtype" SET "yn_current_run" = 0 WHERE "run_type" <> 'BL')"},
           Case{"UPDATE a INNER JOIN b ON a.id = b.id SET a.v = IIf(b.w Is Null, 0, b.w)",
                R"(UPDATE "a" SET "v" = (CASE WHEN "b"."w" IS NULL THEN 0 ELSE "b"."w" END) FROM "b" WHERE ("a"."id" = "b"."id"))"},
           Case{"UPDATE (a INNER JOIN b ON a.k = b.k) SET v = Nz(b.w, 1) WHERE b.flag = True",
                R"(UPDATE "a" SET "v" = ifnull("b"."w", 1) FROM "b" WHERE ("a"."k" = "b"."k") AND ("b"."flag" = 1))"},
           Case{"UPDATE t SET name = first & ' ' & last",
                R"(UPDATE "t" SET "name" = (CASE WHEN ("first") IS NULL AND (' ') IS NULL AND ("last") IS NULL THEN NULL ELSE ifnull("first", '') || ifnull(' ', '') || ifnull("last", '') END))"},
           Case{"DELETE * FROM [const] WHERE [year] = 2010", R"(DELETE FROM "const" WHERE "year" = 2010)"},
           Case{"UPDATE t SET r = a / b", R"(UPDATE "t" SET "r" = CAST("a" AS REAL) / "b")"},
       }) {
    // An exact comparison, so quoting, spacing and the dropped trailing semicolon all count.
    EXPECT_EQ(TranslateAccessQuery(c.access), c.sqlite) << c.access;
  }
}

TEST(AccessQueryTranslation, RefusesWhatSQLiteCannotDoExactlyWithTheReason) {
  for (const Case& c : {Case{"SELECT * FROM t", "only INSERT"},
                        Case{"UPDATE t SET a = Format(b, \"0.00\")", "Format"},
                        Case{"UPDATE t SET a = Nz(b)", "Nz"},
                        Case{"UPDATE t SET a = b WHERE c LIKE 'x*'", "LIKE"},
                        Case{"UPDATE t SET a = b Mod 2", "Mod"},
                        Case{"UPDATE a INNER JOIN b ON a.k = b.k SET b.v = 1", "not of the updated table"},
                        Case{"UPDATE t SET a = 1 WHERE k IN (SELECT k FROM u)", "subquery"},
                        Case{"INSERT INTO t SELECT TOP 5 * FROM u", "TOP"},
                        Case{"UPDATE t SET d = #31.01.2005#", "date"},
                        Case{"UPDATE [t SET a = 1", "not closed"}}) {
    try {
      // The failure is recorded only once the streamed message is complete, so a translation that
      // throws records nothing and lands in the catch; any other exception type escapes and fails
      // the test.
      ADD_FAILURE() << c.access << " gave " << TranslateAccessQuery(c.access);
    } catch (const QueryRefused& refused) {
      EXPECT_NE(std::string(refused.what()).find(c.sqlite), std::string::npos) << c.access << ": " << refused.what();
    }
  }
}

// A query from a hostile file is refused, not followed into an exhausted stack or memory.
TEST(AccessQueryTranslation, RefusesQueriesNestedTooDeepOrGrowingTooLong) {
  // 100000 parentheses, and below 5000 unary minuses or 5000 NOTs, each pass the nesting limit.
  const std::string parentheses = "UPDATE t SET a = " + std::string(100000, '(') + "1" + std::string(100000, ')');
  std::string minus = "UPDATE t SET a = ";
  std::string negations = "UPDATE t SET a = 1 WHERE ";
  for (int i = 0; i < 5000; ++i) {
    minus += "- ";
    negations += "NOT ";
  }
  // Each + repeats both operands inside the CASE form shown above, so 40 additions multiply the
  // text past the million-character limit.
  std::string sum = "UPDATE t SET a = b";
  for (int i = 0; i < 40; ++i) sum += " + b";
  for (const auto& [access, expected] : {std::pair{parentheses, "levels deep"}, std::pair{minus + "1", "levels deep"},
                                          std::pair{negations + "b", "levels deep"}, std::pair{sum, "million characters"}}) {
    try {
      ADD_FAILURE() << access.substr(0, 40) << " gave " << TranslateAccessQuery(access).substr(0, 40);
    } catch (const QueryRefused& refused) {
      EXPECT_NE(std::string(refused.what()).find(expected), std::string::npos) << refused.what();
    }
  }
}

// The translation runs: a join update and the & operator give Access's results.
TEST(AccessQueryTranslation, TranslatedQueriesRunWithAccessResults) {
  testing::TempDir dir;
  auto db = platform::Database::Open(dir.Path() / "t.db", platform::Database::Mode::Create);
  db->Execute("CREATE TABLE a (id INTEGER, v DOUBLE, name TEXT, first TEXT, last TEXT)");
  db->Execute("CREATE TABLE b (id INTEGER, w DOUBLE)");
  db->Execute("INSERT INTO a VALUES (1, 0, NULL, 'Ann', NULL), (2, 0, NULL, NULL, NULL), (3, 5, NULL, 'Bo', 'Li')");
  // Row id 3 has no partner in b, and b's row 2 holds NULL, which Nz turns into -1.
  db->Execute("INSERT INTO b VALUES (1, 7.5), (2, NULL)");
  // The ON condition moved into WHERE keeps unmatched rows out of the update, so row 3 keeps v =
  // 5.
  db->Execute(TranslateAccessQuery("UPDATE a INNER JOIN b ON a.id = b.id SET a.v = Nz(b.w, -1)"));
  // Row 1 is 'Ann' & NULL, row 2 is NULL & NULL, row 3 is 'Bo' & 'Li'.
  db->Execute(TranslateAccessQuery("UPDATE a SET name = first & last"));
  const platform::QueryResult rows = db->Query("SELECT v, name FROM a ORDER BY id");
  EXPECT_EQ(rows.rows[0][0].ToDouble(), 7.5);
  EXPECT_EQ(rows.rows[1][0].ToDouble(), -1);
  EXPECT_EQ(rows.rows[2][0].ToDouble(), 5);  // no partner row: unchanged
  EXPECT_EQ(rows.rows[0][1].ToText(), "Ann");  // Null joins as ""
  EXPECT_TRUE(rows.rows[1][1].IsNull());       // all Null stays Null
  EXPECT_EQ(rows.rows[2][1].ToText(), "BoLi");
  // + joins two texts and adds numbers.
  db->Execute(TranslateAccessQuery("UPDATE a SET first = first + last, v = v + id WHERE id = 3"));
  EXPECT_EQ(db->Query("SELECT first, v FROM a WHERE id = 3").rows.at(0).at(0).ToText(), "BoLi");
  EXPECT_EQ(db->Query("SELECT first, v FROM a WHERE id = 3").rows.at(0).at(1).ToDouble(), 8);
}

}  // namespace
}  // namespace forecast::inputs
