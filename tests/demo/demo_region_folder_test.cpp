// The tests' demo region folder: a whole copy of the written region, and each copy its own.
#include "demo/demo_region.h"
#include "platform/database.h"
#include "support/region_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace forecast::testing {
namespace {

namespace fs = std::filesystem;

// Every file below a folder by its relative path, with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ostringstream bytes;
    bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    files[fs::relative(entry.path(), folder).generic_string()] = bytes.str();
  }
  return files;
}

TEST(DemoRegionFolder, HoldsTheRegionAsWrittenAndEachFolderIsItsOwn) {
  TempDir written;
  inputs::WriteDemoRegion(written.Path(), DemoRegionFolder::SmallOptions());
  const auto expected = Contents(written.Path());
  ASSERT_GT(expected.size(), 10u);

  DemoRegionFolder first;
  DemoRegionFolder second;
  ASSERT_NE(first.Path(), second.Path());
  EXPECT_EQ(Contents(first.Path()), expected);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(first.Path())) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(entry.hard_link_count(), 1u) << entry.path();
    }
  }

  // A database changed in place and a text file written anew in one folder
  // reach neither the other nor a folder made later.
  platform::Database::Open(first.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"))->Execute("DELETE FROM \"Projections\"");
  first.WriteLines("settings.txt", {"changed"});
  EXPECT_NE(Contents(first.Path()), expected);
  EXPECT_EQ(Contents(second.Path()), expected);
  EXPECT_EQ(Contents(DemoRegionFolder().Path()), expected);
}

TEST(DemoRegionFolder, OtherOptionsGiveTheirOwnRegion) {
  inputs::DemoRegionOptions options = DemoRegionFolder::SmallOptions();
  options.householdCategories = 6;
  TempDir written;
  inputs::WriteDemoRegion(written.Path(), options);
  DemoRegionFolder small;
  DemoRegionFolder other(options);
  EXPECT_EQ(Contents(other.Path()), Contents(written.Path()));
  EXPECT_NE(Contents(other.Path()), Contents(small.Path()));
}

}  // namespace
}  // namespace forecast::testing
