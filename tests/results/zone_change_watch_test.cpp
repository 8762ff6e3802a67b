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

TEST(ZoneChangeWatchTest, AMissingPeriodFileGivesNothing) {
  EXPECT_FALSE(ReadPeriodZoneFacts(std::filesystem::temp_directory_path() / "no-such-region", "BL", 2005, 0));
}

}  // namespace
}  // namespace forecast::results
