#pragma once
// A test hook between the steps of a change that must survive a kill.

// A test hook between the steps of a change that must survive a kill.

namespace forecast::platform {

// The environment setting that names the point at which a process kills itself.
inline constexpr const char* kKillPointVariable = "FORECAST_KILL_AT";

// Marks a point between two steps of a change. With FORECAST_KILL_AT=N in the
// environment, the N-th point this process reaches kills it at once with
// SIGKILL, as a power cut or a kill would stop it there; tests walk N upwards
// until a run ends by itself, so that every point is tried. Without the
// setting it does nothing.
void KillPoint();

}  // namespace forecast::platform
