/*
 * Checks the user's count of additional impedance files and the year typed for each, and stores
 * the years in the session's impedanceYears table, indexed by file and then run, both counting
 * from 1. ChooseImpedanceYears first clears the current run's entries for every period, then fills
 * entries 1 to count, so ImpedanceYear reads 0 for any file not given a year. ImpedanceYear and
 * CurrentImpedanceYear read back through the same run check, and CurrentImpedanceYear uses the
 * session's current period as the file number.
 */
#include "impedance/year_choice.h"

#include "platform/number_text.h"

#include <cmath>

namespace forecast::impedance {

namespace {

bool ValidRun(const ImpedanceSession& session) {
  // Runs count from 1, so a run index of 0 or above kMaxRuns is refused everywhere in this file.
  return session.currentRunIndex >= 1 && session.currentRunIndex <= kMaxRuns;
}

// A year box holds a usable year when it is a four-digit number: the file
// names take the year's third and fourth digits.
std::optional<int> ReadYear(const std::string& text) {
  const auto number = platform::ParseNumber(text);
  // Fractions and numbers outside 1000 to 9999 are refused, so "2025.5" and "999" both give no
  // year.
  if (!number || *number != std::floor(*number) || *number < 1000 || *number > 9999) return std::nullopt;
  return static_cast<int>(*number);
}

}  // namespace

YearChoiceOutcome ChooseImpedanceYears(ImpedanceSession& session, const std::string& countText,
                                       const std::array<std::string, kMaxImpedanceFiles>& yearTexts) {
  const auto message = [](const char* text) { return YearChoiceOutcome{YearChoiceOutcome::Kind::Message, text}; };
  const auto count = platform::ParseNumber(countText);
  // A negative or fractional count stops here, before the session is touched; a count of 0 is
  // accepted and leaves the run with no years.
  if (!count || *count != std::floor(*count) || *count < 0) return message(kCountMessage);
  if (!ValidRun(session)) return message(kCountMessage);
  const size_t run = static_cast<size_t>(session.currentRunIndex);
  // The clearing comes before the upper limit check, so a count of 7 still leaves the current run
  // with no stored years.
  for (int f = 1; f <= kMaxPeriods; ++f) session.impedanceYears[static_cast<size_t>(f)][run] = 0;
  if (*count > kMaxImpedanceFiles) return message(kCountMessage);
  session.impedanceFileCount = static_cast<int>(*count);

  const int dataYear = static_cast<int>(platform::LeadingNumber(session.regionSettings.currentDataYear));
  for (int i = 1; i <= session.impedanceFileCount; ++i) {
    const auto year = ReadYear(yearTexts[static_cast<size_t>(i - 1)]);
    if (!year) return message(kYearsMessage);
    // The difference from the data year must be a multiple of 5. With data year 2020, 2035 passes
    // and 2032 (difference 12) gives OffGrid; 2015 (difference -5) also passes.
    if ((*year - dataYear) % 5 != 0) return {YearChoiceOutcome::Kind::OffGrid, {}};
    session.impedanceYears[static_cast<size_t>(i)][run] = static_cast<std::int16_t>(*year);
  }
  // A default outcome is Accepted with an empty message.
  return {};
}

int ImpedanceYear(const ImpedanceSession& session, int file) {
  // Files are bounded by kMaxPeriods, not by kMaxImpedanceFiles, so periods past the entered count
  // read back the cleared 0.
  if (!ValidRun(session) || file < 1 || file > kMaxPeriods) return 0;
  return session.impedanceYears[static_cast<size_t>(file)][static_cast<size_t>(session.currentRunIndex)];
}

int CurrentImpedanceYear(const ImpedanceSession& session) { return ImpedanceYear(session, session.currentPeriodIndex); }

}  // namespace forecast::impedance
