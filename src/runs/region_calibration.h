#pragma once

// forecast calibrate: fits the zone K-factors of EMPAL and DRAM to the
// region's base year and writes them as its calibration residual files.

#include "session/session_state.h"
#include "models/zone_fit.h"
#include "platform/clock.h"
#include "platform/messages.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace forecast::runs {

// The folder beside the residual files (VORAN_SYS\CALIB) that keeps the
// region's own residual files while fitted ones stand in their place.
inline constexpr const char* kRegionResidualsFolder = "REGION_RESIDUALS";

// What calibrate did, for the terminal.
struct CalibrationSummary {
  models::ZoneFit fit;
  models::HeldPeriodMoves before;  // with the residual files the region had
  models::HeldPeriodMoves after;   // with the fitted ones, as ATRMODT.EXE makes them
  std::vector<std::string> notes;  // ATRMOD switches that keep the factors out
  double seconds = 0;              // the fit and its two measures
};

// Fits and writes; the region's own residual files are kept first (once).
// Throws a Failure when the region cannot be read or the files cannot be written.
CalibrationSummary CalibrateRegion(SessionState& session, platform::MessageSink& messages, const platform::Clock& clock);

// Puts the region's own residual files back and drops the kept folder.
// Throws a Failure when there are none kept.
void RestoreRegionResiduals(const SessionState& session);

// The lines calibrate prints.
std::vector<std::string> CalibrationText(const SessionState& session, const CalibrationSummary& summary);

// forecast calibrate --project DIR [--restore]; the exit code.
int RunCalibrateCommand(const std::filesystem::path& appFolder, bool restore, std::ostream& out, platform::MessageSink& messages);

}  // namespace forecast::runs
