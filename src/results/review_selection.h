#pragma once

#include "session/review_state.h"
#include "platform/failure.h"
#include "platform/messages.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::results {

// The run list of the selection page: a single blank first, then one entry
// per run, "BL: Baseline forecast", so an entry's position is the run's index.
std::vector<std::string> RunListEntries(const ReviewSession& session);

// Sets the period captions of a run ("2000-2005", "2005-2010", ...) and
// returns them in order; empty when the run is out of range.
std::vector<std::string> SetPeriodLabels(ReviewSession& session, int run);

// True when an entry of the run list is no run at all.
bool IsInvalidRunEntry(const std::string& entry);

// True when run `run` has results built from forecasts of the inputs now in
// place (see JudgeRun). A database that fails this is kept (it is the user's)
// but is not shown as the run's results.
bool RunResultsAreCurrent(const ReviewSession& session, int run);

// The not-completed message (or, for a database that cannot be read now, the
// unreadable one) followed by why and the command that mends it.
Failure RunNotCurrentFailure(const ForecastInputs& session, int run);

// GO: remembers the chosen run and period (positions counted from 0 in the
// lists); RunNotCurrentFailure when the run's results are not current.
void ChooseReview(ReviewSession& session, int runPosition, int periodPosition);

// The MAP IT switch: the first line of VORAN_SYS\mapit.txt says "True" after its first colon.
bool MapItSwitchOn(const std::filesystem::path& appFolder);

inline constexpr const char* kInvalidRunMessage = "Your selection is not a valid option. Please select another forecast run.";

}  // namespace forecast::results
