// Runs the subcommand a parsed command line names.
#include "app/subcommand_dispatch.h"

#include "inputs/access/access_import_command.h"

namespace forecast {

int RunSubcommand(const CommandLine& line, Invocation& invocation) {
  const CommandDefinition& command = *line.definition;
  if (command.region) {
    if (const std::optional<std::filesystem::path> region = command.region(line)) {
      if (inputs::RefuseAccessRegion(*region, invocation.err)) return 1;
    }
  }
  return command.run(line, invocation);
}

}  // namespace forecast
