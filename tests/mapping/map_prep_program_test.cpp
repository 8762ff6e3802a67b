#include "platform/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace forecast::mapping {
namespace {

struct ProgramRun {
  int code = -1;
  std::string out;
};

// Runs the program without a display and keeps its standard output.
ProgramRun Program(const std::string& arguments) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(FORECAST_PROGRAM) + "' " +
                              arguments + " 2>/dev/null";
  ProgramRun run;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, read);
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

// The whole road on a fresh demo region: forecast, then the map data.
TEST(MapPrepProgram, WorksOnAFreshDemoRegionAfterTheBatchForecast) {
  forecast::testing::TempDir dir;
  const std::string region = "'" + (dir.Path() / "region").string() + "'";
  ASSERT_EQ(Program("make-demo " + region + " --zones 40").code, 0);
  ASSERT_EQ(Program("batch --project " + region).code, 0);

  ProgramRun run = Program("map-prep --project " + region);
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.out.find("  ZONE\n"), std::string::npos) << run.out;

  run = Program("map-prep --project " + region + " --zone-field ZONE");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("HouseholdsDensityGradient.mdb"), std::string::npos) << run.out;

  run = Program("map-prep --project " + region);
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("current"), std::string::npos) << run.out;

  run = Program("adjacency " + region + "/Zone.shp --field ZONE");
  EXPECT_EQ(run.code, 0);
  std::string written;
  const auto lines = platform::ReadTextLines(dir.Path() / "region" / "VORAN_SYS" / "adjacency.txt");
  ASSERT_TRUE(lines);
  for (const std::string& line : *lines) {
    written += line + "\r\n";
  }
  EXPECT_EQ(run.out, written);

  // Maps drawn offscreen: a variable of a forecast year and a change between two years.
  const std::string png = (dir.Path() / "map.png").string();
  run = Program("map --project " + region + " --run BL --year 2030 --variable TOTAL_HHS --method jenks --png '" + png + "'");
  EXPECT_EQ(run.code, 0) << run.out;
  const std::string pdf = (dir.Path() / "change.pdf").string();
  run = Program("map --project " + region + " --run BL --year 2030 --variable HouseholdsWeightedDensity "
                "--compare BL:2000 --percent --pdf '" + pdf + "'");
  EXPECT_EQ(run.code, 0) << run.out;
  const std::string gpkg = (dir.Path() / "zones.gpkg").string();
  EXPECT_EQ(Program("map --project " + region + " --gpkg '" + gpkg + "'").code, 0);
  for (const auto& [file, magic] : {std::pair{png, std::string("\x89PNG")}, std::pair{pdf, std::string("%PDF")},
                                    std::pair{gpkg, std::string("SQLi")}}) {
    std::string start(4, ' ');
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
      start.resize(std::fread(start.data(), 1, 4, f));
      std::fclose(f);
    }
    EXPECT_EQ(start, magic) << file;
  }
  EXPECT_EQ(Program("map --project " + region + " --run BL --year 2031 --variable Usable --png '" + png + "'").code, 1);
  EXPECT_EQ(Program("map --project " + region + " --run BL --year 2030 --variable Nope --png '" + png + "'").code, 1);
}

}  // namespace
}  // namespace forecast::mapping
