/*
 * Carries out the choices made on the run-changes form. EnabledChangeBoxes and CheckChangeBoxes
 * decide which boxes may be checked and confirmed. ConfirmChanges then archives a rerun's outputs,
 * makes sure the run has its projections table, and acts on the highest-ranked checked box. It
 * returns which page or program comes next. The helpers write the calibration flag, restore the
 * base impedance text and delete calibration outputs before a handoff.
 */
#include "policy/new_run/run_changes.h"

#include "session/handoff_files.h"
#include "impedance/impedance_files.h"
#include "inputs/data_file_catalogue.h"
#include "platform/app_path.h"
#include "platform/database.h"
#include "platform/failure.h"
#include "platform/text_file.h"
#include "policy/new_run/run_archive.h"
#include "policy/new_run/time_periods.h"
#include "policy/projections/run_projections.h"

#include <algorithm>

namespace forecast::policy {

namespace {

constexpr const char* kDataprepWorkbook = "\\VORAN_SYS\\7702-1_DATAPREP_v.1.xls";
constexpr const char* kCalibFlagLine = "Calib Flag: Rerun";

bool WriteCalibrationFlag(const std::filesystem::path& appFolder) {
  return platform::WriteTextLines(inputs::FilePath(appFolder, inputs::files::kCalibrationFlag), {kCalibFlagLine});
}

void RestoreBaseImpedanceText(const std::filesystem::path& appFolder) {
  const std::filesystem::path original = impedance::BackupImpedanceText(appFolder);
  // Without a usable backup, the working impedance text is left as it is.
  if (platform::IsUsableFile(original)) platform::CopyFileReplacing(original, impedance::WorkingImpedanceText(appFolder));
}

void DeleteCalibrationOutputs(const SessionState& session) {
  const std::filesystem::path& folder = session.appFolder;
  // With 3 employment categories this removes ecalib1.out to ecalib3.out; the household loop does
  // the same for the dcalib files.
  for (int k = 1; k <= session.regionSettings.empCategoryCount; ++k) {
    platform::RemoveFileIfExists(platform::ResolveAppPath(folder, "\\VORAN_SYS\\calib\\ecalib" + std::to_string(k) + ".out"));
  }
  for (int k = 1; k <= session.regionSettings.hhCategoryCount; ++k) {
    platform::RemoveFileIfExists(platform::ResolveAppPath(folder, "\\VORAN_SYS\\calib\\dcalib" + std::to_string(k) + ".out"));
  }
  platform::RemoveFileIfExists(impedance::ConverterStatisticsFile(folder));
}

}  // namespace

ChangeBoxes EnabledChangeBoxes(const SessionState& session) {
  ChangeBoxes enabled;
  enabled.fill(true);
  // Only the exact code BL counts as the baseline here, and a run that is neither a rerun nor a
  // new run keeps every box.
  if (session.CurrentRunCode() == "BL") return enabled;
  if (session.rerunChosen || session.newRunChosen) {
    enabled[kBaseImpedanceBox] = false;
    enabled[kZonalDataBox] = false;
  }
  if (session.newRunChosen) enabled[kAlreadyChangedBox] = false;
  return enabled;
}

void CheckChangeBoxes(const ChangeBoxes& checked) {
  const auto count = std::count(checked.begin(), checked.end(), true);
  // No Change with any other box is tested first: No Change and Projections give a count of 2 and
  // are refused.
  if (checked[kNoChangeBox] && count > 1) throw Failure(kNoChangeAndOtherMessage);
  if (count == 0) throw Failure(kNoBoxMessage);
}

void EnsureRunProjectionsTable(SessionState& session, int run) {
  // The run is checked against runTypeCount, and the forecast years are read even when the table
  // already existed.
  if (!session.inputDatabase || run < 1 || run > session.runTypeCount) throw Failure("No forecast run is current.");
  const std::string table = ProjectionsTableName(session.runTypeCodes[static_cast<size_t>(run)]);
  if (!session.inputDatabase->TableExists(table)) {
    session.inputDatabase->CopyTable("Projections", table);
    ReopenInputDatabase(session);
  }
  ReadRunForecastYears(session, run);
}

ChangeNext ConfirmChanges(AppServices& app, const ChangeBoxes& checked) {
  SessionState& session = app.session;
  const std::filesystem::path& folder = session.appFolder;
  // No Change returns before anything is moved or made.
  if (checked[kNoChangeBox]) return ChangeNext::WhatNext;
  const int run = session.currentRunIndex;

  if (session.rerunChosen) {
    const std::filesystem::path archive = platform::ResolveChild(folder, session.archiveFolderName);
    std::error_code ec;
    // The archive folder must already exist under the name the session holds; otherwise the page
    // stays.
    if (session.archiveFolderName.empty() || !std::filesystem::is_directory(archive, ec)) {
      app.messages.Show(kNoArchiveNameMessage, "VORAN");
      return ChangeNext::Stay;
    }
    if (!platform::ShowingFailure(app.messages, [&] { MoveRunOutputs(session, run, archive); })) return ChangeNext::Stay;
  }
  try {
    // By this point a rerun's outputs have already been moved, so a failure here leaves them in
    // the archive.
    EnsureRunProjectionsTable(session, run);
  } catch (const Failure& e) {
    app.messages.Show("The projections table of this forecast run cannot be made: " + std::string(e.what()), "VORAN");
    return ChangeNext::Stay;
  }

  // Boxes are acted on by rank: already changed, then zonal data, then base impedance, then
  // projections with or without future impedance.
  if (checked[kAlreadyChangedBox]) {
    DeleteRunOutputs(session, run);
    return ChangeNext::PolicyInputs;
  }
  if (checked[kZonalDataBox]) {
    DeleteRunOutputs(session, run);
    WriteHandoffFile(folder, kNewRunHandoffFile, "p4_28");
    WriteCalibrationFlag(folder);
    // The handoff file and the calibration flag are written before the workbook is opened, and
    // they stay when it cannot be opened.
    if (!app.processes.OpenDocument(platform::ResolveAppPath(folder, kDataprepWorkbook))) {
      app.messages.Show(kDataprepMissingMessage, "VORAN");
      return ChangeNext::Stay;
    }
    return ChangeNext::ProgramEnds;
  }
  if (checked[kBaseImpedanceBox]) {
    app.messages.Show(kNewImpdMessage, "VORAN");
    WriteHandoffFile(folder, kNewRunHandoffFile, "p5_29");
    WriteCalibrationFlag(folder);
    DeleteCalibrationOutputs(session);
    if (!app.processes.StartSibling(folder, kInputProcessingProgram)) {
      app.messages.Show(kZantMissingMessage, "VORAN");
      return ChangeNext::Stay;
    }
    return ChangeNext::ProgramEnds;
  }
  if (checked[kProjectionsBox] && checked[kImpedanceBox]) {
    RestoreBaseImpedanceText(folder);
    return ChangeNext::TimePeriods;
  }
  // Projections alone go to p7_6 without Back; any other remaining choice restores the base
  // impedance text and goes to the impedance files page.
  if (checked[kProjectionsBox]) return ChangeNext::TimePeriodsNoBack;
  RestoreBaseImpedanceText(folder);
  return ChangeNext::ImpedanceFiles;
}

}  // namespace forecast::policy
