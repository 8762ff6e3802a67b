#pragma once
// The command line of forecast parsed: which subcommand, with its own options.

#include <any>
#include <string>
#include <vector>

namespace forecast {

struct CommandDefinition;

// What the command line asks for.
struct CommandLine {
  // A subcommand's work (the wizard's too), or what every subcommand takes.
  enum class Action { Command, Help, Version, Error };
  Action action = Action::Command;
  std::string command;                          // the subcommand given, "" for none
  const CommandDefinition* definition = nullptr;  // its entry; with Action::Command never null
  std::any options;                             // with Action::Command: the options of its own type
  std::string error;                            // with Action::Error

  // The subcommand's options; throws std::bad_any_cast when they are of another type.
  template <typename Options>
  const Options& OptionsOf() const {
    return std::any_cast<const Options&>(options);
  }
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace forecast
