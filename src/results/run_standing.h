#pragma once

// Whether a run's results stand for the inputs now in place: the one judge
// that the review, the map and every command ask.

#include "inputs/forecast_inputs.h"

#include <string>

namespace forecast::results {

enum class RunState {
  Current,        // every period forecast from the inputs now in place, and its results built
  OutOfDate,      // a period was forecast from other inputs than those now in place, or
                  // forecast again after the results were built
  NotForecast,    // a period was never forecast, or its results were never built
  Unreadable,     // the result database exists but cannot be read now
};

struct RunStanding {
  RunState state = RunState::NotForecast;
  // Empty when current; else why, as a sentence ("The projections of 2010 changed
  // after period 1 (2010) was forecast.").
  std::string reason;
};

// The standing of run `run` (a position in the run list).
RunStanding JudgeRun(const ForecastInputs& session, int run);

// The command that forecasts the run again and builds its results.
std::string MendingCommand(const ForecastInputs& session, int run);

// The reason followed by the way to mend it, for a run that is not current:
// "The projections of 2010 changed after ... Forecast it again: forecast batch
// --project DIR --run BL". Empty when the run is current.
std::string StandingExplanation(const ForecastInputs& session, int run, const RunStanding& standing);

// The one word `forecast runs` shows: "complete", "outdated", "none" or "unreadable".
const char* StateWord(RunState state);

}  // namespace forecast::results
