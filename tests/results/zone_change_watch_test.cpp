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
  facts.jobsAfter = {500, 500, 650, 500, 500};
  facts.vacantBefore = {10, 40, 10, 10, 10};
  facts.vacantAfter = {5, 0, 5, 5, 5};
  facts.impedanceChange = {0, 0, 0.3, 0, 0};
  facts.householdConstraintZones = {14};
  return facts;
}

TEST(ZoneChangeWatchTest, NamesTheZonesThatDepartFromTheRegionWithTheirCause) {
  // The region: households 4000 to 4200 (+5%), jobs 2500 to 2650 (+6%). Zone 11's +15% stays
  // within 20 points of the region's; zone 15 has no base to measure against.
  const std::vector<std::string> lines = LargeZoneChanges(Facts());
  const std::vector<std::string> expected = {
      "3 of 5 zones changed by more than 20 points more or less than the region (the region's households +5.0%, jobs +6.0%):",
      "Zone 12: households -30.0% (1000 to 700); likely cause: its vacant land ran out.",
      "Zone 13: jobs +30.0% (500 to 650); likely cause: its travel times changed (by up to 30%).",
      "Zone 14: households +30.0% (1000 to 1300); likely cause: a constraint on the zone.",
  };
  EXPECT_EQ(lines, expected);
}

TEST(ZoneChangeWatchTest, AZoneIsMeasuredAgainstTheRegionsOwnChange) {
  // Zone 1 and a large zone 2 that carries the region's change.
  struct Case {
    const char* what;
    double zoneAfter, regionAfter;  // households of zone 1 (from 100) and of zone 2 (from 10000)
    bool listed;
  };
  const Case cases[] = {
      {"grew 20.6% with a region that grew about 18%", 120.6, 11790, false},
      {"grew 25% with a region that stayed", 125, 10000, true},
      {"stayed while the region grew 25%", 100, 12500, true},
      {"shrank 19% with a region that stayed", 81, 10000, false},
      {"grew 40% with a region that grew 25%", 140, 12500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PeriodZoneFacts facts;
    facts.zones = {1, 2};
    facts.householdsBefore = {100, 10000};
    facts.householdsAfter = {c.zoneAfter, c.regionAfter};
    facts.jobsBefore = facts.jobsAfter = {10, 10};
    facts.vacantBefore = facts.vacantAfter = {5, 5};
    const std::vector<std::string> lines = LargeZoneChanges(facts);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size(), c.listed ? 2u : 1u) << lines.back();
    EXPECT_EQ(lines[0].rfind(c.listed ? "1 of 2 zones changed" : "No zone changed", 0), 0u) << lines[0];
  }
}

TEST(ZoneChangeWatchTest, AChangeWithoutAnInputOfItsOwnSaysSo) {
  PeriodZoneFacts facts = Facts();
  facts.householdConstraintZones.clear();
  facts.impedanceChange = {0, 0, 0.3, 0.05, 0};
  facts.vacantAfter[3] = 0;
  const std::vector<std::string> lines = LargeZoneChanges(facts);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "Zone 14: households +30.0% (1000 to 1300); likely cause: its travel times changed (by up to 5%) and its vacant land ran out.");
  facts.impedanceChange.clear();
  facts.vacantAfter[3] = 5;
  EXPECT_EQ(LargeZoneChanges(facts)[3],
            "Zone 14: households +30.0% (1000 to 1300); likely cause: no input of the zone changed: the models' allocation moved it.");
}

TEST(ZoneChangeWatchTest, HundredsOfZonesAreCountedInOneLeadLine) {
  // 300 zones; every other one doubles while the rest stay, so each departs from the region's +50%.
  PeriodZoneFacts facts;
  for (int z = 1; z <= 300; ++z) {
    facts.zones.push_back(z);
    facts.householdsBefore.push_back(100);
    facts.householdsAfter.push_back(z % 2 == 0 ? 200 : 100);
    facts.jobsBefore.push_back(10);
    facts.jobsAfter.push_back(10);
    facts.vacantBefore.push_back(5);
    facts.vacantAfter.push_back(5);
  }
  const std::vector<std::string> lines = LargeZoneChanges(facts);
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines[0],
            "300 of 300 zones changed by more than 20 points more or less than the region (the region's households +50.0%, jobs "
            "0.0%): 300 lines follow, in zone order; forecast report --pdf prints them all.");
  EXPECT_EQ(lines[300].rfind("Zone 300: households +100.0%", 0), 0u);
}

// Hundreds of zones moving for no input of theirs: one line leads the list, saying so and why.
TEST(ZoneChangeWatchTest, HundredsOfChangedZonesAreLedByOneLineSayingWhy) {
  // 120 zones grow by 60% and 30 shrink by 60% while the region grows by 36%:
  // every zone departs from the region by more than 20 points.
  PeriodZoneFacts facts;
  for (int z = 0; z < 150; ++z) {
    facts.zones.push_back(z + 1);
    facts.householdsBefore.push_back(1000);
    facts.householdsAfter.push_back(z < 120 ? 1600 : 400);
    facts.jobsBefore.push_back(500);
    facts.jobsAfter.push_back(500);
    facts.vacantBefore.push_back(10);
    facts.vacantAfter.push_back(10);
  }
  std::vector<std::string> lines = LargeZoneChanges(facts, true);
  ASSERT_EQ(lines.size(), 151u);
  EXPECT_EQ(lines[0].rfind("150 of 150 zones changed by more than 20 points more or less than the region", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("the models do not hold this region's base year"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("forecast calibrate"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("Zone 1: households +60.0%", 0), 0u) << lines[1];
  // Without the file check's warning the count stands alone.
  lines = LargeZoneChanges(facts);
  EXPECT_EQ(lines[0].find("forecast calibrate"), std::string::npos) << lines[0];
  // Fewer than a hundred zones: no word of the base year.
  facts.householdsAfter.assign(150, 1000);
  facts.householdsAfter[3] = 1500;
  lines = LargeZoneChanges(facts, true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].find("forecast calibrate"), std::string::npos) << lines[0];
}

TEST(ZoneChangeWatchTest, AMissingPeriodFileGivesNothing) {
  EXPECT_FALSE(ReadPeriodZoneFacts(std::filesystem::temp_directory_path() / "no-such-region", "BL", 2005, 0));
}

}  // namespace
}  // namespace forecast::results
