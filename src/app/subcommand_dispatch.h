#pragma once
// Runs the subcommand a parsed command line names.

#include "app/command_line_definition.h"

namespace forecast {

// For a line with Action::Command: refuses the region the subcommand works on
// while that holds Access databases (exit code 1), else runs its handler.
int RunSubcommand(const CommandLine& line, Invocation& invocation);

}  // namespace forecast
