#include "policy/new_run/run_commands.h"

#include "session/startup.h"
#include "inputs/card_text.h"
#include "platform/number_text.h"
#include "platform/region_lock.h"
#include "policy/new_run/new_run.h"
#include "policy/new_run/projections_csv.h"
#include "policy/new_run/run_archive.h"
#include "policy/new_run/run_changes.h"
#include "policy/new_run/run_deletion.h"
#include "policy/new_run/run_naming.h"
#include "policy/new_run/time_periods.h"
#include "policy/projections/run_projections.h"
#include "policy/run_years.h"
#include "results/run_standing.h"

namespace forecast::policy {

namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;

bool Start(const RunRequest& line, SessionState& session, platform::MessageSink& messages, StartupOptions options) {
  return platform::ShowingFailure(messages,
                                  [&] { RunStartup(session, std::filesystem::absolute(line.appFolder), options); });
}

// A command that changes the region holds the region (no other writer), and
// its start-up's own writes wait for the command's: a refusal then writes
// nothing, a kill at any point leaves the database as it was before, and a
// program reading the database meanwhile sees it as it was before.
constexpr StartupOptions kChanging{.holdWrites = true};

// The years of the first `periods` period rows of a projections file, after its two heading rows.
std::vector<int> PeriodYears(const ProjectionRows& rows, int periods) {
  std::vector<int> years;
  for (size_t r = 2; r < rows.size() && static_cast<int>(years.size()) < periods; ++r) {
    years.push_back(static_cast<int>(platform::ParseNumber(rows[r].at(0)).value_or(0)));
  }
  return years;
}

}  // namespace

std::vector<std::string> RunListLines(const SessionState& session) {
  std::vector<std::string> lines = {"CODE  PERIODS  CURRENT  RESULTS   DESCRIPTION"};
  for (int i = 1; i <= session.runTypeCount && i <= kMaxRuns; ++i) {
    const size_t slot = static_cast<size_t>(i);
    lines.push_back(inputs::PadRight(session.runTypeCodes[slot], 6) +
                    inputs::PadRight(std::to_string(session.runTypePeriodCounts[slot]), 9) +
                    inputs::PadRight(session.runTypeIsCurrent[slot] ? "yes" : "", 9) +
                    inputs::PadRight(results::StateWord(results::JudgeRun(session, i).state), 10) +
                    session.runTypeDescriptions[slot]);
  }
  // Then, for each run without current results, why, and the command that mends it.
  for (int i = 1; i <= session.runTypeCount && i <= kMaxRuns; ++i) {
    const results::RunStanding standing = results::JudgeRun(session, i);
    if (standing.state == results::RunState::Current) continue;
    lines.push_back(session.runTypeCodes[static_cast<size_t>(i)] + ": " +
                    results::StandingExplanation(session, i, standing));
  }
  return lines;
}

int ListRuns(const RunRequest& line, std::ostream& out, platform::MessageSink& messages) {
  SessionState session;
  // A listing only reads: the region may be read-only, and needs no refresh.
  if (!Start(line, session, messages, {.readOnly = true})) return kFailed;
  for (int run = 1; run <= session.runTypeCount; ++run) ReadRunForecastYears(session, run);
  for (const std::string& text : RunListLines(session)) out << text << '\n';
  out.flush();
  return kSucceeded;
}

