#pragma once

// The result database of a finished forecast put in place whole, for the
// programs that read it meanwhile.

#include "inputs/forecast_inputs.h"
#include "platform/messages.h"

namespace forecast::results {

// Builds the current run's result database beside the old one, loads both
// forecasts into it and puts it in place with one rename, so that a program
// reading the results meanwhile sees the old database or the new one whole,
// never one half-loaded. The old file is held against other writers
// throughout: one that another program holds for writing is not replaced (its
// change would be lost) and a Failure says it is in use, naming the file. A
// failed build or load leaves the old database as it was and throws as
// BuildResultDatabase and the loaders do.
void RebuildResultDatabase(const ForecastInputs& session, platform::MessageSink& messages);

}  // namespace forecast::results
