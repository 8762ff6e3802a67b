/*
 * Prepares the model folders for a forecast of the current run. GatherForecastFiles copies
 * calibration files, the base-year data files and the impedance files to their working names, plus
 * one copy per forecast period. RunAttractivenessModification then runs ATRMODT.EXE for EMP and
 * RES and files its K-factor outputs per period the same way. RunFileCheck drives it all: it
 * requires a whole run, clears stale temporary files, checks the base-year land and runs both
 * stages in order, stopping at the first outcome that is not Done. It then checks the region fit
 * and turns each failure into its Troubleshoot message. A failed copy is classed as DiskFull or
 * NotFound by comparing the source's size with the room at the target.
 */
#include "runs/file_check.h"

#include "inputs/data_file_catalogue.h"
#include "inputs/model_cards.h"
#include "inputs/region_fit_record.h"
#include "models/household_table.h"
#include "platform/number_text.h"
#include "platform/temporary_file.h"
#include "platform/text_file.h"
#include "policy/new_run/whole_run.h"
#include "runs/forecast_run.h"
#include "runs/region_fit.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace forecast::runs {

namespace files = inputs::files;
using inputs::FilePath;
using inputs::PerPeriodPath;

namespace {

// With an error code, a path that cannot be examined counts as absent instead of throwing.
bool Exists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

// A copy that failed: for want of room on the disk, or a file not found.
FileCheckOutcome CopyFailure(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::error_code ec;
  // When the source's size cannot be read, the failure counts as NotFound.
  const std::uintmax_t size = std::filesystem::file_size(source, ec);
  return !ec && platform::DiskTooFullFor(target, size) ? FileCheckOutcome::DiskFull : FileCheckOutcome::NotFound;
}

// Makes the copies side by side; the first that failed says why.
FileCheckOutcome CopyAll(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& copies) {
  // Every copy is attempted first; the result vector runs parallel to `copies`, and the first
  // failure in list order decides the outcome.
  const std::vector<bool> copied = platform::CopyFilesReplacing(copies, platform::Durability::WorkingFile);
  for (size_t i = 0; i < copies.size(); ++i) {
    if (!copied[i]) return CopyFailure(copies[i].first, copies[i].second);
  }
  return FileCheckOutcome::Done;
}

// Copies a file present on disk to its working name and to one copy per period.
FileCheckOutcome CopyToPeriods(const SessionState& session, const std::filesystem::path& source,
                               const inputs::ModelFile& working, const inputs::PerPeriodFile& perPeriod) {
  // A missing source is no error and copies nothing; a source that exists but is unusable is a
  // ReadError.
  if (!Exists(source)) return FileCheckOutcome::Done;
  if (!platform::IsUsableFile(source)) return FileCheckOutcome::ReadError;
  const std::filesystem::path& app = session.appFolder;
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies = {{source, FilePath(app, working)}};
  // A run of three periods gives four copies: the working name plus one per forecast year.
  for (int p = 1; p <= session.PeriodCount(session.currentRunIndex); ++p) {
    copies.emplace_back(source, PerPeriodPath(app, perPeriod, session.ForecastYear(session.currentRunIndex, p), session.CurrentRunCode()));
  }
  return CopyAll(copies);
}

FileCheckOutcome CopyCalibrationFiles(const SessionState& session, const inputs::PerCategoryFile& from,
                                      const inputs::PerCategoryFile& to, int count) {
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies;
  // Categories are numbered 1 to count and missing ones are skipped, so a count of 0 copies
  // nothing and gives Done.
  for (int k = 1; k <= count; ++k) {
    const auto source = inputs::PerCategoryPath(session.appFolder, from, k);
    if (!Exists(source)) continue;
    if (!platform::IsUsableFile(source)) return FileCheckOutcome::ReadError;
    copies.emplace_back(source, inputs::PerCategoryPath(session.appFolder, to, k));
  }
  return CopyAll(copies);
}

// The impedance file of each period: its own forecast-year file when there is
// one, else the last period's own file or the original base-year file.
FileCheckOutcome CopyPeriodImpedances(const SessionState& session) {
  const std::filesystem::path& app = session.appFolder;
  const std::string run = session.CurrentRunCode();
  const auto original = FilePath(app, files::kOriginalImpedance);
  std::filesystem::path last;  // the source of the last period that had its own file
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies;
  // Example: periods 2030, 2035 and 2040, with a usable own file for 2030 only, an unusable one
  // for 2035 and the original present. 2030 takes its own file, 2035 takes 2030's, and 2040 (no
  // file) takes 2030's too.
  for (int p = 1; p <= session.PeriodCount(session.currentRunIndex); ++p) {
    const int year = session.ForecastYear(session.currentRunIndex, p);
    const auto own = PerPeriodPath(app, files::kPeriodImpedance, year, run);
    std::filesystem::path source;
    if (platform::IsUsableFile(own)) {
      source = own;
      last = own;
    } else if (Exists(own)) {
      source = !last.empty() ? last : original;
    } else if (Exists(original)) {
      source = last.empty() ? original : last;
    } else {
      // Neither the period's file nor the original exists: the working base impedance is used even
      // when an earlier period had its own file.
      source = FilePath(app, files::kImpedance);
    }
    copies.emplace_back(source, PerPeriodPath(app, files::kPeriodWorkingImpedance, year, run));
  }
  return CopyAll(copies);
}

}  // namespace

