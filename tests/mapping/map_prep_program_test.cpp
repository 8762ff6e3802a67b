/*
 * Runs the built program as a separate process through the shell. It checks the exit codes, output
 * and files of the make-demo, batch, map-prep, adjacency, map and report commands. Program builds
 * each command line with the display variables removed, so no window can open, and reads the
 * output through popen. ForecastRegion creates, forecasts and prepares one demo region for all its
 * tests, and those tests put back any file time they change and remove files they add.
 */
#include "platform/text.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace forecast::mapping {
namespace {

struct ProgramRun {
  // Stays -1 when the process could not start or did not exit normally.
  int code = -1;
  std::string out;
};

// Runs the program without a display and keeps its standard output (and its
// standard error too when asked).
ProgramRun Program(const std::string& arguments, bool withErrors = false) {
  // Paths are wrapped in single quotes, so they must not contain one. Without withErrors, standard
  // error is discarded.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(FORECAST_PROGRAM) + "' " +
                              arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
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

  // Without a zone field, map-prep exits with 2 and lists the shapefile fields, marking ZONE as
  // holding the zone numbers.
  ProgramRun run = Program("map-prep --project " + region);
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.out.find("  ZONE  (holds the zone numbers)\n"), std::string::npos) << run.out;

  run = Program("map-prep --project " + region + " --zone-field ZONE");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("HouseholdsDensityGradient.mdb"), std::string::npos) << run.out;

  // The field given before is remembered, so a run without it reports the map data as current.
  run = Program("map-prep --project " + region);
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("current"), std::string::npos) << run.out;

  // The adjacency command prints the same lines it writes to adjacency.txt, each ended by CR LF.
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
  // Checks the first four bytes of each file against its format's signature. A file that cannot be
  // opened keeps four spaces, so the check fails.
  for (const auto& [file, magic] : {std::pair{png, std::string("\x89PNG")}, std::pair{pdf, std::string("%PDF")},
                                    std::pair{gpkg, std::string("SQLi")}}) {
    std::string start(4, ' ');
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
      start.resize(std::fread(start.data(), 1, 4, f));
      std::fclose(f);
    }
    EXPECT_EQ(start, magic) << file;
  }
  // A year without results and an unknown variable both exit with 1.
  EXPECT_EQ(Program("map --project " + region + " --run BL --year 2031 --variable Usable --png '" + png + "'").code, 1);
  EXPECT_EQ(Program("map --project " + region + " --run BL --year 2030 --variable Nope --png '" + png + "'").code, 1);
}

