/*
 * Tests the code that reads, edits, copies and selects rows of the "const" table in a demo
 * region's input database. The fixture writes rows straight into the table with Add and reads them
 * back as text with Rows, so each test can check exactly what the code under test stored.
 * ConstraintRowSet is checked for which rows it holds, how it fills in new and edited rows, and
 * which typed values it refuses. CopyConstraints is checked for copying rows from the previous
 * period, using the fixture's calendar. SummaryRows, CountConstraintRows and CardConstraintRows
 * are checked for how they select rows by group.
 */
#include "inputs/constraint_table.h"

#include "inputs/region_files.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace forecast::policy {
namespace {

using platform::Value;

class ConstraintTableTest : public ::testing::Test {
 protected:
  // The values are bound as parameters, so the group text is stored exactly as given. This lets
  // tests store mixed case such as "employee" next to "Employee".
  void Add(int year, int type, const char* group, int zone, int category, const Value& value) {
    db->Execute(
        "INSERT INTO \"const\" (\"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\") VALUES (?, ?, ?, ?, ?, ?)",
        {Value(year), Value(type), Value(group), Value(zone), Value(category), value});
  }
  // The caller's text is pasted into the SQL as the WHERE clause, so "1" selects every row.
  // Ordering by "id" returns rows in insertion order, and every cell is turned to text so the
  // expected tables can be written as strings.
  std::vector<std::vector<std::string>> Rows(const std::string& where) {
    std::vector<std::vector<std::string>> rows;
    for (const platform::Row& row : db->Query("SELECT \"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\" "
                                              "FROM \"const\" WHERE " + where + " ORDER BY \"id\"")
                                        .rows) {
      std::vector<std::string> texts;
      for (const Value& v : row) texts.push_back(v.ToText());
      rows.push_back(texts);
    }
    return rows;
  }

