#pragma once
// The runs of the runtype table, as the session holds them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace forecast {

inline constexpr int kMaxRuns = 100;
inline constexpr int kMaxPeriods = 10;
inline constexpr int kMaxCategories = 8;

// The runs of table runtype as the session holds them, with the forecast year
// of every period. Arrays are 1-based as the suite counts: slot 0 is unused.
struct RunTable {
  int runTypeCount = 0;
  std::array<std::string, kMaxRuns + 1> runTypeCodes;
  std::array<std::string, kMaxRuns + 1> runTypeDescriptions;
  std::array<std::int16_t, kMaxRuns + 1> runTypePeriodCounts{};
  std::array<bool, kMaxRuns + 1> runTypeIsCurrent{};
  int currentRunIndex = 0;
  std::array<std::array<std::int16_t, kMaxPeriods + 1>, kMaxRuns + 1> forecastYears{};
  int currentPeriodIndex = 0;

  // The current run's code, or "" when no run is current.
  std::string CurrentRunCode() const {
    return currentRunIndex >= 1 && currentRunIndex <= kMaxRuns ? runTypeCodes[static_cast<size_t>(currentRunIndex)]
                                                               : std::string();
  }
  // The number of forecast periods of a run, at most the ten a session holds; 0 for no run.
  int PeriodCount(int run) const {
    if (run < 1 || run > kMaxRuns) return 0;
    return std::min<int>(runTypePeriodCounts[static_cast<size_t>(run)], kMaxPeriods);
  }
  // The index of the run with this code, 0 when the run table has none.
  int RunIndex(const std::string& runCode) const {
    for (int i = 1; i <= runTypeCount && i <= kMaxRuns; ++i) {
      if (runTypeCodes[static_cast<size_t>(i)] == runCode) return i;
    }
    return 0;
  }
  std::int16_t ForecastYear(int run, int period) const {
    if (run < 1 || run > kMaxRuns || period < 1 || period > kMaxPeriods) return 0;
    return forecastYears[static_cast<size_t>(run)][static_cast<size_t>(period)];
  }
};

}  // namespace forecast
