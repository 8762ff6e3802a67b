#include "policy/new_run/run_commands.h"

#include "core/startup.h"
#include "inputs/card_text.h"
#include "policy/new_run/new_run.h"
#include "policy/new_run/projections_csv.h"
#include "policy/new_run/run_archive.h"
#include "policy/new_run/run_changes.h"
#include "policy/new_run/run_naming.h"
#include "policy/new_run/time_periods.h"
#include "policy/projections/run_projections.h"
#include "results/result_files.h"

namespace forecast::policy {

namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;

// A run's results are complete when its result database holds both tables of every period.
bool HasCompleteResults(const SessionState& session, int run) {
  const std::string& code = session.runTypeCodes[static_cast<size_t>(run)];
  const std::filesystem::path file = results::ResultDatabasePath(session.appFolder, code);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || session.PeriodCount(run) == 0) return false;
  try {
    auto db = platform::Database::Open(file, platform::Database::Mode::ReadOnly);
    for (int p = 1; p <= session.PeriodCount(run); ++p) {
      for (const char* kind : {"EMP", "HH"}) {
        if (!db->TableExists(results::ResultTableName(kind, session.ForecastYear(run, p), code))) return false;
      }
    }
  } catch (const platform::DatabaseError&) {
    return false;
  }
  return true;
}

bool Start(const CommandLine& line, SessionState& session, platform::MessageSink& messages) {
  const StartupResult started = RunStartup(session, std::filesystem::absolute(line.appFolder));
  if (!started.ok) messages.Show(started.error, "VORAN");
  return started.ok;
}

}  // namespace

std::vector<std::string> RunListLines(const SessionState& session) {
  std::vector<std::string> lines = {"CODE  PERIODS  CURRENT  RESULTS   DESCRIPTION"};
  for (int i = 1; i <= session.runTypeCount && i <= kMaxRuns; ++i) {
    const size_t slot = static_cast<size_t>(i);
    lines.push_back(inputs::PadRight(session.runTypeCodes[slot], 6) +
                    inputs::PadRight(std::to_string(session.runTypePeriodCounts[slot]), 9) +
                    inputs::PadRight(session.runTypeIsCurrent[slot] ? "yes" : "", 9) +
                    inputs::PadRight(HasCompleteResults(session, i) ? "complete" : "none", 10) +
                    session.runTypeDescriptions[slot]);
  }
  return lines;
}

int ListRuns(const CommandLine& line, std::ostream& out, platform::MessageSink& messages) {
  SessionState session;
  if (!Start(line, session, messages)) return kFailed;
  for (int run = 1; run <= session.runTypeCount; ++run) ReadRunForecastYears(session, run);
  for (const std::string& text : RunListLines(session)) out << text << '\n';
  out.flush();
  return kSucceeded;
}

int MakeNewRunFromCommandLine(const CommandLine& line, std::ostream& out, platform::MessageSink& messages) {
  SessionState session;
  if (!Start(line, session, messages)) return kFailed;

  // Every value first, so that a refused one changes nothing.
  const std::string refused = CheckNewRunName(session, line.runCode, line.description);
  if (!refused.empty()) {
    messages.Show(refused, "VORAN");
    return kRefused;
  }
  const int baselinePeriods = session.runTypePeriodCounts[1];
  int periods = baselinePeriods;
  if (!line.periodsText.empty()) {
    const std::string wrong = CheckPeriodCountToUse(line.periodsText, baselinePeriods);
    if (!wrong.empty()) {
      messages.Show(wrong == kNoPeriodsTypedMessage ? kNoPeriodsGivenMessage : wrong, "VORAN");
      return kRefused;
    }
    periods = std::stoi(line.periodsText);
  }
  ProjectionRows rows;
  if (!line.projectionsFile.empty()) {
    const std::string wrong = ReadProjectionsCsv(line.projectionsFile, periods, &rows);
    if (!wrong.empty()) {
      messages.Show(wrong, "VORAN");
      return kRefused;
    }
  }

  std::string error;
  if (!AddNewRun(session, line.runCode, line.description, &error)) {
    messages.Show(error, "VORAN");
    return error == kTooManyRunsMessage ? kRefused : kFailed;
  }
  session.newRunChosen = true;
  const std::string copied = CopyBaseModelFiles(session.appFolder);
  if (!copied.empty()) {
    messages.Show(copied, "VORAN");
    return kFailed;
  }
  const int run = session.currentRunIndex;
  error = EnsureRunProjectionsTable(session, run);
  if (error.empty() && !rows.empty()) {
    try {
      ReplaceProjectionRows(*session.inputDatabase, ProjectionsTableName(line.runCode), rows);
    } catch (const platform::DatabaseError& e) {
      error = e.what();
    }
  }
  if (error.empty()) SetRunPeriodCount(session, periods, &error);
  if (!error.empty()) {
    messages.Show(error, "VORAN");
    return kFailed;
  }
  out << "Run " << line.runCode << " (" << line.description << ") is the current run, with " << periods
      << " forecast periods; forecast it with: forecast batch --project " << line.appFolder.string() << " --run "
      << line.runCode << '\n';
  return kSucceeded;
}

std::string ArchiveCurrentRunOutputs(SessionState& session, const std::string& folderName) {
  const ArchiveFolder folder = CreateArchiveFolder(session.appFolder, folderName);
  if (folder.path.empty()) return folder.message;
  session.rerunChosen = true;
  session.archiveFolderName = folder.path.filename().string();
  return MoveRunOutputs(session, session.currentRunIndex, folder.path);
}

}  // namespace forecast::policy
