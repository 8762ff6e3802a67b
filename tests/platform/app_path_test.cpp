#include "platform/app_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace forecast::platform {
namespace {

TEST(ResolveAppPath, MatchesExistingFoldersWithoutRegardToCase) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "VORAN_SYS" / "calib" / "Data");
  std::ofstream(dir.Path() / "VORAN_SYS" / "calib" / "Data" / "DRMEMP.BIN") << "x";

  for (const char* spelling : {"\\VORAN_SYS\\CALIB\\DATA\\drmemp.bin", "\\voran_sys\\Calib\\data\\DRMEMP.BIN"}) {
    EXPECT_EQ(ResolveAppPath(dir.Path(), spelling), dir.Path() / "VORAN_SYS" / "calib" / "Data" / "DRMEMP.BIN")
        << spelling;
  }
}

TEST(ResolveAppPath, NewComponentsKeepTheSpellingAskedFor) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "VORAN_SYS" / "forecasting");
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

}  // namespace
}  // namespace forecast::platform
