// The members file of a sweep: what is read, and each refusal naming its row and column.
#include "sweeps/sweep_members.h"

#include "session/startup.h"
#include "support/failure_text.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

namespace forecast::sweeps {
namespace {

using testing::FailureText;

// All six columns in their usual order, CRLF-terminated; the cases below append their rows to it.
constexpr const char* kHeader = "code,description,employment_growth,population_growth,impedance_years,constraints\r\n";

// Quoted cells may hold commas, and list cells split on either ";" or ",", so "2010,2020" gives
// two years and the constraints cell gives two constraints.
TEST(SweepMembersTest, ASpreadsheetFileIsReadWithListsInsideCells) {
  const std::string text = std::string("\xEF\xBB\xBF") + kHeader +
                           "LOW,Low growth,0.5,0.5,,\r\n"
                           "\"HR\",\"High, with road\",1.5;1.5;1.6;1.6;1.7;1.7,1.5,\"2010,2020\",\"1:Employee:2010,3:household:2015\"\r\n";
  const std::vector<SweepMember> members = ParseSweepMembers(text, "members.csv");
  ASSERT_EQ(members.size(), 2u);
  // The header counts as row 1, so the first member is row 2, the numbering every refusal uses.
  EXPECT_EQ(members[0].row, 2);
  EXPECT_EQ(members[0].code, "LOW");
  EXPECT_EQ(members[0].employmentGrowth, std::vector<double>{0.5});
  EXPECT_TRUE(members[0].impedanceYears.empty());
  EXPECT_EQ(members[1].description, "High, with road");
  EXPECT_EQ(members[1].employmentGrowth.size(), 6u);
  // With six factors, period index 5 takes the sixth, 1.7; a single factor such as 1.5 applies to
  // every period.
  EXPECT_DOUBLE_EQ(GrowthFactor(members[1].employmentGrowth, 5), 1.7);
  EXPECT_DOUBLE_EQ(GrowthFactor(members[1].populationGrowth, 5), 1.5);
  EXPECT_EQ(members[1].impedanceYears, (std::vector<int>{2010, 2020}));
  ASSERT_EQ(members[1].constraints.size(), 2u);
  // The group written "household" is read back as "Household".
  EXPECT_EQ(members[1].constraints[1].group, "Household");
  EXPECT_EQ(members[1].constraints[1].year, 2015);
}

// Header names match regardless of case and order, LF line ends are accepted, and missing growth
// columns default to a single factor of 1.0.
TEST(SweepMembersTest, OptionalColumnsMayBeLeftOutAndComeInAnyOrder) {
  const std::vector<SweepMember> members = ParseSweepMembers("Description,CODE\nMiddle,MID\n", "m.csv");
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].code, "MID");
  EXPECT_EQ(members[0].employmentGrowth, std::vector<double>{1.0});
  EXPECT_EQ(members[0].populationGrowth, std::vector<double>{1.0});
}

// Each case pairs a file text with a fragment that its failure message must contain; messages name
// the file, row and column.
TEST(SweepMembersTest, ABadFileIsRefusedNamingRowAndColumn) {
  const struct {
    std::string text;
    std::string said;
  } cases[] = {
      {"", "m.csv holds no members"},
      {"code,description\n", "no row after the header"},
      {"code,colour\nA,b\n", "row 1: \"colour\" is not a column"},
      {"code,description,code\nA,b,c\n", "row 1: the column code is named twice"},
      {"description\nb\n", "row 1: the header has no column code"},
      {std::string(kHeader) + "A,b,x,,,\n", "row 2, column employment_growth: \"x\" is not a growth factor"},
      {std::string(kHeader) + "A,b,1,,,\nB,c,1,-1,,\n", "row 3, column population_growth: \"-1\""},
      {std::string(kHeader) + "A,b,1,1,20x0,\n", "row 2, column impedance_years: \"20x0\" is not a year"},
      {std::string(kHeader) + "A,b,1,1,,5:Employee:2010\n", "row 2, column constraints: --constraints takes"},
      {std::string(kHeader) + "A,b,1,1,,,extra\n", "row 2, column 7: the row has more cells"},
  };
  // Only containment of the fragment is checked, so wording around it may change without breaking
  // the test.
  for (const auto& c : cases) {
    const std::string said = FailureText([&] { ParseSweepMembers(c.text, "m.csv"); });
    EXPECT_NE(said.find(c.said), std::string::npos) << c.text << "\n said: " << said;
  }
}

// Checks members against the demo region, loaded read-only so no check can write into it.
class SweepMembersRegionTest : public ::testing::Test {
 protected:
  void SetUp() override { RunStartup(region_, demo_.Path(), {.readOnly = true}); }
  // Parses and then checks against the region, returning the failure text; an empty result means
  // both steps passed.
  std::string Refusal(const std::string& rows) {
    return FailureText([&] { CheckSweepMembers(ParseSweepMembers(kHeader + rows, "m.csv"), region_, "m.csv"); });
  }
  testing::DemoRegionFolder demo_;
  SessionState region_;
};

// HI gives six employment factors, one per period of the region, which passes just as a single
// factor does.
TEST_F(SweepMembersRegionTest, MembersThatFitTheRegionPass) {
  EXPECT_EQ(Refusal("LOW,Low growth,0.5,0.5,,\r\n"
                    "MHR,Middle with the ring road,1,1,2010;2020,1:Employee:2010\r\n"
                    "HI,High growth,1.5;1.5;1.5;1.5;1.5;1.5,1.5,,\r\n"),
            "");
}

TEST_F(SweepMembersRegionTest, MembersTheRegionCannotRunAreRefusedBeforeAnythingIsWritten) {
  // The refusals cover a code too long for a forecast name, a name the region already uses, a code
  // that repeats an earlier one regardless of case, an empty description, a factor count other
  // than 1 or 6, years that are not forecast years or lack an impedance file, years that do not
  // rise, and a constraint in a non-forecast year.
  const struct {
    std::string rows;
    std::string said;
  } cases[] = {
      {"LOWER,Low,1,1,,\n", "row 2, column code: Your Forecast name is too long"},
      {"BL,Again,1,1,,\n", "row 2, column code: You have already used this name"},
      {"A,x,1,1,,\nB,y,1,1,,\na,z,1,1,,\n", "row 4, column code: the code a is that of row 2"},
      {"A,,1,1,,\n", "row 2, column description: You have not entered a forecast description"},
      {"A,b,1;2,1,,\n", "row 2, column employment_growth: give one factor for all periods or one per period (6), not 2"},
      {"A,b,1,1,2012,\n", "row 2, column impedance_years: 2012 is not a forecast year"},
      {"A,b,1,1,2015,\n", "row 2, column impedance_years: the region has no impedance file DATA\\IMPD15.TXT"},
      {"A,b,1,1,2020;2010,\n", "row 2, column impedance_years: the impedance years must rise"},
      {"A,b,1,1,,1:Employee:2011\n", "row 2, column constraints: 2011 is not a forecast year"},
  };
  for (const auto& c : cases) {
    const std::string said = Refusal(c.rows);
    EXPECT_NE(said.find(c.said), std::string::npos) << c.rows << "\n said: " << said;
  }
}

}  // namespace
}  // namespace forecast::sweeps
