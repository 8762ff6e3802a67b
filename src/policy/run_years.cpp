/*
 * Finds the baseline run's forecast years and checks a run's years against them position by
 * position, throwing at the first year that differs, with the baseline's years listed in the
 * message.
 */
#include "policy/run_years.h"

namespace forecast::policy {

std::vector<int> BaselineYears(const ForecastInputs& session) {
  int baseline = 0;
  // The first run type coded "BL" (case ignored) is the baseline; with none, index 0 is used.
  for (int i = 1; i <= session.runTypeCount && i <= kMaxRuns && baseline == 0; ++i) {
    if (platform::EqualsNoCase(session.runTypeCodes[static_cast<size_t>(i)], "BL")) baseline = i;
  }
  std::vector<int> years;
  for (int p = 1; p <= session.PeriodCount(baseline); ++p) years.push_back(session.ForecastYear(baseline, p));
  return years;
}

void CheckRunYears(const ForecastInputs& session, const std::vector<int>& years) {
  const std::vector<int> baseline = BaselineYears(session);
  for (size_t p = 0; p < years.size(); ++p) {
    // A period past the baseline's last always fails: baseline {2020, 2025} and years {2020, 2025,
    // 2030} fail at period 3.
    if (p < baseline.size() && years[p] == baseline[p]) continue;
    std::string list;
    for (const int year : baseline) list += (list.empty() ? "" : ", ") + std::to_string(year);
    throw Failure("The year " + std::to_string(years[p]) + " of forecast period " + std::to_string(p + 1) +
                  " is not the baseline's year for that period. A forecast run's years are the baseline's years (" +
                  list + ") or the first of them.");
  }
}

}  // namespace forecast::policy
