/*
 * Checks how application-relative paths with backslashes resolve against a root folder. Components
 * that exist are matched regardless of case, new components keep the spelling asked for, and any
 * path that would climb above the root resolves to an empty path. The last test covers
 * single-child lookup: an exact spelling is preferred over a case-insensitive match, ResolveChild
 * falls back to the asked name, and ChildrenNamed lists every case variant.
 */
#include "platform/app_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace forecast::platform {
namespace {

TEST(ResolveAppPath, MatchesExistingFoldersWithoutRegardToCase) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "VORAN_SYS" / "calib" / "Data");
  // A file is written so that every component of the path exists and must be matched by case.
  std::ofstream(dir.Path() / "VORAN_SYS" / "calib" / "Data" / "DRMEMP.BIN") << "x";

  for (const char* spelling : {"\\VORAN_SYS\\CALIB\\DATA\\drmemp.bin", "\\voran_sys\\Calib\\data\\DRMEMP.BIN"}) {
    EXPECT_EQ(ResolveAppPath(dir.Path(), spelling), dir.Path() / "VORAN_SYS" / "calib" / "Data" / "DRMEMP.BIN")
        << spelling;
  }
}

TEST(ResolveAppPath, NewComponentsKeepTheSpellingAskedFor) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "VORAN_SYS" / "forecasting");
  // The existing folders keep their stored spelling, and the new file name keeps the one asked
  // for.
  EXPECT_EQ(ResolveAppPath(dir.Path(), "\\VORAN_SYS\\FORECASTING\\EMPAL10BL.CRD"),
            dir.Path() / "VORAN_SYS" / "forecasting" / "EMPAL10BL.CRD");
  EXPECT_EQ(ResolveAppPath(dir.Path(), "\\NEW\\File.txt"), dir.Path() / "NEW" / "File.txt");
}

TEST(ResolveAppPath, NothingClimbsAboveTheApplicationFolder) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "VORAN_SYS" / "forecasting");
  const struct {
    const char* relative;
    std::filesystem::path expected;  // empty: refused
  } cases[] = {
      {"\\VORAN_SYS\\forecasting\\..\\settings.txt", dir.Path() / "VORAN_SYS" / "settings.txt"},
      {"\\VORAN_SYS\\..\\GIS\\x.csv", dir.Path() / "GIS" / "x.csv"},
      {"\\..\\outside.txt", {}},
      {"\\VORAN_SYS\\..\\..\\outside.txt", {}},
      {"\\VORAN_SYS\\forecasting\\EMPAL10../../../../../x.CRD", {}},
      {"/VORAN_SYS/../../etc/passwd", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveAppPath(dir.Path(), c.relative), c.expected) << c.relative;
}

// One lookup for the wizard's paths and the model programs' files alike.
TEST(FindChild, TheExactSpellingWinsThenAnyCase) {
  testing::TempDir dir;
  for (const char* name : {"EMPAL.CRD", "Empal.crd", "DRMEMP.BIN", "calib"}) std::ofstream(dir.Path() / name) << "x";
  const struct {
    const char* asked;
    const char* found;  // nullptr: none
  } cases[] = {
      {"EMPAL.CRD", "EMPAL.CRD"},
      {"Empal.crd", "Empal.crd"},
      {"drmemp.bin", "DRMEMP.BIN"},
      {"CALIB", "calib"},
      {"DRAM.CRD", nullptr},
      {"DRMEMP.BI", nullptr},
  };
  for (const auto& c : cases) {
    const auto found = FindChild(dir.Path(), c.asked);
    if (c.found) {
      EXPECT_EQ(found, dir.Path() / c.found) << c.asked;
      // ResolveChild agrees with FindChild when a child exists and otherwise returns the folder
      // joined with the asked name.
      EXPECT_EQ(ResolveChild(dir.Path(), c.asked), dir.Path() / c.found) << c.asked;
    } else {
      EXPECT_FALSE(found.has_value()) << c.asked;
      EXPECT_EQ(ResolveChild(dir.Path(), c.asked), dir.Path() / c.asked) << c.asked;
    }
  }
  // A folder that does not exist finds nothing rather than failing.
  EXPECT_FALSE(FindChild(dir.Path() / "missing", "EMPAL.CRD").has_value());

  std::vector<std::filesystem::path> variants = ChildrenNamed(dir.Path(), "empal.CRD");
  // Sorted so the comparison does not depend on the order in which the folder lists its entries.
  std::sort(variants.begin(), variants.end());
  EXPECT_EQ(variants, (std::vector<std::filesystem::path>{dir.Path() / "EMPAL.CRD", dir.Path() / "Empal.crd"}));
  EXPECT_TRUE(ChildrenNamed(dir.Path(), "DRAM.CRD").empty());
}

}  // namespace
}  // namespace forecast::platform
