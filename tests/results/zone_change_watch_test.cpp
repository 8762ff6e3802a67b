#include <gtest/gtest.h>

#include "results/zone_change_watch.h"

namespace forecast::results {
namespace {

// Five zones; the period changes each in its own way.
PeriodZoneFacts Facts() {
  PeriodZoneFacts facts;
  facts.zones = {11, 12, 13, 14, 15};
  facts.householdsBefore = {1000, 1000, 1000, 1000, 0};
  facts.householdsAfter = {1150, 700, 1000, 1300, 50};
  facts.jobsBefore = {500, 500, 500, 500, 500};
  facts.jobsAfter = {500, 500, 620, 500, 500};
  facts.vacantBefore = {10, 40, 10, 10, 10};
  facts.vacantAfter = {5, 0, 5, 5, 5};
  facts.impedanceChange = {0, 0, 0.3, 0, 0};
  facts.householdConstraintZones = {14};
  return facts;
}

TEST(ZoneChangeWatchTest, NamesTheZonesThatChangedMoreThanTwentyPercentWithTheirCause) {
  const std::vector<std::string> lines = LargeZoneChanges(Facts());
  const std::vector<std::string> expected = {
      "Zone 12: households -30.0% (1000 to 700); likely cause: its vacant land ran out.",
      "Zone 13: jobs +24.0% (500 to 620); likely cause: its travel times changed (by up to 30%).",
      "Zone 14: households +30.0% (1000 to 1300); likely cause: a constraint on the zone.",
  };
  EXPECT_EQ(lines, expected);
}

TEST(ZoneChangeWatchTest, AChangeWithoutAnInputOfItsOwnSaysSo) {
  PeriodZoneFacts facts = Facts();
  facts.householdConstraintZones.clear();
  facts.impedanceChange = {0, 0, 0.3, 0.05, 0};
  facts.vacantAfter[3] = 0;
  const std::vector<std::string> lines = LargeZoneChanges(facts);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "Zone 14: households +30.0% (1000 to 1300); likely cause: its travel times changed (by up to 5%) and its vacant land ran out.");
  facts.impedanceChange.clear();
  facts.vacantAfter[3] = 5;
  EXPECT_EQ(LargeZoneChanges(facts)[2],
            "Zone 14: households +30.0% (1000 to 1300); likely cause: no input of the zone changed: the models moved it with the region.");
}

// Hundreds of zones moving for no input of theirs: one line leads the list, saying so and why.
TEST(ZoneChangeWatchTest, HundredsOfChangedZonesAreLedByOneLineSayingWhy) {
  PeriodZoneFacts facts;
  for (int z = 0; z < 150; ++z) {
    facts.zones.push_back(z + 1);
    facts.householdsBefore.push_back(1000);
    facts.householdsAfter.push_back(z < 120 ? 1400 : 1000);
    facts.jobsBefore.push_back(500);
    facts.jobsAfter.push_back(500);
    facts.vacantBefore.push_back(10);
    facts.vacantAfter.push_back(10);
  }
  std::vector<std::string> lines = LargeZoneChanges(facts, true);
  ASSERT_EQ(lines.size(), 121u);
  EXPECT_EQ(lines[0].rfind("120 of 150 zones changed by more than 20% in this period, most for no input of theirs: the models do not hold "
                           "this region's base year",
                           0),
            0u)
      << lines[0];
  EXPECT_NE(lines[0].find("forecast calibrate"), std::string::npos);
  EXPECT_EQ(lines[1].rfind("Zone 1: households +40.0%", 0), 0u);
  // Without the file check's warning the line still says what may be behind it.
  lines = LargeZoneChanges(facts);
  EXPECT_NE(lines[0].find("the region's own growth or decline moved them, or the models do not hold its base year"), std::string::npos)
      << lines[0];
  // Fewer than a hundred zones: the list alone.
  facts.householdsAfter.assign(150, 1000);
  facts.householdsAfter[3] = 1500;
  EXPECT_EQ(LargeZoneChanges(facts, true).size(), 1u);
}

TEST(ZoneChangeWatchTest, AMissingPeriodFileGivesNothing) {
  EXPECT_FALSE(ReadPeriodZoneFacts(std::filesystem::temp_directory_path() / "no-such-region", "BL", 2005, 0));
}

}  // namespace
}  // namespace forecast::results
