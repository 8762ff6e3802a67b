#pragma once

#include "inputs/forecast_inputs.h"
#include "platform/failure.h"

#include <string>
#include <vector>

namespace forecast::policy {

// The forecast years of the baseline's periods, in order.
std::vector<int> BaselineYears(const ForecastInputs& session);

// A run's years, period by period, must be the baseline's years or the first
// of them: per-period files and result tables are named by the last two digits
// of a year, so any other year would land on another period's files. A
// Failure naming the first year that is not.
void CheckRunYears(const ForecastInputs& session, const std::vector<int>& years);

}  // namespace forecast::policy
