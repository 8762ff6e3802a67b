#pragma once
// `forecast sweep`: its steps plan, run, collect and member, from the command line.

#include "core/command_line.h"

#include <ostream>

namespace forecast::sweeps {

// Runs the step the command line names. Exit codes: 0 success; 1 the work
// failed (a member, a write); 2 refused arguments or members file (nothing
// is written then). Needs a QCoreApplication for member, as batch does.
int RunSweepCommand(const SweepCommand& command, const std::filesystem::path& project, std::ostream& out,
                    std::ostream& err);

}  // namespace forecast::sweeps
