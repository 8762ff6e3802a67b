#pragma once
// The words the impedance pages share: their heading and the name of the file being checked.

#include "session/session_state.h"

#include <QString>

namespace forecast::pages {

// The heading the impedance pages carry.
inline constexpr const char* kImpedanceHeading = "Forecast Year Travel Impedances";

// The name of the user's file being checked, as the pages show it: IMPD15.txt.
QString CurrentFileCaption(const SessionState& session);

}  // namespace forecast::pages
