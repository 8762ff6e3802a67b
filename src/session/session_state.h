#pragma once

#include "session/impedance_state.h"
#include "inputs/forecast_inputs.h"
#include "session/run_choices.h"
#include "session/review_state.h"

#include <string>

namespace forecast {

// The one process-wide state of a session, filled at start-up and changed by
// the pages. Each part lives beside the logic that uses it; the pages reach
// every field by its own name.
struct SessionState : virtual ForecastInputs, ReviewSession, ImpedanceSession, RunChoices {
  // One per process and never copied or moved: a defaulted assignment would
  // assign the shared forecast inputs once through each part that holds them.
  SessionState() = default;
  SessionState(const SessionState&) = delete;
  SessionState& operator=(const SessionState&) = delete;

  std::string resumePageName;
  std::string exitBackPageName;
  std::string previousPageName;
};

}  // namespace forecast
