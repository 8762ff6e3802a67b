// forecast calibrate on a region whose base year the models do not hold: the
// demo written as generated. The fit holds it; the region's own residual
// files are kept and put back whole.
#include "session/startup.h"
#include "inputs/data_file_catalogue.h"
#include "models/attractiveness_modification.h"
#include "platform/text_file.h"
#include "runs/held_period.h"
#include "runs/region_calibration.h"
#include "runs/region_fit.h"
#include "support/fakes.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace forecast::runs {
namespace {

namespace files = inputs::files;

// A demo region written as generated, not settled, so its residual files do not hold the base
// year, with 40 zones on top of the small options.
inputs::DemoRegionOptions Unsettled() {
  inputs::DemoRegionOptions options = testing::DemoRegionFolder::SmallOptions();
  options.zones = 40;
  options.settled = false;
  return options;
}

// Reads every employment and household residual file, categories 1 through each count, into a map
// keyed by file name. An unreadable or missing file maps to an empty string, so two snapshots
// still compare.
std::map<std::string, std::string> ResidualBytes(const SessionState& session) {
  std::map<std::string, std::string> bytes;
  for (int k = 1; k <= session.regionSettings.empCategoryCount; ++k) {
    const auto file = inputs::PerCategoryPath(session.appFolder, files::kEmpCalibration, k);
    bytes[file.filename().string()] = platform::ReadFileBytes(file).value_or("");
  }
  for (int k = 1; k <= session.regionSettings.hhCategoryCount; ++k) {
    const auto file = inputs::PerCategoryPath(session.appFolder, files::kResCalibration, k);
    bytes[file.filename().string()] = platform::ReadFileBytes(file).value_or("");
  }
  return bytes;
}

TEST(RegionCalibrationTest, FitsAnUnheldRegionKeepsItsOwnFilesAndPutsThemBack) {
  testing::DemoRegionFolder region(Unsettled());
  testing::FakeApp app;
  RunStartup(app.session, region.Path());
  const auto own = ResidualBytes(app.session);

  const CalibrationSummary summary = CalibrateRegion(app.session, app.messages, app.clock);
  // The fit must bring the largest move from above kUnheldMove to below kHeldMove, so the warning
  // appears before the fit and is empty after it.
  EXPECT_GT(summary.before.Largest(), kUnheldMove);
  EXPECT_LT(summary.after.Largest(), models::kHeldMove);
  EXPECT_FALSE(UnheldRegionWarning(app.session, summary.before).empty());
  EXPECT_EQ(UnheldRegionWarning(app.session, summary.after), "");
  const std::vector<std::string> text = CalibrationText(app.session, summary);
  EXPECT_NE(text.front().find("iterations, largest remaining move"), std::string::npos) << text.front();

  // The kept copies sit under the calibration folder. "<missing>" makes an absent copy fail with
  // its file name rather than match an empty original.
  const auto kept = inputs::FolderPath(region.Path(), inputs::ModelFolder::Calib) / kRegionResidualsFolder;
  for (const auto& [name, bytes] : own) {
    EXPECT_EQ(platform::ReadFileBytes(kept / name).value_or("<missing>"), bytes) << name;
  }
  EXPECT_NE(ResidualBytes(app.session), own);

  // A second fit keeps the region's own files, not the first fit's.
  CalibrateRegion(app.session, app.messages, app.clock);
  // Had the second fit kept the live files, these copies would hold the first fit's output and
  // differ from own.
  for (const auto& [name, bytes] : own) EXPECT_EQ(platform::ReadFileBytes(kept / name).value_or("<missing>"), bytes) << name;

  RestoreRegionResiduals(app.session);
  EXPECT_EQ(ResidualBytes(app.session), own);
  // Restoring also removes the kept folder, so a second restore has nothing to put back and throws
  // Failure.
  EXPECT_FALSE(std::filesystem::exists(kept));
  EXPECT_THROW(RestoreRegionResiduals(app.session), Failure);
}

// The warning names the worst zones, largest first, and the command that fits the region.
TEST(RegionCalibrationTest, TheWarningNamesTheWorstZonesAndCalibrate) {
  testing::FakeApp app;
  app.session.regionSettings.empCategoryNames[1] = "RETAIL";
  models::HeldPeriodMoves moves;
  // Each move reads jobs or households, zero-based category, zone, before, after and relative
  // change. Jobs category 0 takes its name from empCategoryNames[1], and 1578/16008-1 is -0.901,
  // shown as -90.1%. The third move, 2%, is under 5% and left out.
  moves.moves = {{true, 0, 12, 16008, 1578, 1578.0 / 16008 - 1}, {false, 1, 7, 100, 110, 0.1}, {true, 0, 3, 50, 51, 0.02}};
  const std::string warning = UnheldRegionWarning(app.session, moves);
  EXPECT_NE(warning.find("moves 2 zone categories by more than 5%"), std::string::npos) << warning;
  EXPECT_NE(warning.find("zone 12, jobs of RETAIL: 16008 to 1578 (-90.1%)"), std::string::npos) << warning;
  EXPECT_NE(warning.find("zone 7, households of category 2: 100 to 110 (+10.0%)"), std::string::npos) << warning;
  EXPECT_EQ(warning.find("zone 3,"), std::string::npos) << warning;
  EXPECT_NE(warning.find("forecast calibrate --project"), std::string::npos) << warning;
  // Only the 2% move remains, so no zone passes 5% and the warning is empty.
  moves.moves.erase(moves.moves.begin(), moves.moves.begin() + 2);
  EXPECT_EQ(UnheldRegionWarning(app.session, moves), "");
}

}  // namespace
}  // namespace forecast::runs
