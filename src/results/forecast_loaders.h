#pragma once

#include "inputs/forecast_inputs.h"
#include "platform/failure.h"
#include "platform/messages.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace forecast::results {

// One zone line of a forecast file cut into its columns the lenient way the
// suite reads them: a zone or category column needs a comma after it, a later
// column reads the number at the start of what remains, and once no comma is
// left every further column reads the same remaining text. A column with
// nothing left stays unset. Nothing when a zone or category column has no
// comma after it.
std::optional<std::vector<std::optional<double>>> SplitForecastLine(const std::string& line, int columns);

// Loads every period's employment (household) forecast of the current run
// into its result database, one transaction per period, so that a failed
// period leaves its table empty. A Failure saying kLoadFailedMessage, then
// the cause, when a period cannot be loaded. With `file`, the forecasts go
// into that database instead of the run's own.
void LoadEmploymentForecast(const ForecastInputs& session, const std::filesystem::path& file = {});
void LoadHouseholdForecast(const ForecastInputs& session, const std::filesystem::path& file = {});

// The failure of a load or of the result database's making: the suite's
// message, then the cause; a full disk is said first, since the suite's words
// would send the planner to the land use values instead.
Failure FailedLoad(const std::exception& cause);

inline constexpr const char* kLoadFailedMessage =
    "One or more of your land use values is too large to complete the model forecast. Please make sure that the units "
    "of your land use values are in acres.";

}  // namespace forecast::results
