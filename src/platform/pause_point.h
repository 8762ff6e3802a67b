#pragma once
// A test hook that holds a writing program still at a chosen place.

// A place where a test may hold a writing program still, to start a second
// program exactly while the first holds the region.

#include <string_view>

namespace forecast::platform {

// The environment that arms a pause: the name of the step, and a file.
inline constexpr const char* kPauseStepVariable = "FORECAST_PAUSE_AT";
inline constexpr const char* kPauseFileVariable = "FORECAST_PAUSE_FILE";

// When FORECAST_PAUSE_AT names this step and FORECAST_PAUSE_FILE a file, the
// program writes its process id into that file and waits until the file is
// removed (at most ten minutes); otherwise it goes straight on. Tests wait for
// the file to appear, do what they test, and remove it to let the program go on.
void PausePoint(std::string_view step);

}  // namespace forecast::platform
