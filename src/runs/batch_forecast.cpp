/*
 * Runs a whole forecast from the command line by calling the same step functions the wizard's
 * pages call, in their order: start-up, archiving of old outputs, choice of run, constraint
 * selection, take-in of forecast-year impedances, the file check, the cards, the period forecasts
 * and the result database. Each failing step shows its message through CommandLineMessages, which
 * rewrites button instructions into commands, and the run ends with an exit code. Argument errors
 * are found before any outputs are moved. StepClock prints one timed line per finished step to
 * `out`, and the region's write lock is held for the whole call.
 */
#include "runs/batch_forecast.h"
#include "wizard/page_names.h"

#include <string_view>
#include <utility>

#include "session/startup.h"
#include "impedance/file_pickup.h"
#include "impedance/impedance_chain.h"
#include "impedance/impedance_conversion.h"
#include "impedance/year_choice.h"
#include "inputs/constraint_calendar.h"
#include "policy/current_run.h"
#include "policy/new_run/run_archive.h"
#include "policy/new_run/run_commands.h"
#include "policy/new_run/time_periods.h"
#include "results/result_database_rebuild.h"
#include "results/result_files.h"
#include "platform/pause_point.h"
#include "platform/region_lock.h"
#include "runs/file_check.h"
#include "runs/forecast_run.h"

#include <chrono>
#include <array>
#include <cstdio>
#include <sstream>

