// The forecast years as the location constraints see them.
#include "inputs/constraint_calendar.h"

#include "inputs/forecast_inputs.h"
#include "platform/number_text.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace forecast::policy {

namespace {
// Takes the number the text starts with and drops its fraction toward zero, so "2010.7" counts as
// 2010.
int WholePart(const std::string& text) { return static_cast<int>(std::trunc(platform::LeadingNumber(text))); }
}  // namespace

// With data year 2000 and step 5, the year 2012 gives 12 / 5 = 2.4, which rounds to period 2. The
// year 2000 gives period 0, which is out of range, so the result is nothing.
std::optional<int> ConstraintCalendar::PeriodOfYear(int year) const {
  if (step == 0) return std::nullopt;
  // nearbyint rounds a half to the even neighbour, as the suite's rounding does.
  const int period = static_cast<int>(std::nearbyint(static_cast<double>(year - dataYear) / step));
  if (period < 1 || period > kMaxPeriods) return std::nullopt;
  return period;
}

// A current data year of 2010 with a lag year of 2005 gives a step of 5. The period count is
// clamped to the range 0 to 10.
ConstraintCalendar CalendarOf(const inputs::RegionSettings& settings) {
  ConstraintCalendar calendar;
  calendar.dataYear = WholePart(settings.currentDataYear);
  calendar.step = calendar.dataYear - WholePart(settings.lagDataYear);
  calendar.periodCount = std::clamp(WholePart(settings.forecastPeriodCount), 0, kMaxPeriods);
  return calendar;
}

ConstraintCalendar CalendarOfCurrentRun(const ForecastInputs& session) {
  ConstraintCalendar calendar = CalendarOf(session.regionSettings);
  // The run's own period count is applied only when the run index names a real run.
  if (session.currentRunIndex >= 1 && session.currentRunIndex <= kMaxRuns) {
    calendar.periodCount = std::min(calendar.periodCount, session.PeriodCount(session.currentRunIndex));
  }
  return calendar;
}

}  // namespace forecast::policy
