#pragma once

#include "inputs/forecast_inputs.h"
#include "platform/failure.h"

#include <string>

namespace forecast::policy {

// Why run `run` cannot be forecast as it stands: its projections table is
// missing, holds fewer period rows than the run has periods, or gives years
// that are not the baseline's. The message says so and how to remove the run
// (`forecast delete-run`), thrown as a Failure; nothing when the run is whole.
void RequireWholeRun(const ForecastInputs& session, int run);

// The command that removes a run of the session's region.
std::string DeleteRunCommandText(const ForecastInputs& session, const std::string& code);

}  // namespace forecast::policy
