/*
 * Backs the selection page for reviewing results: builds the run list and the period captions from
 * the session, records the chosen run and period, and refuses a run that JudgeRun does not call
 * current. The refusal is a Failure that carries the explanation and the command that mends it.
 * The MAP IT switch is read from the first line of a region settings file.
 */
#include "results/review_selection.h"

#include "platform/failure.h"

#include "inputs/data_file_catalogue.h"
#include "inputs/region_files.h"
#include "inputs/region_settings.h"
#include "platform/text_file.h"
#include "results/result_files.h"
#include "results/review_report.h"
#include "results/run_standing.h"

namespace forecast::results {

std::vector<std::string> RunListEntries(const ReviewSession& session) {
  // The blank first entry shifts every run down by one, so entry i is run i. Runs beyond kMaxRuns
  // are left out even when runTypeCount is larger.
  std::vector<std::string> entries = {" "};
  for (int i = 1; i <= session.runTypeCount && i <= kMaxRuns; ++i) {
    entries.push_back(session.runTypeCodes[static_cast<size_t>(i)] + ": " +
                      session.runTypeDescriptions[static_cast<size_t>(i)]);
  }
  return entries;
}

std::vector<std::string> SetPeriodLabels(ReviewSession& session, int run) {
  std::vector<std::string> labels;
  if (run < 1 || run > kMaxRuns) return labels;
  const int periods = session.PeriodCount(run);
  for (int p = 1; p <= periods; ++p) {
    // Period 1 starts at the region's current data year and each later period starts at the
    // previous forecast year, so forecast years 2005 and 2010 give "<data year>-2005" and
    // "2005-2010".
    const std::string from = p == 1 ? session.regionSettings.currentDataYear : std::to_string(session.ForecastYear(run, p - 1));
    std::string label = from + "-" + std::to_string(session.ForecastYear(run, p));
    // periodLabels is 1-based, matching the period numbers.
    session.periodLabels[static_cast<size_t>(p)] = label;
    labels.push_back(std::move(label));
  }
  return labels;
}

// "***" also counts as no run, as do the blank first entry and an empty string.
bool IsInvalidRunEntry(const std::string& entry) { return entry.empty() || entry == " " || entry == "***"; }

bool RunResultsAreCurrent(const ReviewSession& session, int run) { return JudgeRun(session, run).state == RunState::Current; }

Failure RunNotCurrentFailure(const ForecastInputs& session, int run) {
  const RunStanding standing = JudgeRun(session, run);
  const std::string explanation = StandingExplanation(session, run, standing);
  // The run may well be complete: what stands in the way is said, not that it was never finished.
  if (standing.state == RunState::Unreadable) return Failure(std::string(kResultsUnreadableMessage) + "\n\n" + explanation);
  // Every state other than Unreadable gets the not-completed message.
  return Failure(std::string(kRunNotCompletedMessage) + "\n\n" + explanation);
}

void ChooseReview(ReviewSession& session, int runPosition, int periodPosition) {
  // periodPosition counts from 0 while currentPeriodIndex is 1-based; runPosition needs no shift
  // because the blank first entry already lines it up. Both are stored before the check, so a call
  // that throws still leaves the choice in the session.
  session.currentPeriodIndex = periodPosition + 1;
  session.reviewRunIndex = runPosition;
  if (!RunResultsAreCurrent(session, runPosition)) throw RunNotCurrentFailure(session, runPosition);
}

bool MapItSwitchOn(const std::filesystem::path& appFolder) {
  const auto lines = platform::ReadTextLines(inputs::RegionFile(appFolder, inputs::kMapitSwitchFile));
  // A missing or empty file means the switch is off.
  if (!lines || lines->empty()) return false;
  return inputs::SettingsValue(lines->front()) == "True";
}

}  // namespace forecast::results
