#pragma once

#include "inputs/forecast_inputs.h"

#include <string>

namespace forecast::policy {

// Why run `run` cannot be forecast as it stands: its projections table is
// missing, holds fewer period rows than the run has periods, or gives years
// that are not the baseline's. The message says so and how to remove the run
// (`forecast delete-run`). "" when the run is whole.
std::string RunNotWholeProblem(const ForecastInputs& session, int run);

// The command that removes a run of the session's region.
std::string DeleteRunCommandText(const ForecastInputs& session, const std::string& code);

}  // namespace forecast::policy
