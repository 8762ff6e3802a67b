#pragma once
// Keeps the toolkit's notes about the desktop session off a planner's terminal.

namespace forecast::platform {

// Drops the toolkit's note that it made its own runtime folder (said whenever
// XDG_RUNTIME_DIR is unset, as on a server); every other note goes on as before.
void KeepToolkitNotesQuiet();

}  // namespace forecast::platform