FileCheckOutcome GatherForecastFiles(const SessionState& session) {
  const auto& settings = session.regionSettings;
  // Order: EMP calibration, RES calibration, DRM EMP, DRM DAT; the first outcome other than Done
  // ends the gathering.
  FileCheckOutcome outcome =
      CopyCalibrationFiles(session, files::kEmpCalibration, files::kAtrmodEmpCalibration, settings.empCategoryCount);
  if (outcome == FileCheckOutcome::Done) {
    outcome = CopyCalibrationFiles(session, files::kResCalibration, files::kAtrmodResCalibration, settings.hhCategoryCount);
  }
  if (outcome == FileCheckOutcome::Done) {
    outcome = CopyToPeriods(session, FilePath(session.appFolder, files::kCalibDrmEmp), files::kDrmEmp, files::kPeriodDrmEmp);
  }
  if (outcome == FileCheckOutcome::Done) {
    outcome = CopyToPeriods(session, FilePath(session.appFolder, files::kCalibDrmDat), files::kDrmDat, files::kPeriodDrmDat);
  }
  if (outcome != FileCheckOutcome::Done) return outcome;
  // With no forecast-year impedance files, the base impedance goes to every period unchanged.
  if (session.impedanceFileCount == 0) {
    return CopyToPeriods(session, FilePath(session.appFolder, files::kImpedance), files::kWorkingImpedance,
                         files::kPeriodWorkingImpedance);
  }
  return CopyPeriodImpedances(session);
}

