/*
 * Tests the writers of the EMPAL, DRAM and ATRMOD cards and the record of a period's inputs, on a
 * demo region with six household categories. SetUp runs the startup code so the session holds the
 * region's settings and databases. Tests then add constraint rows through the session's input
 * database and mark constraint types as chosen with Select. Cards are read back from the BL run's
 * files and compared byte for byte with golden files, or line by line. Every error the writers
 * show is caught by RecordingMessages, so tests can count and read the messages.
 */
#include "session/startup.h"
#include "inputs/data_file_catalogue.h"
#include "inputs/model_cards.h"
#include "inputs/period_inputs.h"
#include "inputs/region_files.h"
#include "platform/text_file.h"
#include "inputs/constraint_selection.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace forecast::inputs {
namespace {

using platform::Value;
using policy::ConstraintGroup;

// Binary mode keeps the "\r\n" line ends, so the comparisons see every byte the writers produced.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DemoRegionOptions SixHouseholdCategories() {
  DemoRegionOptions options = testing::DemoRegionFolder::SmallOptions();
  options.householdCategories = 6;
  return options;
}

class ModelCardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An assertion in SetUp ends the test at once if startup throws, so no test runs on a
    // half-loaded session.
    ASSERT_NO_THROW(RunStartup(session, region.Path()));
  }

  void AddConstraint(int year, int type, const char* group, int zone, int category, const Value& value) {
    session.inputDatabase->Execute(
        "INSERT INTO \"const\" (\"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\") VALUES (?, ?, ?, ?, ?, ?)",
        {Value(year), Value(type), Value(group), Value(zone), Value(category), value});
  }

  void Select(int period, ConstraintGroup group, std::initializer_list<int> types) {
    for (int type : types) policy::SetConstraintSelected(session, type, period, group, true);
  }

  // Cards are always looked up for the "BL" run.
  std::filesystem::path Card(const PerPeriodFile& file, int year) const {
    return PerPeriodPath(region.Path(), file, year, "BL");
  }
  std::vector<std::string> CardLines(const PerPeriodFile& file, int year) const {
    // A missing card reads as no lines, so a later index check fails instead of throwing.
    return platform::ReadTextLines(Card(file, year)).value_or(std::vector<std::string>{});
  }

  testing::DemoRegionFolder region{SixHouseholdCategories()};
  SessionState session;
  platform::RecordingMessages messages;
  platform::FixedClock clock{{2026, 3, 7}};
  // The writers get the fixture's messages and fixed clock through this context, so whatever time
  // they read is the same on every run.
  CardContext context{session, messages, clock};
};

// Period 1 is written for 2005 and period 3 for 2015, each from its own year's rows and its own
// chosen types.
TEST_F(ModelCardsTest, CardsOfTheFirstAndAThirdPeriodMatchTheGoldenFiles) {
  // Rows of other years, groups and unchosen types must stay out of the cards.
  AddConstraint(2005, 1, "Employee", 3, 2, Value(450));
  // The lower-case group text checks that the card picks up the row anyway.
  AddConstraint(2005, 1, "employee", 7, 4, Value(1200.5));
  AddConstraint(2005, 3, "Employee", 5, 1, Value(800));
  AddConstraint(2005, 2, "Household", 9, 0, Value(2500));
  AddConstraint(2005, 4, "Employee", 2, 3, Value(99));
  AddConstraint(2005, 1, "Household", 4, 1, Value(60));
  AddConstraint(2015, 1, "Employee", 11, 5, Value(300));
  AddConstraint(2015, 2, "Employee", 6, 0, Value(1500));
  AddConstraint(2015, 3, "Employee", 1, 2, Value(2000));
  AddConstraint(2015, 3, "Employee", 12, 1, Value(12345678.5));  // fills the 10 columns
  AddConstraint(2015, 4, "Employee", 8, 3, Value(75));
  AddConstraint(2015, 2, "Household", 10, 0, Value(3000));
  AddConstraint(2015, 4, "Household", 2, 6, Value(40));
  AddConstraint(2015, 4, "Household", 3, 1, Value(55.25));
  AddConstraint(2010, 1, "Employee", 3, 2, Value(470));
  Select(1, ConstraintGroup::Employee, {1, 3});
  Select(1, ConstraintGroup::Household, {2});
  Select(3, ConstraintGroup::Employee, {1, 2, 3, 4});
  Select(3, ConstraintGroup::Household, {2, 4});

  // Both cards are written before comparing, and each card is compared with the golden file for
  // its own two-digit year.
  for (const auto& [year, period] : {std::pair{2005, 1}, std::pair{2015, 3}}) {
    WriteEmpalCard(context, year, period);
    WriteDramCard(context, year, period);
    const std::string yy = PeriodCode(year);
    EXPECT_EQ(ReadBytes(Card(files::kEmpalCard, year)),
              ReadBytes(std::filesystem::path(CARDS_GOLDEN_DIR) / ("EMPAL" + yy + "BL.CRD")))
        << year;
    EXPECT_EQ(ReadBytes(Card(files::kDramCard, year)),
              ReadBytes(std::filesystem::path(CARDS_GOLDEN_DIR) / ("DRAM" + yy + "BL.CRD")))
        << year;
  }
  // A clean run must show no message at all.
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(session.regionSettings.netCommutationRate, "0.021");
  EXPECT_EQ(session.regionSettings.rjpeOption, "1");
}