namespace forecast::runs {

namespace {

// Times each step from the end of the one before, and the whole run from construction, on the
// steady clock so that wall-clock changes cannot distort durations.
class StepClock {
 public:
  explicit StepClock(std::ostream& out) : out_(out), start_(Now()), step_(start_) {}
  // Prints the time since the previous Done (or construction) and restarts the step timer: steps
  // ending at 1.2 s and 3.5 s print 1.200 and 2.300.
  void Done(const std::string& what) {
    const auto now = Now();
    out_ << what << " (" << Seconds(now - step_) << " s)" << std::endl;
    step_ = now;
  }
  std::string Total() const { return Seconds(Now() - start_); }

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  static TimePoint Now() { return std::chrono::steady_clock::now(); }
  // Three decimals of seconds, so 2.3 s reads "2.300"; 32 chars hold any such figure.
  static std::string Seconds(std::chrono::steady_clock::duration d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::chrono::duration<double>(d).count());
    return text;
  }
  std::ostream& out_;
  TimePoint start_;
  TimePoint step_;
};

// Selects the constraint types as the constraint pages would, by year.
bool SelectConstraints(SessionState& session, const std::vector<ConstraintChoice>& choices, std::ostream& err) {
  const policy::ConstraintCalendar calendar = policy::CalendarOfCurrentRun(session);
  for (const ConstraintChoice& choice : choices) {
    const auto period = calendar.PeriodOfYear(choice.year);
    // A year counts only when the calendar maps it to a period whose own year is that year again
    // and which lies within the run's periods; anything else is refused, and the refusal lists the
    // run's forecast years.
    if (!period || calendar.YearOfPeriod(*period) != choice.year || *period > calendar.periodCount) {
      std::string years;
      // Builds the list as "2025, 2030, 2035": a separator goes before every year but the first.
      for (int p = 1; p <= calendar.periodCount; ++p) years += (p > 1 ? ", " : "") + std::to_string(calendar.YearOfPeriod(p));
      err << "forecast: " << choice.year << " is not a forecast year of run " << session.CurrentRunCode()
          << " (its years: " << years << ")." << std::endl;
      return false;
    }
    // Group index 1 is "Employee"; any other group text selects index 2.
    const size_t group = choice.group == "Employee" ? 1 : 2;
    // Only sets flags; flags already set in the session are never cleared here.
    session.constraintSelected[static_cast<size_t>(choice.type)][static_cast<size_t>(*period)][group] = true;
  }
  return true;
}

// Takes in the forecast-year impedance files as the impedance pages do:
// pick-up with the base-year backup, conversion, filing per period and run,
// and the base-year files restored at the end. The statistics the converter
// found are printed; there are no control values to compare them with.
bool TakeInImpedances(SessionState& session, const std::vector<int>& years, platform::ProcessRunner& processes,
                      platform::MessageSink& messages, StepClock& clock) {
  std::array<std::string, impedance::kMaxImpedanceFiles> yearTexts;
  // Fills at most kMaxImpedanceFiles texts; the count is passed as text, as the page's field would
  // give it.
  for (size_t i = 0; i < years.size() && i < yearTexts.size(); ++i) yearTexts[i] = std::to_string(years[i]);
  const impedance::YearChoiceOutcome chosen =
      impedance::ChooseImpedanceYears(session, std::to_string(years.size()), yearTexts);
  if (chosen.kind != impedance::YearChoiceOutcome::Kind::Accepted) {
    // An off-grid refusal gets wording of its own; any other refusal shows the chooser's message.
    messages.Show(chosen.kind == impedance::YearChoiceOutcome::Kind::OffGrid
                      ? "The impedance years must be forecast years of the run, five years apart."
                      : chosen.message,
                  "VORAN");
    return false;
  }
  impedance::StartImpedanceChain(session);
  // Each pass handles the chain's current year: pick up, convert, file, then advance, until the
  // chain reports Finished or RestoreFailed.
  for (;;) {
    const int year = impedance::CurrentImpedanceYear(session);
    const impedance::PickUpOutcome picked = impedance::PickUpImpedanceFile(session);
    if (picked.kind != impedance::PickUpOutcome::Kind::Found) {
      messages.Show(picked.message, impedance::kTroubleshootTitle);
      return false;
    }
    // On a conversion or filing failure the base-year impedance file is put back before returning.
    if (!platform::ShowingFailure(messages, [&] { impedance::ConvertAndCheck(session, processes, {}); })) {
      impedance::RestoreBaseYearImpedance(session.appFolder);
      return false;
    }
    if (!impedance::FileConvertedImpedance(session)) {
      messages.Show(impedance::kFilingFailedMessage, "VORAN");
      impedance::RestoreBaseYearImpedance(session.appFolder);
      return false;
    }
    const ImpedanceCheckValues& found = session.impdCheckValues;
    clock.Done("impedances " + std::to_string(year) + ": IMPD.exe found smallest " + found.smallest + ", largest " +
               found.largest + ", average " + found.average);
    const impedance::ChainStep step = impedance::AdvanceImpedanceChain(session);
    if (step == impedance::ChainStep::Finished) {
      // Records the page the wizard would come from after the impedance chain finishes.
      session.previousPageName = page_names::P7_26;
      return true;
    }
    if (step == impedance::ChainStep::RestoreFailed) {
      messages.Show(impedance::kRestoreFailedMessage, "VORAN");
      return false;
    }
  }
}

}  // namespace

// Replaces every occurrence of each page phrase, in table order, with its command, then passes the
// text on with its title unchanged.
void CommandLineMessages::Show(const std::string& text, const std::string& title) {
  static const std::pair<std::string_view, std::string_view> kWords[] = {
      {"press GO again", "run forecast batch again"},
      {"Please press OK to be returned to the screen to rerun your Forecast.", "Run forecast batch again to rerun it."},
      {"Once you click OK, Forecasting will rerun.", "Forecasting will rerun."},
      {"press Continue again", "run forecast batch with --impedance-years again"},
  };
  std::string said = text;
  for (const auto& [page, command] : kWords) {
    for (size_t at = said.find(page); at != std::string::npos; at = said.find(page, at)) {
      // The search resumes after the inserted command, so a command that contains the phrase
      // cannot loop: "press GO again" becomes "run forecast batch again" once.
      said.replace(at, page.size(), command);
      at += command.size();
    }
  }
  inner_.Show(said, title);
}

