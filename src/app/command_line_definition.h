#pragma once

#include "app/command_line.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forecast {

// One option of a subcommand. A name without leading dashes ("DIR") is the
// subcommand's positional argument.
struct OptionDefinition {
  std::string name;   // "--zones"
  std::string value;  // what the value stands for ("N"); empty for a switch
  std::string help;
  // Takes the value into the line: nullopt when the option was the last word
  // or was followed by another option. Returns the message for a bad value,
  // "" when it is good.
  std::function<std::string(const std::optional<std::string>& value, CommandLine& line)> take;
  std::string shortName = {};  // "-h"; most options have none
};

// One subcommand. The one with the empty name is the program started
// without a subcommand: the wizard.
struct CommandDefinition {
  std::string name;
  CommandLine::Action action = CommandLine::Action::OpenWizard;
  std::vector<std::string> usage;  // the forms after "forecast NAME"; they name only options below
  std::string summary;             // what it does, one sentence without a full stop
  std::vector<OptionDefinition> options;
  // The checks across options once all are taken: the message, "" when complete.
  std::function<std::string(CommandLine& line)> finish;
};

// A titled list of the manual page and --help: exit status, environment, files.
struct DocumentedItem {
  std::string term;
  std::string text;
};
struct DocumentedSection {
  std::string title;
  std::vector<DocumentedItem> items;
};

// The command line of forecast, defined once: the parser, --help, the manual
// page and the bash completion are all made from it. Subcommands in the order
// --help lists them; to add one, add its entry to the list in the .cpp file.
const std::vector<CommandDefinition>& CommandDefinitions();

// --help and --version, taken by every subcommand.
const std::vector<OptionDefinition>& GeneralOptions();

// Exit status, environment and files.
const std::vector<DocumentedSection>& DocumentedSections();

// Command lines a planner types, each with what it does.
const std::vector<DocumentedItem>& CommandExamples();

}  // namespace forecast
