/*
 * Checks that the demo region builder gives the same region for the same options and that land and
 * population stay consistent at several sizes. It also checks that a written demo folder reads
 * back through the settings, the print-file reader and the database, and that writing refuses a
 * folder that already holds something.
 */
#include "demo/demo_region.h"
#include "inputs/print_files.h"
#include "inputs/region_files.h"
#include "inputs/region_settings.h"
#include "platform/database.h"
#include "support/failure_text.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace forecast::inputs {
namespace {

TEST(DemoRegion, IsTheSameForTheSameOptions) {
  const DemoRegion a = BuildDemoRegion({});
  const DemoRegion b = BuildDemoRegion({});
  // Default options give 120 zones.
  ASSERT_EQ(a.zones.size(), 120u);
  EXPECT_EQ(a.zones[17].employment, b.zones[17].employment);
  EXPECT_EQ(a.impedance, b.impedance);
}

TEST(DemoRegion, LandAddsUpAndNothingIsNegative) {
  for (const DemoRegionOptions options : {DemoRegionOptions{}, DemoRegionOptions{499, 8, 8}, DemoRegionOptions{3, 4, 4}}) {
    const DemoRegion region = BuildDemoRegion(options);
    for (const DemoZone& zone : region.zones) {
      double parts = 0;
      for (int i = 0; i < 6; ++i) {
        EXPECT_GE(zone.landUse[i], 0);
        parts += zone.landUse[i];
      }
      // The six land uses sum to the total area within 0.05 acres.
      EXPECT_NEAR(parts, zone.landUse[6], 0.05 + 1e-9) << zone.number;
      // Population must exceed the household total.
      EXPECT_GT(zone.population, zone.HouseholdTotal());
    }
  }
}

TEST(DemoRegion, WrittenFilesReadBackToTheRegion) {
  DemoRegionOptions options;
  options.zones = 30;
  options.employmentCategories = 6;
  options.householdCategories = 5;
  testing::DemoRegionFolder folder(options);
  const DemoRegion region = BuildDemoRegion(options);

  const RegionSettings settings = LoadSettings(folder.Path());
  EXPECT_EQ(settings.zoneCount, "30");
  EXPECT_EQ(settings.empCategoryCount, 6);
  EXPECT_EQ(settings.hhCategoryNames[5], "Retired");

  const std::vector<std::string> lines = ReadPrnLines(folder.Path(), kEmploymentPrnFile);
  // 31 lines for 30 zones: the file holds one line more than it has zones.
  EXPECT_EQ(lines.size(), 31u);
  const BaseEmploymentTotals jobs = SumEmployment(ParseEmploymentPrn(lines, 6));
  double expected = 0;
  for (const DemoZone& zone : region.zones) expected += zone.EmploymentTotal();
  EXPECT_FLOAT_EQ(jobs.total, static_cast<float>(expected));

  auto db = platform::Database::Open(folder.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"));
  // The demo database holds 8 projection rows.
  EXPECT_EQ(db->ReadTable("Projections").rows.size(), 8u);
  EXPECT_EQ(db->ColumnNames("const"),
            (std::vector<std::string>{"year", "contype", "emphh", "zone", "type", "value", "id"}));
}

TEST(DemoRegion, RefusesAFolderThatHoldsFiles) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "something");
  // An empty subfolder alone is enough for the writer to refuse; FailureText returns the failure's
  // message.
  const std::string error = testing::FailureText([&] { WriteDemoRegion(dir.Path(), {}); });
  EXPECT_NE(error.find("already holds files"), std::string::npos);
}

}  // namespace
}  // namespace forecast::inputs
