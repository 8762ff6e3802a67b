#pragma once

#include "session/impedance_state.h"

#include <string>

namespace forecast::impedance {

// How the look for the user's impedance file ended.
struct PickUpOutcome {
  enum class Kind {
    Found,         // the file is now DATA\IMPD.TXT: on to the conversion
    Troubleshoot,  // show the message, then the troubleshooting page
    NotFound,      // show the message and stay
  };
  Kind kind = Kind::Found;
  std::string message;  // title kTroubleshootTitle
};

inline constexpr const char* kTroubleshootTitle = "Troubleshoot";

// "Error! I'm Sorry, but ZANT II is unable to locate your2015 file."
std::string UnableToLocateMessage(int year);

// Backs up the base-year files on the first file of the chain, then copies
// the user's file of the current year to DATA\IMPD.TXT.
PickUpOutcome PickUpImpedanceFile(ImpedanceSession& session);

}  // namespace forecast::impedance