// A demo region forecast and prepared for maps once, shared by the tests below.
class ForecastRegion : public ::testing::Test {
 protected:
  // Runs once for the suite. The folder is held on the heap so it outlives each test, and
  // TearDownTestSuite deletes it.
  static void SetUpTestSuite() {
    dir_ = new forecast::testing::TempDir();
    ASSERT_EQ(Program("make-demo " + Region() + " --zones 40").code, 0);
    ASSERT_EQ(Program("batch --project " + Region()).code, 0);
    ASSERT_EQ(Program("map-prep --project " + Region() + " --zone-field ZONE").code, 0);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::filesystem::path Path() { return dir_->Path() / "region"; }
  static std::string Region() { return "'" + Path().string() + "'"; }
  static std::string Quoted(const std::filesystem::path& file) { return "'" + file.string() + "'"; }
  static std::filesystem::path Scratch() { return dir_->Path(); }
  // No file of that name, and no temporary one beside it.
  static bool NothingLeftOf(const std::filesystem::path& file) {
    if (std::filesystem::exists(file)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      // A name with the stem and a dot starting at its second character counts as a temporary file
      // left beside the target.
      if (entry.path().filename().string().find(file.stem().string() + ".") == 1) return false;
    }
    return true;
  }

 private:
  static forecast::testing::TempDir* dir_;
};
forecast::testing::TempDir* ForecastRegion::dir_ = nullptr;

// {R} marks the place of the region. WithRegion replaces only the first {R} and expects one to be
// present.
const char* const kMap = "map --project {R} --run BL --year 2030 --variable TOT_EMP ";

std::string WithRegion(const std::string& text, const std::string& region) {
  std::string out = text;
  out.replace(out.find("{R}"), 3, region);
  return out;
}

// Each export is tried two ways: to /dev/full, where every write fails, and under a small
// file-size limit. Either way the program must not print "written:". Under the limit it must also
// exit with 1, name the file, and leave nothing of it behind.
TEST_F(ForecastRegion, ExportsThatCannotBeWrittenSaySoAndLeaveNoFile) {
  const std::string map = WithRegion(kMap, Region());
  const std::string report = "report --project " + Region() + " --run BL --period 2 ";
  // A device, and a disk that fills: the program's own file-size limit stands in for a full disk.
  const std::string limited = "bash -c 'trap \"\" XFSZ; ulimit -f 4; exec \"$0\" \"$@\"' ";
  struct Case {
    std::string arguments;
    std::filesystem::path file;
  };
  for (const auto& [option, name] : {std::pair{"--pdf", "map.pdf"}, std::pair{"--png", "map.png"},
                                     std::pair{"--gpkg", "zones.gpkg"}, std::pair{"--pdf", "report.pdf"}}) {
    const std::string command = std::string(name) == "report.pdf" ? report : map;
    const ProgramRun toDevice = Program(command + option + " /dev/full", true);
    EXPECT_NE(toDevice.code, 0) << option << toDevice.out;
    EXPECT_EQ(toDevice.out.find("written:"), std::string::npos) << toDevice.out;

    const std::filesystem::path file = Scratch() / name;
    // The shell ignores SIGXFSZ, so a write past the limit returns an error instead of ending the
    // process. exec passes the limit on to the program, which bash receives as $0.
    const std::string full = "env -u DISPLAY -u WAYLAND_DISPLAY " + limited + "'" + std::string(FORECAST_PROGRAM) +
                             "' " + command + option + " " + Quoted(file) + " 2>&1";
    std::string out;
    int status = -1;
    if (FILE* pipe = ::popen(full.c_str(), "r")) {
      char buffer[4096];
      size_t read = 0;
      while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, read);
      status = ::pclose(pipe);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << name << ": " << out;
    EXPECT_EQ(out.find("written:"), std::string::npos) << out;
    EXPECT_NE(out.find(file.string()), std::string::npos) << out;
    EXPECT_TRUE(NothingLeftOf(file)) << file;
  }
}

// Each target already belongs to the region. They are the output and input databases, the zone
// shapefile, a hard link to the input, and the forecast text reached directly, through a symbolic
// link and through a path with "..". Each attempt must exit with 2, show the refusal message and
// write nothing, and the inputs must read the same afterwards.
TEST_F(ForecastRegion, TheRegionsOwnFilesAreNotWrittenOver) {
  const std::string map = WithRegion(kMap, Region());
  const auto input = Path() / "VORAN_SYS" / "BL_FORCST_IN.mdb";
  const auto link = Scratch() / "linked.pdf";
  std::filesystem::create_hard_link(input, link);
  // The forecast text the map reads, in the GIS folder, directly and through a symbolic link.
  std::filesystem::path text;
  for (const auto& entry : std::filesystem::directory_iterator(Path() / "GIS")) {
    if (platform::EqualsNoCase(entry.path().filename().string(), "EMPFCST10BL.TXT")) text = entry.path();
  }
  ASSERT_FALSE(text.empty());
  const auto symbolic = Scratch() / "forecast.png";
  std::filesystem::create_symlink(text, symbolic);
  const auto before = platform::ReadTextLines(input);
  const auto textBefore = platform::ReadTextLines(text);
  const std::string report = "report --project " + Region() + " --run BL --period 2 --pdf ";
  for (const std::string& arguments :
       {map + "--gpkg " + Quoted(Path() / "VORAN_SYS" / "BL_FORCST_OUT.mdb"), map + "--png " + Quoted(input),
        map + "--gpkg " + Quoted(Path() / "Zone.shp"), map + "--pdf " + Quoted(link), report + Quoted(link),
        map + "--png " + Quoted(text), map + "--pdf " + Quoted(symbolic), map + "--gpkg " + Quoted(symbolic),
        report + Quoted(symbolic), report + Quoted(Path() / "GIS" / ".." / "GIS" / text.filename())}) {
    const ProgramRun run = Program(arguments, true);
    EXPECT_EQ(run.code, 2) << arguments << "\n" << run.out;
    EXPECT_NE(run.out.find("one of the region's own files"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("written:"), std::string::npos) << run.out;
  }
  // A new file in a folder the forecast works in is refused too; beside the region's folders it is written.
  const ProgramRun intoGis = Program(map + "--png " + Quoted(Path() / "GIS" / "new.png"), true);
  EXPECT_EQ(intoGis.code, 2) << intoGis.out;
  EXPECT_FALSE(std::filesystem::exists(Path() / "GIS" / "new.png"));
  // A file beside the region's folders is written, and writing it again over the program's own
  // output also succeeds.
  const ProgramRun beside = Program(map + "--png " + Quoted(Path() / "employment.png"), true);
  EXPECT_EQ(beside.code, 0) << beside.out;
  EXPECT_EQ(Program(map + "--png " + Quoted(Path() / "employment.png"), true).code, 0);
  std::filesystem::remove(Path() / "employment.png");
  EXPECT_EQ(platform::ReadTextLines(input), before);
  EXPECT_EQ(platform::ReadTextLines(text), textBefore);
  // The links are removed so the shared region is left as it was.
  std::filesystem::remove(link);
  std::filesystem::remove(symbolic);
}

// ACRES does not hold zone numbers. map-prep exits with 2 before any density is computed, shows
// the option's form and the field that fits, and keeps ZONE as the stored join field.
TEST_F(ForecastRegion, AWrongZoneFieldOnTheCommandLineIsNamedAndNotKept) {
  const ProgramRun run = Program("map-prep --project " + Region() + " --zone-field ACRES", true);
  EXPECT_EQ(run.code, 2) << run.out;
  EXPECT_NE(run.out.find("The field ACRES of Zone.shp does not hold"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--zone-field NAME"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  ZONE  (holds the zone numbers)"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("ComputeWeighted"), std::string::npos) << run.out;
  EXPECT_EQ(platform::ReadTextLines(Path() / "VORAN_SYS" / "shapefileJoinField.txt"), std::vector<std::string>{"ZONE"});
}

TEST_F(ForecastRegion, ResultsOlderThanTheirForecastAreNotMapped) {
  // A period forecast again after the result database was built: the review calls the run not completed.
  std::filesystem::path output;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Path())) {
    if (platform::EqualsNoCase(entry.path().filename().string(), "EMPAL10BL.out")) output = entry.path();
  }
  ASSERT_FALSE(output.empty());
  const auto written = std::filesystem::last_write_time(output);
  // With the forecast output an hour in the future it is newer than the results built from it. The
  // map then exits with 1, and map-prep leaves run BL out.
  std::filesystem::last_write_time(output, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  const ProgramRun map = Program(WithRegion(kMap, Region()) + "--png " + Quoted(Scratch() / "stale.png"), true);
  EXPECT_EQ(map.code, 1) << map.out;
  EXPECT_NE(map.out.find("Forecast it again"), std::string::npos) << map.out;
  const ProgramRun prep = Program("map-prep --project " + Region(), true);
  EXPECT_NE(prep.out.find("run list (0 runs, 1 left out)"), std::string::npos) << prep.out;
  EXPECT_NE(prep.out.find("run BL is left off the map. "), std::string::npos) << prep.out;
  // Restoring the original time makes run BL mappable again, so the region is as the suite set it
  // up.
  std::filesystem::last_write_time(output, written);
  EXPECT_EQ(Program("map-prep --project " + Region()).code, 0);
}

}  // namespace
}  // namespace forecast::mapping