int RunBatchForecast(const BatchRequest& line, std::ostream& out, platform::MessageSink& pageMessages,
                     platform::ProcessRunner& processes) {
  // Taken before start-up and released on return, on every path.
  const platform::RegionWriteLock region(std::filesystem::absolute(line.appFolder), "forecast batch");
  CommandLineMessages messages(pageMessages);
  StepClock clock(out);
  SessionState session;
  if (!platform::ShowingFailure(messages, [&] { RunStartup(session, std::filesystem::absolute(line.appFolder)); })) {
    return kBatchFailed;
  }
  clock.Done("start-up: region " + session.regionSettings.regionName);

  // --archive given with an empty name still archives.
  const bool archive = line.archiveGiven || !line.archiveName.empty();
  if (archive) {
    try {
      policy::CheckArchiveName(session.appFolder, line.archiveName);
    } catch (const policy::ArchiveNameRefusal& refusal) {
      messages.Show(refusal.what(), "VORAN");
      return kBatchBadArguments;
    }
  }
  if (!line.runCode.empty()) {
    const int index = session.RunIndex(line.runCode);
    // Index 0 is the answer for a code the run table lacks.
    if (index == 0) {
      messages.Show("There is no run " + line.runCode + " in the run table.", "VORAN");
      return kBatchBadArguments;
    }
    if (!platform::ShowingFailure(messages, [&] { policy::MakeRunCurrent(session, index); })) return kBatchFailed;
  }
  // Without --run, the current run left by start-up is used.
  if (session.currentRunIndex == 0) {
    messages.Show("No run of the region is the current one; choose one with --run.", "VORAN");
    return kBatchBadArguments;
  }
  // A policy run's years are those of its own projections table, which may have been edited.
  policy::ReadRunForecastYears(session, session.currentRunIndex);
  // Refused arguments change nothing: the constraints are checked before any output is moved.
  std::ostringstream constraintErrors;
  // The message is gathered in a stream so that it reaches the sink as one message.
  if (!SelectConstraints(session, line.constraints, constraintErrors)) {
    messages.Show(constraintErrors.str(), "VORAN");
    return kBatchBadArguments;
  }
  if (archive) {
    if (!platform::ShowingFailure(messages, [&] { policy::ArchiveCurrentRunOutputs(session, line.archiveName); })) {
      return kBatchFailed;
    }
    clock.Done("old outputs of " + session.CurrentRunCode() + " moved to " + line.archiveName);
  }

  // Done before the file check, which gathers the per-period impedance files filed here.
  if (!line.impedanceYears.empty() && !TakeInImpedances(session, line.impedanceYears, processes, messages, clock)) {
    return kBatchFailed;
  }

  // No pages and no window to serve: the file check's wait for the ATRMODT outputs just sleeps
  // between polls.
  NoPages pages;
  platform::SystemClock today;
  AppServices app{session, messages, processes, today, pages};
  // The file check shows its own failure messages, so only the exit code is set here.
  if (RunFileCheck(app, {}) != FileCheckOutcome::Done) return kBatchFailed;
  clock.Done("file check: files gathered, ATRMODT.EXE run for EMP and RES");

  if (!platform::ShowingFailure(messages, [&] { WriteAllCards(app); })) return kBatchFailed;
  clock.Done("cards: EMPAL and DRAM cards of " + std::to_string(RunPeriodCount(session)) + " periods");

  if (!CopySettingsForModels(session)) {
    messages.Show("The settings cannot be copied into the forecasting folder.", "VORAN");
    return kBatchFailed;
  }
  platform::PausePoint("forecast periods");
  ForecastProgress progress;
  // Prints each finished period with its forecast year.
  progress.periodFinished = [&](int period) {
    clock.Done("period " + std::to_string(period) + " (" +
               std::to_string(session.ForecastYear(session.currentRunIndex, period)) +
               "): EMPALT.EXE, DRAMT.EXE, FCSTCNVT.EXE");
  };
  if (RunForecast(app, progress) != ForecastOutcome::Completed) return kBatchFailed;

  if (!platform::ShowingFailure(messages, [&] {
        results::RebuildResultDatabase(session, messages);
      })) {
    return kBatchFailed;
  }
  clock.Done("results: result database built and loaded");
  out << "Result database: " << results::ResultDatabasePath(session.appFolder, session.CurrentRunCode()).string() << '\n';
  out << "Total time: " << clock.Total() << " s" << std::endl;
  return kBatchSucceeded;
}

}  // namespace forecast::runs