TEST_F(ModelCardsTest, LongValuesAreCutToTheirFieldAndShortOnesRightJustified) {
  session.regionSettings.zoneCount = "1234567";
  session.regionSettings.empCategoryNames[4] = "Finance and Insurance";
  WriteEmpalCard(context, 2005, 1);
  const std::vector<std::string> lines = CardLines(files::kEmpalCard, 2005);
  ASSERT_GE(lines.size(), 4u);
  // The zone count "1234567" is cut to its first five characters, "12345", in a five-column field.
  EXPECT_EQ(lines[0].substr(0, 10), "12345    5");
  // Each name sits right-justified in eight columns, and a longer name is cut to its first eight
  // characters: "Finance and Insurance" becomes "Finance ".
  EXPECT_EQ(lines[3], "   Basic  Retail ServiceFinance   Govern");

  session.regionSettings.zoneCount = "120";
  WriteEmpalCard(context, 2005, 1);
  // The shorter value "120" is right-justified in the same five columns.
  EXPECT_EQ(CardLines(files::kEmpalCard, 2005)[0].substr(0, 5), "  120");
}

TEST_F(ModelCardsTest, EmploymentGroupLinesFollowTheCheckListOrAreLeftOut) {
  session.regionSettings.empCategoryCount = 3;
  WriteDramCard(context, 2005, 1);
  std::vector<std::string> lines = CardLines(files::kDramCard, 2005);
  // Header, five heading lines, 6 + 12 + 6 parameter lines and three regression lines come first.
  const size_t groups = 6 + 24 + 3;
  ASSERT_GT(lines.size(), groups + 2);
  // With three employment categories, the check list gives one line per category: a number
  // followed by two-digit codes padded with 00.
  EXPECT_EQ(lines[groups], "  1 01 00 00 00 00 00 00 00");
  EXPECT_EQ(lines[groups + 1], "  2 02 03 00 00 00 00 00 00");

  // Without the check list file, the group lines are left out entirely. The card goes straight on
  // with the next line, and no message is shown.
  std::filesystem::remove(region.File("\\VORAN_SYS\\empchklist.txt"));
  WriteDramCard(context, 2005, 1);
  lines = CardLines(files::kDramCard, 2005);
  EXPECT_EQ(lines[groups], "  0.0350  0.0400  0.0450");  // straight on with the unemployment line
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ModelCardsTest, AParameterTableWithoutRowsIsReportedAndLeavesAnEmptyLine) {
  // The session reads the parameters without writing them; change them beside it.
  auto parameters = platform::Database::Open(RegionFile(region.Path(), kParmDatabaseFile));
  // Both parameter tables are emptied, so each card meets a table with no rows.
  parameters->Execute("DELETE FROM \"parmse2\"");
  parameters->Execute("DELETE FROM \"parmsh2\"");
  WriteEmpalCard(context, 2005, 1);
  // The EMPAL card reports the empty table once but still writes the card, leaving an empty line
  // where the parameters would go.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Database error. Please exit VORAN.");
  EXPECT_EQ(messages.shown[0].title, "VORAN");
  EXPECT_EQ(CardLines(files::kEmpalCard, 2005)[7], "");

  messages.shown.clear();
  WriteDramCard(context, 2005, 1);
  // The DRAM card shows three messages. The empty line for category 2 stays in place, so the later
  // lines keep their positions.
  EXPECT_EQ(messages.shown.size(), 3u);
  const std::vector<std::string> lines = CardLines(files::kDramCard, 2005);
  EXPECT_EQ(lines[7], "");                      // the Alpha to ResLand line of category 2
  EXPECT_EQ(lines[14], "         0.1000    0.1100    0.8500    0.1100    0.1000");  // category 3 follows category 1
  EXPECT_EQ(lines[23], "");                     // the LagHH line of category 2
}

