#pragma once

#include "inputs/forecast_inputs.h"
#include "platform/failure.h"

#include <string>

namespace forecast::policy {

inline constexpr const char* kTooManyRunsMessage =
    "VORAN keeps at most 100 forecast runs, and all of them are in use. Please rerun one of your forecast runs "
    "instead.";
inline constexpr const char* kRestartMessage = "Error! Please exit VORAN and restart QEST.";

// Appends a run to table runtype with the baseline's number of periods, marks
// it as the only current run and makes it the session's current run, all in
// one transaction. The name and description must have passed CheckNewRunName.
// Nothing is changed when the table is full (a Failure saying
// kTooManyRunsMessage) or cannot be written (a DatabaseError).
void AddNewRun(ForecastInputs& session, const std::string& name, const std::string& description);

// Puts the calibrated model data files and the attractiveness factors in the
// model working folder for a new run, each where its source exists. A Failure
// with the message to show when it cannot (a source of zero length means the
// calibration was interrupted).
void CopyBaseModelFiles(const std::filesystem::path& appFolder);

// The test of CopyBaseModelFiles alone, so that a command can refuse before it
// changes anything: a Failure saying kRestartMessage when a file is unusable.
void CheckBaseModelFiles(const std::filesystem::path& appFolder);

}  // namespace forecast::policy
