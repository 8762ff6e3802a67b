/*
 * Tests ModifyAttractiveness, which turns per-zone residual lines (zone, observed, estimated and
 * two more columns), fetched through a lookup function, into a table of K-factors per category,
 * and KFactorLimit, which picks the bound on those factors. Card builds a five-zone
 * employment-side card and Files wraps a name-to-lines map as the lookup, so no disk is touched.
 * The tests check the factors, limits and counts per category, the run and input-file switches,
 * the summary-file fallback for the first category, and the exact messages for broken residuals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "models/attractiveness_modification.h"
#include "models/model_error.h"

namespace forecast::models {
namespace {

// Fixes five zones, two categories and the employment side, so only the run switch, the
// attenuation power and the per-category input-file switches vary; a brace list like {1, 1} sets
// the first two of the eight switches and leaves the rest zero.
AtrmodCard Card(int run, double attenuation, std::array<int, 8> inputFiles) {
  AtrmodCard card;
  card.zoneCount = 5;
  card.run = run;
  card.side = KFactorSide::Employment;
  card.categoryCount = 2;
  card.attenuation = attenuation;
  card.inputFiles = inputFiles;
  return card;
}

// The map is captured by value, so the lookup outlives its argument; a name not in the map yields
// nullopt, which the code under test meets as a missing file.
ResidualLookup Files(std::map<std::string, std::vector<std::string>> files) {
  return [files](const std::string& name) -> std::optional<std::vector<std::string>> {
    const auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
}

// At attenuation 0.5, zone 3 gives (100/10000)^0.5 = 0.1, which fits once the limit widens to 16
// (1/16 = 0.0625). Zone 4 is absent, and the trailing empty line is accepted.
const std::vector<std::string> kResiduals = {
    "1 340 310 30 0.0882",  // K = (340/310)^0.5
    "2 100 0 100 1",        // no estimate: 1
    "3 100 10000 -9900 -99",  // far below 0.25: the limits widen to 1/16 and 16
    "5 0 40 -40 0",           // nothing observed: the lower limit
    "",
};

// Category 2 reads a comma-separated line: zone 4 gives (50/200)^0.5 = 0.5, inside the default
// limit of 4. In category 1 all four listed zones count as read, but only zone 5 is pinned to its
// limit.
TEST(AttractivenessModificationTest, KFactorsFollowTheResiduals) {
  const AttractivenessModification result =
      ModifyAttractiveness(Card(1, 0.5, {1, 1}), Files({{"emprese1.bin", kResiduals}, {"emprese2.bin", {"4,50,200,-150,-3"}}}));
  EXPECT_DOUBLE_EQ(result.table.At(0, 0), std::sqrt(340.0 / 310));
  EXPECT_DOUBLE_EQ(result.table.At(0, 1), 1);
  EXPECT_DOUBLE_EQ(result.table.At(0, 2), 0.1);
  EXPECT_DOUBLE_EQ(result.table.At(0, 3), 1);  // not in the file
  EXPECT_DOUBLE_EQ(result.table.At(0, 4), 1.0 / 16);
  EXPECT_EQ(result.categories[0].limit, 16);
  EXPECT_DOUBLE_EQ(result.table.At(1, 3), 0.5);
  EXPECT_EQ(result.categories[1].limit, 4);
  EXPECT_EQ(result.categories[0].zonesRead, 4);
  EXPECT_EQ(result.categories[0].zonesBounded, 1);
}

// KFactorLimit returns the smallest power of four, from 4 up to 4^10 = 1048576, that covers each
// needed ratio and its reciprocal; an empty list gives 4, 4.0000000001 still passes as 4 while
// 4.01 needs 16, and 1/17 needs 17, so 64.
TEST(AttractivenessModificationTest, LimitsWidenByFoursToTheWidest) {
  struct Case {
    std::vector<double> needed;
    double limit;
  };
  const Case cases[] = {{{}, 4},        {{4, 0.25}, 4},         {{4.0000000001}, 4}, {{4.01}, 16}, {{1 / 17.0}, 64},
                        {{300}, 1024}, {{2000}, 4096}, {{1 / 300000.0}, 1048576}, {{1e9, 1}, 1048576}};
  for (const Case& c : cases) EXPECT_EQ(KFactorLimit(c.needed), c.limit);
  // Beyond the widest limit a zone is bounded.
  const AttractivenessModification result = ModifyAttractiveness(Card(1, 1, {1}), Files({{"emprese1.bin", {"1 1 10000000 0 0", "2 5 5 0 0"}}}));
  EXPECT_DOUBLE_EQ(result.table.At(0, 0), kLowestWidenedKFactor);
  EXPECT_EQ(result.categories[0].zonesBounded, 1);
}

// Run 0 turns the whole step off and an input-file switch of 0 turns off only its category; with
// switches {0, 1} just category 2 is changed.
TEST(AttractivenessModificationTest, SwitchesLeaveFactorsAtOne) {
  const auto files = Files({{"emprese1.bin", kResiduals}, {"emprese2.bin", kResiduals}});
  for (const AtrmodCard& card : {Card(0, 0.5, {1, 1}), Card(1, 0.5, {0, 0})}) {
    const AttractivenessModification result = ModifyAttractiveness(card, files);
    for (double k : result.table.factors) EXPECT_EQ(k, 1);
  }
  const AttractivenessModification second = ModifyAttractiveness(Card(1, 0.5, {0, 1}), files);
  EXPECT_EQ(second.table.At(0, 0), 1);
  EXPECT_NE(second.table.At(1, 0), 1);
}

// With no emprese1.bin the lookup falls back to EMPRES.TXT for category 1, and source records the
// file used; attenuation 1 leaves the ratio unrooted, 340/310.
TEST(AttractivenessModificationTest, TheSummaryFileStandsInForTheFirstCategory) {
  const AttractivenessModification result = ModifyAttractiveness(Card(1, 1, {1, 0}), Files({{"EMPRES.TXT", kResiduals}}));
  EXPECT_EQ(result.categories[0].source, "EMPRES.TXT");
  EXPECT_DOUBLE_EQ(result.table.At(0, 0), 340.0 / 310);
}

// Each broken file must throw ModelInputError with exactly the listed text: a zone beyond the
// card's count, a repeated zone, a negative observed value, or too few columns.
TEST(AttractivenessModificationTest, RefusesMissingOrBrokenResiduals) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> broken = {
      {{"9 1 1 0 0"}, "emprese1.bin names zone 9; the region has 5 zones."},
      {{"1 1 1 0 0", "1 2 2 0 0"}, "emprese1.bin gives zone 1 more than once."},
      {{"1 -1 1 0 0"}, "emprese1.bin line 1: the observed value \"-1\" is not a number of zero or more."},
      {{"1 5"}, "emprese1.bin line 1: a zone line needs the zone, the observed and the estimated value."},
  };
  for (const auto& [lines, message] : broken) {
    try {
      ModifyAttractiveness(Card(1, 1, {1, 0}), Files({{"emprese1.bin", lines}}));
      ADD_FAILURE() << message;
    } catch (const ModelInputError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  // A category whose switch is on but whose file the lookup cannot find is refused as well.
  EXPECT_THROW(ModifyAttractiveness(Card(1, 1, {0, 1}), Files({})), ModelInputError);
}

}  // namespace
}  // namespace forecast::models
