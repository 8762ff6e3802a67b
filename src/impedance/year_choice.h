#pragma once

#include "session/impedance_state.h"

#include <array>
#include <string>

namespace forecast::impedance {

// How the choice of impedance years ended.
struct YearChoiceOutcome {
  enum class Kind {
    Accepted,  // count and years stored: on to the list of files
    Message,   // show the message (title "VORAN") and stay
    OffGrid,   // a year off the five-year grid: show the explanation page
  };
  Kind kind = Kind::Accepted;
  std::string message;
};

inline constexpr const char* kCountMessage =
    "Please enter a valid number of additional impedance files. This must be 6 or fewer files.";
inline constexpr const char* kYearsMessage = "Please enter a valid year for each of the additional impedance files.";
inline constexpr int kMaxImpedanceFiles = 6;

// Checks the count and the year boxes and stores what is valid in the session
// for the current run. Years found valid before a failing one stay stored.
YearChoiceOutcome ChooseImpedanceYears(ImpedanceSession& session, const std::string& countText,
                                       const std::array<std::string, kMaxImpedanceFiles>& yearTexts);

// The year of impedance file f of the current run, 0 when there is none.
int ImpedanceYear(const ImpedanceSession& session, int file);
// The year of the file being checked.
int CurrentImpedanceYear(const ImpedanceSession& session);

}  // namespace forecast::impedance
