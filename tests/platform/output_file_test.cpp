// Which export targets are refused: the region's files under any name, and new files in its model folders.
#include "platform/output_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace forecast::platform {
namespace {

// Missing parent folders are created first, so one call can place a file deep in the region tree.
// Binary mode keeps "\r\n" exactly as given.
void Put(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Empty when the target may be written, else the refusal's text.
std::string Refusal(const std::filesystem::path& target, const std::filesystem::path& region) {
  // Turns the outcome of RequireWritableOutput into one string per case. Only Failure is caught,
  // so any other exception ends the test.
  try {
    RequireWritableOutput(target, region);
    return {};
  } catch (const Failure& failure) {
    return failure.what();
  }
}

TEST(OutputTargets, TheRegionsFilesUnderAnyNameAndNewFilesInItsModelFolders) {
  testing::TempDir dir;
  const std::filesystem::path region = dir.Path() / "R";
  const std::filesystem::path outside = dir.Path() / "maps";
  Put(region / "GIS" / "EMPFCST05BL.TXT", "1,2,3\r\n");
  Put(region / "VORAN_SYS" / "settings.txt", "x\r\n");
  Put(region / "VORAN_SYS" / "FORECASTING" / "EMPAL05BL.out", "x\r\n");
  Put(region / "DATA" / "IMPD.TXT", "x\r\n");
  Put(region / "Zone.shp", "x");
  Put(region / "old1" / "EMPAL05BL.out", "x\r\n");
  Put(region / "notes.txt", "x\r\n");
  Put(region / "earlier.png", "\x89PNG\r\n\x1a\n....");
  Put(region / "fake.png", "not a picture");
  Put(region / "GIS" / "earlier.png", "\x89PNG\r\n\x1a\n....");
  Put(outside / "old.png", "\x89PNG\r\n\x1a\n....");
  // The symlinks and the hard link reach the region's files from outside. The cases below expect
  // each of these paths to be judged by the file it reaches, not by the name used.
  std::filesystem::create_symlink(region / "GIS" / "EMPFCST05BL.TXT", outside / "link.png");
  std::filesystem::create_symlink(region / "GIS", outside / "gis-folder");
  std::filesystem::create_hard_link(region / "GIS" / "EMPFCST05BL.TXT", outside / "hard.png");
  // Because latest.png in the region points at outside/old.png, the table expects old.png to be
  // refused as one of the region's own files.
  std::filesystem::create_symlink(outside / "old.png", region / "latest.png");  // the region holds a link out
  std::filesystem::create_symlink(region, outside / "region-link");

  // Each refusal is matched as a substring of the Failure text. In GIS, VORAN_SYS and DATA a new
  // name, or a case variant of an existing name, gets the folder text. Elsewhere in the region a
  // case-only variant gets the variant text, and a name such as zone.dbf or Zone.shp.xml, beside
  // Zone.shp, gets the layer text.
  const std::string own = "one of the region's own files";
  const std::string folder = "which holds the files the forecast reads and writes";
  const std::string variant = "differs only in upper and lower case";
  const std::string layer = "zone layer";
  // In the region root an existing PNG (earlier.png) may be overwritten. fake.png, whose bytes are
  // no PNG, counts as the region's own. New files are allowed in the root, in old1 and outside the
  // region.
  const struct {
    std::filesystem::path target;
    std::string refusal;  // empty: written
  } cases[] = {
      {region / "GIS" / "EMPFCST05BL.TXT", own},
      {outside / "link.png", own},
      {outside / "gis-folder" / "EMPFCST05BL.TXT", own},
      {outside / "hard.png", own},
      {region / "GIS" / ".." / "GIS" / "EMPFCST05BL.TXT", own},
      {outside / ".." / "R" / "GIS" / "EMPFCST05BL.TXT", own},
      {outside / "region-link" / "VORAN_SYS" / "settings.txt", own},
      {region / "VORAN_SYS" / "FORECASTING" / "EMPAL05BL.out", own},
      {region / "DATA" / "IMPD.TXT", own},
      {region / "Zone.shp", own},
      {region / "old1" / "EMPAL05BL.out", own},
      {region / "notes.txt", own},
      {region / "fake.png", own},
      {region / "GIS" / "earlier.png", own},
      {outside / "old.png", own},
      {region / "GIS" / "empfcst05bl.txt", folder},
      {region / "GIS" / "new.png", folder},
      {region / "VORAN_SYS" / "new.pdf", folder},
      {region / "VORAN_SYS" / "FORECASTING" / "new.png", folder},
      {outside / "region-link" / "DATA" / "new.gpkg", folder},
      {region / "NOTES.TXT", variant},
      {region / "old1" / "empal05bl.OUT", variant},
      {region / "zone.dbf", layer},
      {region / "Zone.shp.xml", layer},
      {region / "earlier.png", ""},
      {region / "new.png", ""},
      {region / "old1" / "new.pdf", ""},
      {outside / "new.png", ""},
      {dir.Path() / "elsewhere.txt", ""},
  };
  // A refusal must contain the expected fragment and must also name the target exactly as it was
  // passed in, even when that path is a link or contains "..".
  for (const auto& c : cases) {
    const std::string said = Refusal(c.target, region);
    if (c.refusal.empty()) {
      EXPECT_EQ(said, "") << c.target;
    } else {
      EXPECT_NE(said.find(c.refusal), std::string::npos) << c.target << ": " << said;
      EXPECT_NE(said.find(c.target.string()), std::string::npos) << said;
    }
  }
}

// A folder, a device: nothing to write a file into, in the region or outside.
TEST(OutputTargets, WhatIsNoOrdinaryFileIsRefused) {
  testing::TempDir dir;
  // /dev/full is a character device and dir.Path() is a folder. Both are refused with the same
  // text, although the region dir/R does not exist here.
  for (const std::filesystem::path& target : {std::filesystem::path("/dev/full"), dir.Path()}) {
    EXPECT_NE(Refusal(target, dir.Path() / "R").find("is not an ordinary file"), std::string::npos) << target;
  }
}

}  // namespace
}  // namespace forecast::platform