TEST_F(ModelCardsTest, UnhandledFailuresAreReportedAndLeaveNoCard) {
  struct Case {
    const char* name;
    const char* sql;
    bool parameters;
    const char* mentions;
  };
  // Each case breaks one table, either in the parameter database or in the input database, as its
  // parameters flag selects.
  const Case cases[] = {
      {"no projection row", "DELETE FROM \"Projections_BL\" WHERE \"F1\" = '2005'", false, "Projections_BL"},
      {"missing parameter table", "DROP TABLE \"parmsh3\"", true, "parmsh3"},
      {"short UN_EMP", "DELETE FROM \"UN_EMP\" WHERE rowid = 8", false, "UN_EMP"},
      {"short CONV_MATRIX", "DELETE FROM \"CONV_MATRIX\" WHERE rowid > 6", false, "CONV_MATRIX"},
      {"short REG_COMMUTING", "DELETE FROM \"REG_COMMUTING\" WHERE rowid = 2", false, "REG_COMMUTING"},
  };
  for (const Case& c : cases) {
    // A fresh region per case keeps the damage from one case out of the next.
    testing::DemoRegionFolder fresh{SixHouseholdCategories()};
    SessionState state;
    ASSERT_NO_THROW(RunStartup(state, fresh.Path()));
    platform::Database::Open(RegionFile(fresh.Path(), c.parameters ? kParmDatabaseFile : kInputDatabaseFile))
        ->Execute(c.sql);
    const auto card = PerPeriodPath(fresh.Path(), files::kDramCard, 2005, "BL");
    // An earlier card is written first, so the check below proves that a failed write removes the
    // old card rather than leaving it in place.
    ASSERT_TRUE(platform::WriteTextLines(card, {"an earlier card"}));
    platform::RecordingMessages shown;
    CardContext failing{state, shown, clock};
    // ShowingFailure returns false when the call fails. It must show exactly one message, naming
    // the broken table and the year.
    EXPECT_FALSE(platform::ShowingFailure(shown, [&] { WriteDramCard(failing, 2005, 1); })) << c.name;
    EXPECT_FALSE(std::filesystem::exists(card)) << c.name;
    ASSERT_EQ(shown.shown.size(), 1u) << c.name;
    EXPECT_EQ(shown.shown[0].title, "VORAN");
    EXPECT_NE(shown.shown[0].text.find(c.mentions), std::string::npos) << shown.shown[0].text;
    EXPECT_NE(shown.shown[0].text.find("2005"), std::string::npos) << shown.shown[0].text;
  }
}

