#pragma once

#include "inputs/forecast_inputs.h"
#include "policy/new_run/step_hook.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::policy {

inline constexpr const char* kBaselineKeptMessage =
    "The baseline forecast (BL) cannot be deleted: every policy run is compared with it.";

// The per-period files of a run in the model working, impedance and map
// folders, found by their names (prefix, two-digit period code, run code,
// extension), so that files of periods the run no longer has are found too.
std::vector<std::filesystem::path> RunPeriodFiles(const std::filesystem::path& appFolder, const std::string& code);

// Removes run `run`, never the baseline. First its files (the result database
// and the per-period files), then in one transaction its runtype row (the rows
// after it move up one ID; the baseline becomes current when the run was) and
// its projections table. A kill at any point leaves the run either in the
// table with some of its outputs gone, as before a forecast, or gone
// altogether; deleting it again finishes the work. The transaction is the
// database's open one when there is one (the caller then commits). "" or the
// reason; a database another program holds is refused before anything goes.
std::string DeleteRun(ForecastInputs& session, int run, const StepHook& afterStep = {});

}  // namespace forecast::policy
