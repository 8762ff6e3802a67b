#pragma once

#include "session/app_services.h"

#include <functional>
#include <string>
#include <utility>

namespace forecast::runs {

// How the file check ended.
enum class FileCheckOutcome {
  Done,
  ReadError,      // a file that must be read is empty
  NotFound,       // a file could not be found or copied
  DiskFull,       // a copy failed for want of room on the disk
  SystemFailure,  // the attractiveness modification failed
  Stopped,        // the user ended the program while it ran
  RunNotWhole,    // the current run was not set up completely; nothing was done
};

// Stage 1: gathers the calibration, data and impedance files into the
// forecasting folders, with a copy per forecast period of the current run.
FileCheckOutcome GatherForecastFiles(const SessionState& session);

// The land of every zone in the calibrated base-year data file
// (CALIB\DATA\DRMDAT.BIN) must add up: total area = unusable + usable land.
// Nothing when it does (or the file is missing or unreadable, which the model
// programs report); otherwise a Failure titled "Troubleshoot" with the read
// error message and the cause, naming the zone.
void CheckBaseYearLand(const SessionState& session);

// How stage 2 ended; when a run of ATRMODT.EXE failed, also the program's own
// reason, ready to follow the message ("" or "\n\n" and the reason).
struct AttractivenessOutcome {
  // Not explicit: an outcome alone is one without a reason.
  AttractivenessOutcome(FileCheckOutcome ended, std::string reason = "")
      : outcome(ended), programReason(std::move(reason)) {}
  FileCheckOutcome outcome;
  std::string programReason;
};

// Stage 2: writes the ATRMOD card and runs ATRMODT.EXE for employment ("EMP")
// and then households ("RES"), and files the K-factor files per period.
// `serveWindow` lets the window work while the outputs are awaited, which
// happens for at most `outputWaitMs` after the program has ended.
AttractivenessOutcome RunAttractivenessModification(AppServices& app, const std::function<void()>& serveWindow,
                                                    int outputWaitMs = 3000);

// Told the warning when the models do not hold the region's base year.
using UnheldRegionNotice = std::function<void(const std::string& warning)>;

// After both stages: measures one period with the regional totals held at
// the base year's and, when a zone moves more than 5 percent, tells
// `unheld` (or, without one, shows the warning). Leaves the run's record of
// the warning for the review (inputs/region_fit_record.h).
void CheckRegionFit(AppServices& app, const UnheldRegionNotice& unheld);

// GO on the file check page: both stages, for a run that is whole, then the
// check of the fit; the message of a failure is shown.
FileCheckOutcome RunFileCheck(AppServices& app, const std::function<void()>& serveWindow, const UnheldRegionNotice& unheld = {});

inline constexpr const char* kReadErrorMessage = "Error! VORAN is unable to read your files for forecasting.";
inline constexpr const char* kNotFoundMessage = "Error! VORAN was unable to find your files.";
inline constexpr const char* kDiskFullCause = "The disk is full: free some space and press GO again.";
inline constexpr const char* kSystemFailureMessage = "SYSTEM FAILURE. Please exit the VORAN System.";

}  // namespace forecast::runs
