// The program forecast: parses the command line and runs what it names.
#include "app/command_line.h"
#include "app/command_line_docs.h"
#include "app/subcommand_dispatch.h"
#include "platform/failure.h"
#include "platform/toolkit_notes.h"

#include <iostream>

namespace {

int Run(int argc, char** argv) {
  forecast::platform::KeepToolkitNotesQuiet();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const forecast::CommandLine line = forecast::ParseCommandLine(arguments);
  switch (line.action) {
    case forecast::CommandLine::Action::Help:
      std::cout << forecast::HelpText(line.command);
      return 0;
    case forecast::CommandLine::Action::Version:
      std::cout << "forecast " << FORECAST_VERSION << '\n';
      return 0;
    case forecast::CommandLine::Action::Error:
      std::cerr << "forecast: " << line.error << "\n\n" << forecast::HelpText(line.command);
      return 2;
    case forecast::CommandLine::Action::Command:
      break;
  }
  forecast::Invocation invocation{argc, argv, std::cout, std::cerr};
  return forecast::RunSubcommand(line, invocation);
}

}  // namespace

// Nothing may end the program by accident: whatever escapes is reported.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const forecast::Failure& failure) {
    // The subcommands' one boundary: the failure's own message, as a subcommand's error.
    std::cerr << "forecast: " << failure.what() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "forecast: an unexpected error ended the program: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "forecast: an unexpected error ended the program.\n";
  }
  return 1;
}