int MakeNewRunFromCommandLine(const RunRequest& line, std::ostream& out, platform::MessageSink& messages,
                              const StepHook& afterStep) {
  const platform::RegionWriteLock region(std::filesystem::absolute(line.appFolder), "forecast new-run");
  SessionState session;
  if (!Start(line, session, messages, kChanging)) return kFailed;

  // Every value first, so that a refused one changes nothing.
  if (!platform::ShowingFailure(messages, [&] { CheckNewRunName(session, line.runCode, line.description); })) {
    return kRefused;
  }
  const int baselinePeriods = session.runTypePeriodCounts[1];
  int periods = baselinePeriods;
  if (line.periodsGiven || !line.periodsText.empty()) {
    try {
      periods = PeriodCountToUse(line.periodsText, baselinePeriods);
    } catch (const PeriodCountRefusal& refusal) {
      const bool noneGiven = refusal.WhyRefused() == PeriodCountRefusal::Reason::NoneTyped;
      messages.Show(noneGiven ? kNoPeriodsGivenMessage : refusal.what(), "VORAN");
      return kRefused;
    }
  }
  ProjectionRows rows;
  if (!line.projectionsFile.empty()) {
    try {
      rows = ReadProjectionsCsv(line.projectionsFile, periods, baselinePeriods);
    } catch (const ShortProjectionsFile& shortFile) {
      // A file of fewer periods is most likely meant for a shorter run.
      const bool suggest = !line.periodsGiven && line.periodsText.empty() && shortFile.PeriodsHeld() >= 1;
      messages.Show(std::string(shortFile.what()) +
                        (suggest ? " For a run of " + std::to_string(shortFile.PeriodsHeld()) + " periods give --periods " +
                                       std::to_string(shortFile.PeriodsHeld()) + "."
                                 : std::string()),
                    "VORAN");
      return kRefused;
    } catch (const Failure& failure) {
      messages.Show(failure.what(), failure.Title());
      return kRefused;
    }
    if (!platform::ShowingFailure(messages, [&] {
          CheckProjectionsCsvTotals(*session.inputDatabase, session.regionSettings.empCategoryCount, rows,
                                    line.projectionsFile);
        })) {
      return kRefused;
    }
    if (!platform::ShowingFailure(messages, [&] { CheckRunYears(session, PeriodYears(rows, periods)); })) {
      return kRefused;
    }
  }
  if (session.runTypeCount >= kMaxRuns) {
    messages.Show(kTooManyRunsMessage, "VORAN");
    return kRefused;
  }
  if (!platform::ShowingFailure(messages, [&] { CheckBaseModelFiles(session.appFolder); })) return kFailed;

  // The run row, its projections table, their rows and the period count are
  // one transaction with the start-up's writes: the run is made whole or not at all.
  platform::Database& db = *session.inputDatabase;
  const bool made = platform::ShowingFailure(messages, [&] {
    AddNewRun(session, line.runCode, line.description);
    session.newRunChosen = true;
    AfterStep(afterStep, "run row added");
    const std::string table = ProjectionsTableName(line.runCode);
    db.CopyTable("Projections", table);
    AfterStep(afterStep, "projections copied");
    if (!rows.empty()) {
      ReplaceProjectionRows(db, table, rows);
      AfterStep(afterStep, "projection rows replaced");
    }
    SetRunPeriodCount(session, periods);
    AfterStep(afterStep, "period count set");
    db.Commit();
  });
  if (!made) return kFailed;
  AfterStep(afterStep, "committed");
  // The working copies of the model data files; the file check makes them
  // again before every forecast, so a kill here leaves nothing half-made.
  if (!platform::ShowingFailure(messages, [&] { CopyBaseModelFiles(session.appFolder); })) return kFailed;
  out << "Run " << line.runCode << " (" << line.description << ") is the current run, with " << periods
      << " forecast periods; forecast it with: forecast batch --project " << line.appFolder.string() << " --run "
      << line.runCode << '\n';
  return kSucceeded;
}

int DeleteRunFromCommandLine(const RunRequest& line, std::ostream& out, platform::MessageSink& messages,
                             const StepHook& afterStep) {
  const platform::RegionWriteLock region(std::filesystem::absolute(line.appFolder), "forecast delete-run");
  SessionState session;
  if (!Start(line, session, messages, kChanging)) return kFailed;
  if (platform::EqualsNoCase(line.runCode, "BL")) {
    messages.Show(kBaselineKeptMessage, "VORAN");
    return kRefused;
  }
  int run = 0;
  for (int i = 1; i <= session.runTypeCount && i <= kMaxRuns && run == 0; ++i) {
    if (platform::EqualsNoCase(session.runTypeCodes[static_cast<size_t>(i)], line.runCode)) run = i;
  }
  if (run == 0) {
    messages.Show("There is no run " + line.runCode + " in the run table.", "VORAN");
    return kRefused;
  }
  const std::string code = session.runTypeCodes[static_cast<size_t>(run)];
  std::string error = DeleteRun(session, run, afterStep);
  if (error.empty()) {
    try {
      session.inputDatabase->Commit();
    } catch (const platform::DatabaseError& e) {
      error = e.what();
    }
  }
  if (!error.empty()) {
    messages.Show(error, "VORAN");
    return kFailed;
  }
  AfterStep(afterStep, "committed");
  out << "Run " << code << " and its files are deleted; the current run is " << session.CurrentRunCode() << ".\n";
  return kSucceeded;
}

void ArchiveCurrentRunOutputs(SessionState& session, const std::string& folderName) {
  const std::filesystem::path folder = CreateArchiveFolder(session.appFolder, folderName);
  session.rerunChosen = true;
  session.archiveFolderName = folder.filename().string();
  MoveRunOutputs(session, session.currentRunIndex, folder);
}

}  // namespace forecast::policy