TEST_F(ModelCardsTest, AStoredConstraintThatCannotStandStopsTheCardAndIsNamed) {
  // The small region has 12 zones, 5 employment and 6 household categories.
  struct Case {
    const char* name;
    int type;
    int zone;
    int category;
    Value value;
    const char* mentions;
  };
  const Case cases[] = {
      {"negative value", 1, 3, 2, Value(-5), "from 0 to 999999999"},
      {"value wider than its 10 columns", 1, 3, 2, Value(99999999999.0), "from 0 to 999999999"},
      {"zone outside the region", 3, 500, 1, Value(10), "from 1 to 12"},
      {"category outside the group", 4, 3, 9, Value(10), "from 1 to 5"},
      {"text for a value", 1, 3, 2, Value("abc"), "\"abc\""},
      {"zone of a total", 2, 0, 0, Value(10), "from 1 to 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is emptied so each case's card reads only its own single row.
    session.inputDatabase->Execute("DELETE FROM \"const\"");
    AddConstraint(2005, c.type, "Employee", c.zone, c.category, c.value);
    policy::SetConstraintSelected(session, c.type, 1, ConstraintGroup::Employee, true);
    messages.shown.clear();
    // The row must stop the card before it is written. The one message names the zone ("zone 3",
    // "zone 500" and so on) and the allowed range.
    EXPECT_FALSE(platform::ShowingFailure(messages, [&] { WriteEmpalCard(context, 2005, 1); }));
    EXPECT_FALSE(std::filesystem::exists(Card(files::kEmpalCard, 2005)));
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& text = messages.shown[0].text;
    EXPECT_NE(text.find("zone " + std::to_string(c.zone)), std::string::npos) << text;
    EXPECT_NE(text.find(c.mentions), std::string::npos) << text;
    // The type is unchosen again so the next case does not also select it.
    policy::SetConstraintSelected(session, c.type, 1, ConstraintGroup::Employee, false);
  }
  // A total does not read its category: 0 there is as it should be.
  session.inputDatabase->Execute("DELETE FROM \"const\"");
  // Type 2 rows are totals: zone 12 with category 0 is accepted, where the same category on other
  // types is refused.
  AddConstraint(2005, 2, "Employee", 12, 0, Value(2500));
  policy::SetConstraintSelected(session, 2, 1, ConstraintGroup::Employee, true);
  EXPECT_NO_THROW(WriteEmpalCard(context, 2005, 1));
}

TEST_F(ModelCardsTest, EmpalCardFailsWithoutTheProjectionRowOfItsYear) {
  // No projection row exists for 2035, so the card fails with the exact message below and leaves
  // no file.
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { WriteEmpalCard(context, 2035, 7); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "The EMPAL card for 2035 cannot be written: the table Projections_BL has no row for the year 2035.");
  EXPECT_FALSE(std::filesystem::exists(Card(files::kEmpalCard, 2035)));
}

TEST_F(ModelCardsTest, AtrmodCardHoldsOneLineForEitherSideAndAnEmptyLine) {
  // The ATRMOD card path has no year or run, so each call below overwrites the same file.
  const auto card = FilePath(region.Path(), files::kAtrmodCard);
  WriteAtrmodCard(context, "EMP");
  // "EMP" and "RES" each give one line followed by an empty line, both ended by "\r\n". The two
  // lines differ in a few fields. Any other side, such as "XYZ", writes only the empty line.
  EXPECT_EQ(ReadBytes(card), "  12   1   0   5   1   1    0.5   1   1   1   1   1   0   0    0\r\n\r\n");
  WriteAtrmodCard(context, "RES");
  EXPECT_EQ(ReadBytes(card), "  12   1   1   6   1   1    0.5   1   1   1   1   1   1   0    0\r\n\r\n");
  WriteAtrmodCard(context, "XYZ");
  EXPECT_EQ(ReadBytes(card), "\r\n");
}

// The record of a period's inputs keeps the digests a region already holds:
// records written by earlier versions must still match the same inputs.
TEST_F(ModelCardsTest, ThePeriodInputsRecordKeepsItsDigests) {
  AddConstraint(2005, 1, "Employee", 3, 2, Value(450));
  AddConstraint(2005, 2, "Household", 9, 0, Value(2500));
  Select(1, ConstraintGroup::Employee, {1});
  Select(1, ConstraintGroup::Household, {2});
  WriteEmpalCard(context, 2005, 1);
  WriteDramCard(context, 2005, 1);
  // A working impedance file is written so the impedances entry has something to digest.
  ASSERT_TRUE(platform::WriteTextLines(PerPeriodPath(region.Path(), files::kPeriodWorkingImpedance, 2005, "BL"),
                                       {"         1      4.40", "         2      3.10"}));
  // The record lists one entry per input, sorted by name, with "none" where an input has no file.
  const std::vector<std::string> record = PeriodInputsRecord(session, session.currentRunIndex, 1);
  // As an earlier version recorded them for these inputs.
  const std::vector<std::string> recorded = {
      "base-employment none",
      "base-households none",
      "constraints 2cc004cfdff99d661b2b4b7a4a7084268bf9d4caa33938267097d560b88cd634",
      "dram-card ac8f876bee2e4623514d4c67afb9e2685e6f040b9c3f807b48846f86833d5775",
      "empal-card 7116206ae9feebf0c596a42db0913abcdec9f35a449a8ce6474bff4a04f606ad",
      "employment-k-factors none",
      "household-k-factors none",
      "impedances 719bdab9bf9ae869bc611a3cbe2260cdab63684a4ca0e0c35ad941d1be80ec9b",
      "projections 31d690ddbfd55116b5c843e0825d89607e72ec09a3ddade51d6fabd98e13bb00",
      "region-projections 31d690ddbfd55116b5c843e0825d89607e72ec09a3ddade51d6fabd98e13bb00",
  };
  // Any change to the card bytes or to how the digests are formed breaks this equality. Records
  // already held by regions would then no longer match.
  EXPECT_EQ(record, recorded);
}

}  // namespace
}  // namespace forecast::inputs
