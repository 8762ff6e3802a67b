/*
 * Tests the readers of the EMPAL, DRAM and ATRMOD control cards. Each reader takes the card's
 * lines and a file name for messages, returns a struct of parsed fields together with any
 * warnings, and throws ModelInputError, naming the line, for input it cannot read. The
 * fixed-column fixtures kEmpalCard and kDramCard are copied and edited line by line to build
 * broken and altered cases. ConstraintKindsOfCode, which maps a constraint code of 0 to 15 to its
 * constraint types, is checked for every code.
 */
#include <gtest/gtest.h>

#include <functional>

#include "models/atrmod_card_reader.h"
#include "models/dram_card_reader.h"
#include "models/empal_card_reader.h"
#include "models/model_error.h"
#include "test_region.h"

namespace forecast::models {
namespace {

// Written by hand from the card layout, field by field.
const std::vector<std::string> kEmpalCard = {
    "    3    2    2   10    1    1   0   1   1   1   1   0   0   0   0   0   0",
    "Test Region  1-2-24",
    "BL 2000-2005",
    "    Emp1  Retail",
    "   LowHH  HighHH",
    "      2000      2005",
    "  0.4000 -0.1000  0.6000  0.2000  0.6500",
    "  0.5000 -0.2000  1.0000  0.0000  1.0000",
    "      1200     345.5",
    "      1",
    "      2       300",
    "      1",
    "      3    2        50",
};

// The header's first four fields give 3 zones, 2 employment and 2 household categories, and
// constraint code 10. Then come a title line, a scenario line, the two name lines, the years, one
// coefficient line per employment category in the order alpha, beta, emp, land and lambda, the
// projections, and each constraint block as a row count followed by that many rows.
TEST(EmpalCardTest, ReadsEveryFieldOfTheLayout) {
  const EmpalCard card = ParseEmpalCard(kEmpalCard, "EMPAL.CRD");
  EXPECT_EQ(card.zoneCount, 3);
  EXPECT_EQ(card.employmentCategories, 2);
  EXPECT_EQ(card.householdCategories, 2);
  EXPECT_EQ(card.constraintCode, 10);
  EXPECT_EQ(card.preamble.employmentNames, (std::vector<std::string>{"Emp1", "Retail"}));
  EXPECT_EQ(card.preamble.householdNames, (std::vector<std::string>{"LowHH", "HighHH"}));
  EXPECT_EQ(card.preamble.startYear, 2000);
  EXPECT_EQ(card.preamble.endYear, 2005);
  ASSERT_EQ(card.coefficients.size(), 2u);
  EXPECT_DOUBLE_EQ(card.coefficients[0].alpha, 0.4);
  EXPECT_DOUBLE_EQ(card.coefficients[0].beta, -0.1);
  EXPECT_DOUBLE_EQ(card.coefficients[1].emp, 1.0);
  EXPECT_DOUBLE_EQ(card.coefficients[0].land, 0.2);
  EXPECT_DOUBLE_EQ(card.coefficients[0].lambda, 0.65);
  EXPECT_EQ(card.projections, (std::vector<double>{1200, 345.5}));
  // Code 10: the zone-total block, then the minimum block.
  ASSERT_EQ(card.constraints.size(), 2u);
  // A zone-total row holds only the zone and the value, so its category reads as 0.
  EXPECT_EQ(card.constraints[0].kind, ConstraintKind::ZoneTotal);
  EXPECT_EQ(card.constraints[0].zone, 2);
  EXPECT_EQ(card.constraints[0].category, 0);
  EXPECT_DOUBLE_EQ(card.constraints[0].value, 300);
  EXPECT_EQ(card.constraints[1].kind, ConstraintKind::Minimum);
  EXPECT_EQ(card.constraints[1].zone, 3);
  EXPECT_EQ(card.constraints[1].category, 2);
  EXPECT_DOUBLE_EQ(card.constraints[1].value, 50);
  // cardLine counts from 1: the minimum row is the card's thirteenth line, kept so later messages
  // can point at it.
  EXPECT_EQ(card.constraints[1].cardLine, 13);
  // The thirteen header switches after the four counts are kept as one text, by name and value, in
  // card order.
  EXPECT_EQ(card.switches, "IFKFAC 1, AKFAC 1, IEX 0, NVARX1 1, NVARX2 1, NDAT1 1, NDAT2 1, NDAT3 0, NDAT4 0, NDAT5 0, NDAT6 0, NDAT7 0, NDAT8 0");
}

// One way to break the card: a label, an edit made to a copy of kEmpalCard, and a fragment the
// message must contain.
struct BrokenCard {
  const char* what;
  std::function<void(std::vector<std::string>&)> change;
  const char* message;
};

TEST(EmpalCardTest, RefusesBrokenCardsNamingTheLine) {
  const std::vector<BrokenCard> cases = {
      {"coefficients left empty", [](auto& l) { l[6] = ""; }, "EMPAL.CRD line 7: employment category 1 has no coefficients"},
      {"projection not a number", [](auto& l) { l[8] = "      12a0     345.5"; }, "line 9: the projection of employment category 1 (\"12a0\") is not a number"},
      {"projection missing", [](auto& l) { l[8] = "      1200"; }, "line 9: the projection of employment category 2 is missing"},
      {"fewer rows than counted", [](auto& l) { l[11] = "      2"; }, "ends after line 13, before row 2 of the minimum constraints"},
      {"more rows than counted", [](auto& l) { l.push_back("      1    1        10"); }, "lines after its constraint blocks"},
      {"code out of range", [](auto& l) { l[0].replace(15, 5, "   16"); }, "the constraint code 16 is not one of 0 to 15"},
      {"unknown category", [](auto& l) { l[12] = "      3    3        50"; }, "names category 3; the categories are 1 to 2"},
      {"negative value", [](auto& l) { l[12] = "      3    2       -50"; }, "has a negative value"},
      {"too many categories", [](auto& l) { l[0].replace(5, 5, "    9"); }, "employment categories must be 1 to 8"},
      {"absurd zone count", [](auto& l) { l[0].replace(0, 5, "99999"); }, "the zone count must be 1 to 20000, not 99999"},
      {"card cut short", [](auto& l) { l.resize(5); }, "ends after line 5, before the years line"},
  };
  // Each case edits its own copy, so one edit never leaks into the next case.
  for (const BrokenCard& c : cases) {
    std::vector<std::string> lines = kEmpalCard;
    c.change(lines);
    try {
      ParseEmpalCard(lines, "EMPAL.CRD");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ModelInputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// Each code is a four-bit set: 1 adds type 1, 2 adds type 2, 4 adds type 3 and 8 adds type 4, and
// the types come out in ascending order, so code 10 gives types 2 and 4. Codes outside 0 to 15
// return no value rather than throwing.
TEST(ConstraintCodeTest, NamesTheTypesOfEveryCode) {
  const std::vector<std::vector<int>> expected = {{},     {1},    {2},    {3},       {1, 2},    {1, 3},    {2, 3},    {1, 2, 3},
                                                  {4},    {1, 4}, {2, 4}, {3, 4},    {1, 2, 4}, {1, 3, 4}, {2, 3, 4}, {1, 2, 3, 4}};
  for (int code = 0; code <= 15; ++code) {
    std::vector<int> types;
    const std::optional<std::vector<ConstraintKind>> kinds = ConstraintKindsOfCode(code);
    ASSERT_TRUE(kinds);
    for (ConstraintKind kind : *kinds) types.push_back(static_cast<int>(kind));
    EXPECT_EQ(types, expected[static_cast<size_t>(code)]) << "code " << code;
  }
  EXPECT_FALSE(ConstraintKindsOfCode(16));
  EXPECT_FALSE(ConstraintKindsOfCode(-1));
}

// Six household categories put HH6 on a second line; the employment groups are present.
const std::vector<std::string> kDramCard = {
    "    3    6    2    1    5    1    1    1    1    1    1  0.125   1   0",
    "Test  1-2-24",
    "BL 2000-2005",
    "     Ind  Office",
    "      H1      H2      H3      H4      H5      H6",
    "      2000      2005",
    "         0.9000   -0.1200    0.2000    0.4000    0.3000",
    "         0.9100   -0.1300    0.2000    0.4000    0.3000",
    "         0.9200   -0.1400    0.2000    0.4000    0.3000",
    "         0.9300   -0.1500    0.2000    0.4000    0.3000",
    "         0.9400   -0.1600    0.2000    0.4000    0.3000",
    "         0.9500   -0.1700    0.2100    0.4100    0.3100",
    "         0.8000    0.1000    0.1000    0.1000    0.1000",
    "         0.1000",
    "         0.1000    0.8000    0.1000    0.1000    0.1000",
    "         0.1000",
    "         0.1000    0.1000    0.8000    0.1000    0.1000",
    "         0.1000",
    "         0.1000    0.1000    0.1000    0.8000    0.1000",
    "         0.1000",
    "         0.1000    0.1000    0.1000    0.1000    0.8000",
    "         0.1000",
    "         0.1000    0.1000    0.1000    0.1000    0.2000",
    "         0.7000",
    "         0.4500",
    "         0.4500",
    "         0.4500",
    "         0.4500",
    "         0.4500",
    "         0.5500",
    "    1.0000    2.0000    3.0000    4.0000    5.0000    6.0000    7.0000",
    "    8.0000    9.0000   10.0000   11.0000   12.0000   13.0000",
    "   14.0000   15.0000   16.0000   17.0000   18.0000   19.0000",
    "  1 01 00 00 00 00 00 00 00",
    "  1 02 00 00 00 00 00 00 00",
    "  0.0350  0.0400",
    "  0.8500  1.0700  1.2900  1.5100  1.7300  1.9500",
    "  0.3000  0.2000  0.1000  0.0500  0.0500  0.0400",
    "  0.0500  0.1000  0.1500  0.2000  0.1500  0.0900",
    "     0.021     1.000",
    "          12000",
    "      1",
    "      1    2       100",
    "      2",
    "      2    6        40",
    "      3    1        10",
};

// The header gives 3 zones, 6 household and 2 employment categories, and constraint code 5, the
// exact and maximum types. After the five-value coefficient lines (alpha, beta, vacDev, perDev,
// resLand) come household-mix lines that wrap after five values, one LagHH line per category,
// nineteen regression values kept as text, two group lines, the rates, the workers and conversion
// rows, and the constraint blocks.
TEST(DramCardTest, ReadsTheTwoLineCoefficientsGroupsAndConstraints) {
  const DramCard card = ParseDramCard(kDramCard, "DRAM.CRD");
  EXPECT_EQ(card.zoneCount, 3);
  EXPECT_EQ(card.householdCategories, 6);
  EXPECT_EQ(card.employmentCategories, 2);
  EXPECT_EQ(card.constraintCode, 5);
  ASSERT_EQ(card.coefficients.size(), 6u);
  EXPECT_DOUBLE_EQ(card.coefficients[5].alpha, 0.95);
  EXPECT_DOUBLE_EQ(card.coefficients[5].beta, -0.17);
  EXPECT_DOUBLE_EQ(card.coefficients[5].vacDev, 0.21);
  EXPECT_DOUBLE_EQ(card.coefficients[5].perDev, 0.41);
  EXPECT_DOUBLE_EQ(card.coefficients[5].resLand, 0.31);
  EXPECT_EQ(card.coefficients[0].householdMix, (std::vector<double>{0.8, 0.1, 0.1, 0.1, 0.1, 0.1}));
  EXPECT_EQ(card.coefficients[5].householdMix, (std::vector<double>{0.1, 0.1, 0.1, 0.1, 0.2, 0.7}));
  EXPECT_DOUBLE_EQ(card.coefficients[5].lagHH, 0.55);
  EXPECT_EQ(card.regressionValues.size(), 19u);
  EXPECT_EQ(card.regressionValues[18], "19.0000");
  EXPECT_TRUE(card.hasGroups);
  EXPECT_EQ(card.firstGroup, (std::vector<int>{1}));
  EXPECT_EQ(card.secondGroup, (std::vector<int>{2}));
  EXPECT_EQ(card.unemploymentRates, (std::vector<double>{0.035, 0.04}));
  EXPECT_DOUBLE_EQ(card.workersPerHousehold[5], 1.95);
  EXPECT_DOUBLE_EQ(card.conversion[1][5], 0.09);
  EXPECT_DOUBLE_EQ(card.netCommutationRate, 0.021);
  EXPECT_DOUBLE_EQ(card.projectedPopulation, 12000);
  ASSERT_EQ(card.constraints.size(), 3u);
  // The exact block's single row comes first, then the two rows of the maximum block, in card
  // order.
  EXPECT_EQ(card.constraints[0].kind, ConstraintKind::Exact);
  EXPECT_EQ(card.constraints[1].kind, ConstraintKind::Maximum);
  EXPECT_EQ(card.constraints[1].category, 6);
  EXPECT_DOUBLE_EQ(card.constraints[2].value, 10);
}

// The fixture sets IEQSLN and ITRHH to 1, switches these models ignore, so each draws one warning;
// the wording is checked in full for the first.
TEST(DramCardTest, ReadsTheSwitchesAndWarnsOfThoseWithoutUse) {
  const DramCard card = ParseDramCard(kDramCard, "DRAM.CRD");
  EXPECT_TRUE(card.use.householdsFromJobs);
  EXPECT_TRUE(card.use.useKFactors);
  EXPECT_TRUE(card.use.landConsumption);
  EXPECT_TRUE(card.use.kFactorsInAttractiveness);
  EXPECT_EQ(card.use.landUseIterations, 1);
  EXPECT_DOUBLE_EQ(card.use.servingJobsPower, 0.125);
  EXPECT_TRUE(card.use.lagHouseholds);
  EXPECT_DOUBLE_EQ(card.rjpeOption, 1);
  ASSERT_EQ(card.warnings.size(), 2u);
  EXPECT_EQ(card.warnings[0],
            "DRAM.CRD sets IEQSLN to 1, which these models have no use for; it is left out of the forecast (0 leaves it out without this "
            "warning).");
  EXPECT_NE(card.warnings[1].find("ITRHH to 1"), std::string::npos);

  // Each case replaces only the header line, then checks a condition on the parsed card and the
  // number of warnings.
  struct HeaderCase {
    const char* header;
    std::function<bool(const DramCard&)> holds;
    size_t warnings;
  };
  const std::vector<HeaderCase> cases = {
      {"    3    6    2    0    5    0    0    0    0    3    0  0.000   0   0",
       [](const DramCard& c) {
         return !c.use.householdsFromJobs && !c.use.useKFactors && !c.use.landConsumption && !c.use.kFactorsInAttractiveness &&
                c.use.landUseIterations == 3 && c.use.servingJobsPower == 0 && !c.use.lagHouseholds;
       },
       0},
      // Blank switches mean the defaults.
      {"    3    6    2         5",
       [](const DramCard& c) {
         return !c.use.householdsFromJobs && c.use.useKFactors && c.use.landConsumption && c.use.landUseIterations == 1 &&
                c.use.lagHouseholds;
       },
       0},
      {"    3    6    2    1    5    1    1    1    0   99    0  0.125   1   2",
       [](const DramCard& c) { return c.use.landUseIterations == 10 && c.warnings[0].find("IEXTV to 2") != std::string::npos; }, 1},
      // A switch that is no number is taken as blank, with a word; the card is still read.
      {"    3    6    2    1    5    1  yes    1    0    1    0  0.125   1   0",
       [](const DramCard& c) {
         return c.use.landConsumption && c.warnings[0] == "DRAM.CRD sets IFLAND to yes, which is not a number; it is taken as blank.";
       },
       1},
  };
  for (const HeaderCase& c : cases) {
    std::vector<std::string> lines = kDramCard;
    lines[0] = c.header;
    const DramCard parsed = ParseDramCard(lines, "DRAM.CRD");
    EXPECT_TRUE(c.holds(parsed)) << c.header;
    EXPECT_EQ(parsed.warnings.size(), c.warnings) << c.header;
  }
}

// The fixture's K-factor switch and power raise no warning. Setting IEX to 2 and NDAT8 to 7, data
// switches without use, draws one warning each, in card order.
TEST(EmpalCardTest, ReadsTheKFactorSwitchesAndWarnsOfDataSwitchesWithoutUse) {
  const EmpalCard card = ParseEmpalCard(kEmpalCard, "EMPAL.CRD");
  EXPECT_TRUE(card.useKFactors);
  EXPECT_DOUBLE_EQ(card.kFactorPower, 1);
  EXPECT_TRUE(card.warnings.empty());
  std::vector<std::string> lines = kEmpalCard;
  lines[0] = "    3    2    2   10    0  0.5   2   1   1   1   1   0   0   0   0   0   7";
  const EmpalCard changed = ParseEmpalCard(lines, "EMPAL.CRD");
  EXPECT_FALSE(changed.useKFactors);
  EXPECT_DOUBLE_EQ(changed.kFactorPower, 0.5);
  ASSERT_EQ(changed.warnings.size(), 2u);
  EXPECT_NE(changed.warnings[0].find("IEX to 2"), std::string::npos);
  EXPECT_NE(changed.warnings[1].find("NDAT8 to 7"), std::string::npos);
}

// Erasing indices 33 and 34 removes both employment group lines; the fields that follow are still
// read from their shifted positions.
TEST(DramCardTest, ReadsACardWithoutTheEmploymentGroupLines) {
  std::vector<std::string> lines = kDramCard;
  lines.erase(lines.begin() + 33, lines.begin() + 35);
  const DramCard card = ParseDramCard(lines, "DRAM.CRD");
  EXPECT_FALSE(card.hasGroups);
  EXPECT_EQ(card.unemploymentRates, (std::vector<double>{0.035, 0.04}));
  EXPECT_DOUBLE_EQ(card.projectedPopulation, 12000);
}

// The inner catch checks the exact text and rethrows, so EXPECT_THROW also confirms the exception
// type.
TEST(DramCardTest, RefusesACategoryWithoutCoefficients) {
  std::vector<std::string> lines = kDramCard;
  lines[24] = "";  // LagHH of category 1, as a parameter table without rows leaves it
  EXPECT_THROW(
      {
        try {
          ParseDramCard(lines, "DRAM.CRD");
        } catch (const ModelInputError& e) {
          EXPECT_STREQ(e.what(), "DRAM.CRD line 25: household category 1 has no LagHH.");
          throw;
        }
      },
      ModelInputError);
}

// A card written by DramCardLines for a synthetic region with a single minimum constraint on
// household category 7 must read back with code 8, the minimum type alone, and with the same
// household mixes.
TEST(DramCardTest, ReadsWhatTheTestRegionWrites) {
  testing::TestRegion region = testing::SyntheticRegion(4, 3, 7, 5);
  region.householdConstraints = {{ConstraintKind::Minimum, 2, 7, 15, 0}};
  const DramCard card = ParseDramCard(testing::DramCardLines(region), "DRAM.CRD");
  EXPECT_EQ(card.coefficients[6].householdMix, region.dram[6].householdMix);
  EXPECT_EQ(card.constraintCode, 8);
  EXPECT_EQ(card.constraints[0].category, 7);
}

// The fields are zones, the run switch, the side (1 reads as households), the category count, a
// fifth field not checked here, the procedure kept as text, the attenuation and eight input-file
// switches. A line that stops after four fields is refused.
TEST(AtrmodCardTest, ReadsTheSettingsLine) {
  const AtrmodCard card = ParseAtrmodCard({"  12   1   1   4   1   2    0.5   1   0   1   1   0   0   0    0", ""}, "ATRMOD.CRD");
  EXPECT_EQ(card.zoneCount, 12);
  EXPECT_EQ(card.run, 1);
  EXPECT_EQ(card.side, KFactorSide::Households);
  EXPECT_EQ(card.categoryCount, 4);
  EXPECT_EQ(card.procedure, "2");
  EXPECT_DOUBLE_EQ(card.attenuation, 0.5);
  EXPECT_EQ(card.inputFiles, (std::array<int, 8>{1, 0, 1, 1, 0, 0, 0, 0}));
  EXPECT_THROW(ParseAtrmodCard({"  12   1   2   4"}, "ATRMOD.CRD"), ModelInputError);
  // Counts no region has are refused before anything is sized by them.
  const std::vector<std::pair<std::string, const char*>> absurd = {
      {" 5e7   1   1   4", "the zone count"},
      {"1e20   1   1   4", "the zone count"},
      {"   0   1   1   4", "the zone count"},
      {"  12   1   1   9", "the category count must be 1 to 8"},
      {"  12   1   1 1e9", "the category count must be 1 to 8"},
  };
  // Each count is followed by the rest of a valid line, so only the count can cause the refusal;
  // 1e9 is read as a number and refused by its range.
  for (const auto& [counts, message] : absurd) {
    try {
      ParseAtrmodCard({counts + "   1   2    0.5   1   0   1   1   0   0   0    0"}, "ATRMOD.CRD");
      ADD_FAILURE() << counts << ": accepted";
    } catch (const ModelInputError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace forecast::models
