#pragma once

#include "session/impedance_state.h"
#include "platform/process_runner.h"

#include <chrono>
#include <functional>
#include <string>

namespace forecast::impedance {

// How long, after the converter has ended, its statistics file is waited
// for, and what is done meanwhile.
struct StatisticsWait {
  std::chrono::milliseconds limit{5000};
  std::chrono::milliseconds pollInterval{25};
  std::function<void()> serveEvents;       // keeps the window system served
  std::function<bool()> pageStillOpen;     // the wait ends when the page is gone
  std::function<std::chrono::steady_clock::time_point()> now;  // the steady clock when empty
};


inline constexpr const char* kUnreadableMessage =
    "Your impedance file cannot be read. Please exit and review the Forecast Year Impedance file with your "
    "Transportation Staff.";
inline constexpr const char* kDiscrepancyMessage =
    "There are discrepancies between the impedance data you entered and the data gathered from IMPD.txt.";
inline constexpr const char* kConverterFailedMessage = "end3";
inline constexpr const char* kStatisticsFailedMessage = "end4";
inline constexpr const char* kConverterFailedTitle = "voran";

// Runs the converter on DATA\IMPD.TXT, waits a bounded time for its
// statistics, reads them into the session and compares them with the values
// entered for the current file. A file of another zone count is refused
// before the converter runs. Outputs of an earlier conversion are removed
// first, so that a converter that writes nothing is never taken for one that
// succeeded. True when the values differ from those entered (the planner is
// shown kDiscrepancyMessage); a Failure with the message and title when the
// file cannot be converted or checked.
bool ConvertAndCheck(ImpedanceSession& session, platform::ProcessRunner& processes, const StatisticsWait& wait);

}  // namespace forecast::impedance