AttractivenessOutcome RunAttractivenessModification(AppServices& app, const std::function<void()>& serveWindow,
                                                    int outputWaitMs) {
  const std::filesystem::path& folder = app.session.appFolder;
  // Not checked: the program reads them when it needs them.
  platform::CopyFileReplacing(inputs::PerCategoryPath(folder, files::kAtrmodEmpCalibration, 1),
                              FilePath(folder, files::kAtrmodEmpRes));
  platform::CopyFileReplacing(inputs::PerCategoryPath(folder, files::kAtrmodResCalibration, 1),
                              FilePath(folder, files::kAtrmodDrmRes));
  inputs::CardContext cards{app.session, app.messages, app.clock};
  struct Side {
    const char* name;
    inputs::ModelFile output;
    inputs::ModelFile working;
    inputs::PerPeriodFile perPeriod;
  };
  // Each side names ATRMOD's output for it, the working name and the per-period name it is filed
  // under.
  const Side sides[] = {{"EMP", files::kAtrmodEmpKFactors, files::kEmpKFactors, files::kPeriodEmpKFactors},
                        {"RES", files::kAtrmodResKFactors, files::kResKFactors, files::kPeriodResKFactors}};
  for (const Side& side : sides) {
    if (!platform::ShowingFailure(app.messages, [&] { inputs::WriteAtrmodCard(cards, side.name); })) {
      return FileCheckOutcome::SystemFailure;
    }
    const auto atrmodFolder = inputs::FolderPath(folder, inputs::ModelFolder::Atrmod);
    const auto output = FilePath(folder, side.output);
    const auto report = FilePath(folder, files::kAtrmodOut);
    // The outputs of an earlier run (or of the other side) must not pass for this run's.
    platform::RemoveFileIfExists(output);
    platform::RemoveFileIfExists(report);
    const platform::ProgramRun run = app.processes.RunAndWait(atrmodFolder, "ATRMODT.EXE", platform::WindowStyle::Hidden);
    // A stop is checked once the program has returned, before its outputs are judged.
    if (app.navigator.StopRequested()) return FileCheckOutcome::Stopped;
    // Carries the program's own reason, which RunFileCheck appends to the system-failure message.
    const AttractivenessOutcome failed{FileCheckOutcome::SystemFailure, WithProgramReason("", "ATRMODT.EXE", run)};
    if (!run.started) return failed;
    // A program that says it failed leaves nothing worth waiting for.
    if (run.exitCode != 0 && !(Exists(output) && Exists(report))) return failed;
    // The outputs are awaited for a short while only: the program has ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(outputWaitMs);
    while (!(Exists(output) && Exists(report))) {
      if (std::chrono::steady_clock::now() >= deadline) return failed;
      if (serveWindow) serveWindow();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Outputs that appeared but are unusable fail too.
    if (!platform::IsUsableFile(output) || !platform::IsUsableFile(report)) return failed;
    // EMP is filed before RES runs, so a RES failure leaves EMP's K-factors already filed.
    const FileCheckOutcome copied = CopyToPeriods(app.session, output, side.working, side.perPeriod);
    if (copied != FileCheckOutcome::Done) return copied;
  }
  return FileCheckOutcome::Done;
}

// Reads each zone's land account and throws on the first zone whose area does not add up.
void CheckBaseYearLand(const SessionState& session) {
  const std::filesystem::path file = FilePath(session.appFolder, files::kCalibDrmDat);
  if (!platform::IsUsableFile(file)) return;
  models::HouseholdTable table;
  try {
    table = models::ReadHouseholdTable(file.parent_path(), file.filename().string());
  } catch (const Failure&) {
    return;
  }
  for (const models::ZoneHouseholds& zone : table.zones) {
    const models::LandAccount& land = zone.land;
    const double parts = land.unusable + land.Usable();
    // The residential model's own tolerance.
    if (!(std::fabs(land.totalArea - parts) <= 0.01)) {
      throw Failure(std::string(kReadErrorMessage) + "\n\nIn " + file.string() + " the total area of zone " +
                        std::to_string(zone.number) + " (" + platform::FormatShortest(land.totalArea) +
                        " acres) is not its unusable land (" + platform::FormatShortest(land.unusable) +
                        ") plus its usable land (" + platform::FormatShortest(land.Usable()) +
                        "). Please correct the zone's land use and calibrate again.",
                    "Troubleshoot");
    }
  }
}

void CheckRegionFit(AppServices& app, const UnheldRegionNotice& unheld) {
  // The cards are built in memory only; what they would tell of the tables the card step says itself.
  platform::RecordingMessages quiet;
  const std::optional<models::HeldPeriodMoves> moves = MeasureRegionFit(app.session, quiet, app.clock);
  // When no measurement comes back, no record is written and nothing is shown.
  if (!moves) return;
  const std::string warning = UnheldRegionWarning(app.session, *moves);
  // Written even when the warning is empty, so the record always reflects this check.
  inputs::WriteRegionFitRecord(app.session.appFolder, app.session.CurrentRunCode(), warning);
  if (warning.empty()) return;
  // A notice from the caller takes the place of the message box.
  if (unheld) {
    unheld(warning);
  } else {
    app.messages.Show(warning, "VORAN");
  }
}

FileCheckOutcome RunFileCheck(AppServices& app, const std::function<void()>& serveWindow, const UnheldRegionNotice& unheld) {
  if (!platform::ShowingFailure(app.messages,
                                [&] { policy::RequireWholeRun(app.session, app.session.currentRunIndex); })) {
    return FileCheckOutcome::RunNotWhole;
  }
  // A run killed before left its hidden temporary files; a new run starts clean.
  platform::RemoveStaleTemporaryFiles(app.session.appFolder);
  // The Failure is shown here and the check ends at once, without the switch below showing a
  // second message.
  if (!platform::ShowingFailure(app.messages, [&] { CheckBaseYearLand(app.session); })) {
    return FileCheckOutcome::ReadError;
  }
  // Converts implicitly: a gathering outcome carries no program reason.
  AttractivenessOutcome ended = GatherForecastFiles(app.session);
  if (ended.outcome == FileCheckOutcome::Done) ended = RunAttractivenessModification(app, serveWindow);
  const FileCheckOutcome outcome = ended.outcome;
  // The fit is checked only after both stages succeeded.
  if (outcome == FileCheckOutcome::Done) CheckRegionFit(app, unheld);
  switch (outcome) {
    case FileCheckOutcome::Done:
    case FileCheckOutcome::Stopped:
    // No message here: a not-whole run's failure was shown above, and a stop needs none.
    case FileCheckOutcome::RunNotWhole: return outcome;
    case FileCheckOutcome::ReadError: app.messages.Show(kReadErrorMessage, "Troubleshoot"); break;
    case FileCheckOutcome::NotFound: app.messages.Show(kNotFoundMessage, "Troubleshoot"); break;
    case FileCheckOutcome::DiskFull:
      // The disk first: the suite's words alone would send the planner looking for files.
      app.messages.Show(std::string(kDiskFullCause) + "\n\n" + kNotFoundMessage, "Troubleshoot");
      break;
    case FileCheckOutcome::SystemFailure:
      // The reason is empty or begins with "\n\n", so it can follow the message directly.
      app.messages.Show(kSystemFailureMessage + ended.programReason, "Troubleshoot");
      break;
  }
  return outcome;
}

}  // namespace forecast::runs
