#include "results/review_selection.h"

#include "platform/failure.h"

#include "inputs/data_file_catalogue.h"
#include "inputs/period_inputs.h"
#include "inputs/region_files.h"
#include "inputs/region_settings.h"
#include "platform/text_file.h"
#include "results/result_files.h"
#include "results/review_report.h"

namespace forecast::results {

std::vector<std::string> RunListEntries(const ReviewSession& session) {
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
    const std::string from = p == 1 ? session.regionSettings.currentDataYear : std::to_string(session.ForecastYear(run, p - 1));
    std::string label = from + "-" + std::to_string(session.ForecastYear(run, p));
    session.periodLabels[static_cast<size_t>(p)] = label;
    labels.push_back(std::move(label));
  }
  return labels;
}

bool IsInvalidRunEntry(const std::string& entry) { return entry.empty() || entry == " " || entry == "***"; }

bool RunResultsAreCurrent(const ReviewSession& session, int run) {
  if (run < 1 || run > session.runTypeCount || run > kMaxRuns) return false;
  const std::string code = session.runTypeCodes[static_cast<size_t>(run)];
  std::error_code ec;  // a name the file system refuses (too long, say) is a run not completed
  const std::filesystem::path database = ResultDatabasePath(session.appFolder, code);
  const auto built = std::filesystem::last_write_time(database, ec);
  if (ec) return false;
  // A period forecast from inputs changed since, or forecast again after the database was
  // built, has results the database does not hold. Outputs no longer on disk say nothing.
  for (int p = 1; p <= session.PeriodCount(run); ++p) {
    if (inputs::PeriodInputsChanged(session, run, p)) return false;
    const int year = session.ForecastYear(run, p);
    for (const inputs::PerPeriodFile& output : {inputs::files::kPeriodEmpalOut, inputs::files::kPeriodDramOut}) {
      const auto written = std::filesystem::last_write_time(inputs::PerPeriodPath(session.appFolder, output, year, code), ec);
      if (!ec && written > built) return false;
    }
  }
  return true;
}

void ChooseReview(ReviewSession& session, int runPosition, int periodPosition) {
  session.currentPeriodIndex = periodPosition + 1;
  session.reviewRunIndex = runPosition;
  if (!RunResultsAreCurrent(session, runPosition)) throw Failure(kRunNotCompletedMessage);
}

bool MapItSwitchOn(const std::filesystem::path& appFolder) {
  const auto lines = platform::ReadTextLines(inputs::RegionFile(appFolder, inputs::kMapitSwitchFile));
  if (!lines || lines->empty()) return false;
  return inputs::SettingsValue(lines->front()) == "True";
}

}  // namespace forecast::results