  testing::DemoRegionFolder region;
  // The database opens the input file inside the demo region folder. This only works because
  // region is declared above db and so is constructed first.
  std::unique_ptr<platform::Database> db =
      platform::Database::Open(inputs::RegionFile(region.Path(), inputs::kInputDatabaseFile));
  ConstraintCalendar calendar{2000, 5, 4};
};

// Only year 2010, type 1 rows of the Employee group may appear, and the group match ignores case
// ("employee" is taken). The 9 row was inserted before the 4 row, yet the row set lists zone 4
// first.
TEST_F(ConstraintTableTest, RowSetHoldsOneYearTypeAndGroupByZone) {
  Add(2010, 1, "Employee", 9, 1, Value(10));
  Add(2010, 1, "employee", 4, 2, Value(20));
  Add(2010, 1, "Household", 5, 1, Value(30));
  Add(2010, 3, "Employee", 6, 1, Value(40));
  Add(2015, 1, "Employee", 7, 1, Value(50));
  ConstraintRowSet rows(*db, 2010, 1, ConstraintGroup::Employee);
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(rows.Cell(0, ConstraintColumn::Zone).ToText(), "4");
  EXPECT_EQ(rows.Cell(1, ConstraintColumn::Zone).ToText(), "9");
}

TEST_F(ConstraintTableTest, NewAndEditedRowsAreCompletedWithThePageValues) {
  ConstraintRowSet rows(*db, 2010, 3, ConstraintGroup::Household);
  // A row added with one column gets year 2010, type 3 and "Household" from the row set. Zone
  // becomes 12 and every column not given becomes 0, as the first expected row shows.
  rows.AddRow(ConstraintColumn::Zone, "12");
  ASSERT_TRUE(rows.SetCell(0, ConstraintColumn::Value, "250"));
  EXPECT_EQ(Rows("1"), (std::vector<std::vector<std::string>>{{"2010", "3", "Household", "12", "0", "250"}}));

  // The expected table below shows the blank zone stored as "0".
  ASSERT_TRUE(rows.SetCell(0, ConstraintColumn::Zone, " "));  // emptied: filled again
  EXPECT_THROW(rows.SetCell(0, ConstraintColumn::Value, "many"), ConstraintRefusal);
  EXPECT_THROW(rows.SetCell(0, ConstraintColumn::Id, "5"), ConstraintRefusal);
  // A row index past the end returns false rather than throwing, and the table stays unchanged.
  // Refused edits do not throw for that reason.
  EXPECT_FALSE(rows.SetCell(1, ConstraintColumn::Value, "5"));  // no such row
  EXPECT_EQ(Rows("1"), (std::vector<std::vector<std::string>>{{"2010", "3", "Household", "0", "0", "250"}}));

  rows.AddRow(ConstraintColumn::Value, "7.5");
  EXPECT_EQ(rows.RowCount(), 2);
  // Deleting row 0 removes the 250 row, leaving the row added with 7.5. Its zone is 0 because only
  // the value was given.
  rows.DeleteRow(0);
  EXPECT_EQ(rows.RowCount(), 1);
  EXPECT_EQ(Rows("1"), (std::vector<std::vector<std::string>>{{"2010", "3", "Household", "0", "0", "7.5"}}));
  // A fresh row set reads the table again, which proves the deletion was written to the database
  // and not only dropped from memory.
  ConstraintRowSet reread(*db, 2010, 3, ConstraintGroup::Household);
  EXPECT_EQ(reread.RowCount(), 1);
}

TEST_F(ConstraintTableTest, TypedValuesOutsideTheRegionOrTheCardAreRefusedSayingWhatIsAllowed) {
  // The limits give zones 1 to 120 and household categories 1 to 5, as the expected refusals below
  // spell out.
  ConstraintRowSet rows(*db, 2010, 1, ConstraintGroup::Household, ConstraintLimits{120, 5});
  struct Case {
    ConstraintColumn column;
    const char* typed;
    const char* refusal;  // a part of it; "" when the text stands
  };
  const Case cases[] = {
      {ConstraintColumn::Zone, "120", ""},
      {ConstraintColumn::Zone, "500", "from 1 to 120"},
      {ConstraintColumn::Zone, "0", "from 1 to 120"},
      {ConstraintColumn::Zone, "3.5", "from 1 to 120"},
      {ConstraintColumn::Type, "5", ""},
      {ConstraintColumn::Type, "9", "household categories, from 1 to 5"},
      {ConstraintColumn::Value, "55.25", ""},
      {ConstraintColumn::Value, "999999999", ""},
      {ConstraintColumn::Value, "-1", "households from 0 to 999999999"},
      {ConstraintColumn::Value, "99999999999", "at most 10 characters"},
      {ConstraintColumn::Value, "0.123456789", "at most 10 characters"},
      {ConstraintColumn::Value, "abc", "\"abc\" is not a number"},
      {ConstraintColumn::Value, "1e999", "is not a number"},
      {ConstraintColumn::Value, " ", ""},  // emptied: filled with 0
  };
  // Accepted texts are only passed through CheckTyped. Refused ones must fail both in CheckTyped
  // and in AddRow, with a message holding the expected fragment. For example, "99999999999" (11
  // characters) fails on length, while "999999999" (9 characters) passes.
  for (const Case& c : cases) {
    if (std::string(c.refusal).empty()) {
      EXPECT_NO_THROW(rows.CheckTyped(c.column, c.typed)) << c.typed;
      continue;
    }
    for (const auto& attempt : std::vector<std::function<void()>>{[&] { rows.CheckTyped(c.column, c.typed); },
                                                                   [&] { rows.AddRow(c.column, c.typed); }}) {
      try {
        attempt();
        ADD_FAILURE() << c.typed << " was taken";
      } catch (const ConstraintRefusal& refusal) {
        EXPECT_NE(std::string(refusal.what()).find(c.refusal), std::string::npos) << c.typed << ": " << refusal.what();
      }
    }
  }
  // Every AddRow in the loop threw, so none of them may have left a row behind.
  EXPECT_EQ(rows.RowCount(), 0);
}

// Copying into 2010 takes only the 2005 rows of the same type and group. Zone and category are
// kept, and the number of copied rows is returned. The Household row, the type 2 row and the 2000
// row stay out.
TEST_F(ConstraintTableTest, CopyAppendsThePreviousPeriodsRows) {
  Add(2005, 1, "Employee", 3, 2, Value(100));
  Add(2005, 1, "Employee", 4, 1, Value(200));
  Add(2005, 1, "Household", 5, 1, Value(300));
  Add(2005, 2, "Employee", 6, 0, Value(400));
  Add(2000, 1, "Employee", 8, 3, Value(500));

  EXPECT_EQ(CopyConstraints(*db, calendar, 2010, 1, ConstraintGroup::Employee), 2);
  EXPECT_EQ(Rows("\"year\" = 2010"), (std::vector<std::vector<std::string>>{
                                         {"2010", "1", "Employee", "3", "2", "100"},
                                         {"2010", "1", "Employee", "4", "1", "200"}}));
  // Nothing checks for earlier copies, so a second copy appends the same two rows again.
  EXPECT_EQ(CopyConstraints(*db, calendar, 2010, 1, ConstraintGroup::Employee), 2);
  EXPECT_EQ(Rows("\"year\" = 2010").size(), 4u);  // copying twice gives every row twice

  // The first forecast year copies from the data year; the data year itself copies nothing.
  EXPECT_EQ(CopyConstraints(*db, calendar, 2005, 1, ConstraintGroup::Employee), 1);
  EXPECT_EQ(CopyConstraints(*db, calendar, 2000, 1, ConstraintGroup::Employee), 0);
}

TEST_F(ConstraintTableTest, CopiedTextCannotChangeTheStatement) {
  // A value column can hold text; a quote in it must be copied, not run.
  Add(2005, 4, "Employee", 3, 2, Value("5'); DELETE FROM \"const\"; --"));
  // The copied row must keep the quote and semicolon characters exactly, and the 2005 source row
  // must survive.
  EXPECT_EQ(CopyConstraints(*db, calendar, 2010, 4, ConstraintGroup::Employee), 1);
  EXPECT_EQ(Rows("1"), (std::vector<std::vector<std::string>>{
                           {"2005", "4", "Employee", "3", "2", "5'); DELETE FROM \"const\"; --"},
                           {"2010", "4", "Employee", "3", "2", "5'); DELETE FROM \"const\"; --"}}));
}

TEST_F(ConstraintTableTest, SummaryAndCardRowsSelectByGroup) {
  Add(2010, 3, "Household", 2, 1, Value(10));
  Add(2010, 3, "Employee", 9, 1, Value(20));
  Add(2010, 3, "Employee", 1, 2, Value(30));
  // The zone column is found by name because the three query helpers return different column sets.
  const auto zones = [](const platform::QueryResult& rows) {
    std::vector<std::string> out;
    const int zone = rows.ColumnIndex("zone");
    for (const platform::Row& row : rows.rows) out.push_back(row[static_cast<size_t>(zone)].ToText());
    return out;
  };
  // The first flag takes Employee rows and the second Household rows. Employee rows come first,
  // ordered by zone (1 before 9), and the Household row follows.
  EXPECT_EQ(zones(SummaryRows(*db, 2010, 3, true, true)), (std::vector<std::string>{"1", "9", "2"}));
  EXPECT_EQ(zones(SummaryRows(*db, 2010, 3, true, false)), (std::vector<std::string>{"1", "9"}));
  EXPECT_EQ(zones(SummaryRows(*db, 2010, 3, false, true)), (std::vector<std::string>{"2"}));
  EXPECT_EQ(SummaryRows(*db, 2010, 3, true, true).columns.size(), 7u);

  EXPECT_EQ(CountConstraintRows(*db, 3, ConstraintGroup::Employee, 2010), 2);
  // Card rows keep insertion order (9 before 1), unlike SummaryRows, which sorts by zone.
  EXPECT_EQ(zones(CardConstraintRows(*db, 3, ConstraintGroup::Employee, 2010)), (std::vector<std::string>{"9", "1"}));
  // For type 2 the card rows carry only the zone and the value, with no category column.
  EXPECT_EQ(CardConstraintRows(*db, 2, ConstraintGroup::Employee, 2010).columns,
            (std::vector<std::string>{"zone", "value"}));
}

}  // namespace
}  // namespace forecast::policy
