#pragma once
// The command line of forecast, defined once: each subcommand is one entry
// holding its documentation, its options with their checks, the region it
// works on and its handler.

#include "app/command_line.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace forecast {

// What a handler runs with: the program's arguments, for the toolkit's
// application object, and the program's output and error streams.
struct Invocation {
  int& argc;
  char** argv;
  std::ostream& out;
  std::ostream& err;
};

// A value as typed: nullopt when the option was the last word or was followed
// by another option.
using OptionValue = std::optional<std::string>;

// One option of a subcommand, taking its value into the subcommand's own
// options. A name without leading dashes ("DIR") is a positional argument.
template <typename Options>
struct Option {
  std::string name;   // "--zones"
  std::string value;  // what the value stands for ("N"); empty for a switch
  std::string help;
  // Takes the value into the options. Returns the message for a bad value,
  // "" when it is good.
  std::function<std::string(const OptionValue& value, Options& options)> take;
  std::string shortName = {};  // "-h"; most options have none
};

// One subcommand written with its own options type. The one with the empty
// name is the program started without a subcommand: the wizard.
template <typename Options>
struct Subcommand {
  std::string name;
  std::vector<std::string> usage;  // the forms after "forecast NAME"; they name only options below
  std::string summary;             // what it does, one sentence without a full stop
  std::vector<Option<Options>> options;
  // The checks across options once all are taken: the message, "" when complete.
  std::function<std::string(Options& options)> finish;
  // The region folder the subcommand works on, if any; a region that still
  // holds Access databases is refused before the handler runs. Null for a
  // subcommand that works on none.
  std::function<std::optional<std::filesystem::path>(const Options& options)> region;
  // Does the work; the exit code.
  std::function<int(const Options& options, Invocation& invocation)> run;
};

// An option as the parser and the documentation read it, whatever the
// subcommand's options type.
struct OptionDefinition {
  std::string name;
  std::string value;
  std::string help;
  std::function<std::string(const OptionValue& value, CommandLine& line)> take;
  std::string shortName = {};
};

// A subcommand as the parser, the documentation and the dispatch read it.
struct CommandDefinition {
  std::string name;
  std::vector<std::string> usage;
  std::string summary;
  std::vector<OptionDefinition> options;
  std::function<std::any()> freshOptions;  // its options before any is taken
  std::function<std::string(CommandLine& line)> finish;
  std::function<std::optional<std::filesystem::path>(const CommandLine& line)> region;  // null: none
  std::function<int(const CommandLine& line, Invocation& invocation)> run;
};

// The entry of a subcommand with its own options type, as the parser reads it.
template <typename Options>
CommandDefinition Entry(Subcommand<Options> command) {
  CommandDefinition entry{std::move(command.name), std::move(command.usage), std::move(command.summary), {}, {}, {},
                          {}, {}};
  for (Option<Options>& option : command.options) {
    entry.options.push_back(
        {std::move(option.name), std::move(option.value), std::move(option.help),
         [take = std::move(option.take)](const OptionValue& value, CommandLine& line) {
           return take(value, std::any_cast<Options&>(line.options));
         },
         std::move(option.shortName)});
  }
  entry.freshOptions = [] { return std::any(Options{}); };
  entry.finish = [finish = std::move(command.finish)](CommandLine& line) -> std::string {
    return finish ? finish(std::any_cast<Options&>(line.options)) : "";
  };
  if (command.region) {
    entry.region = [region = std::move(command.region)](const CommandLine& line) {
      return region(line.OptionsOf<Options>());
    };
  }
  if (command.run) {
    entry.run = [run = std::move(command.run)](const CommandLine& line, Invocation& invocation) {
      return run(line.OptionsOf<Options>(), invocation);
    };
  }
  return entry;
}

// A titled list of the manual page and --help: exit status, environment, files.
struct DocumentedItem {
  std::string term;
  std::string text;
};
struct DocumentedSection {
  std::string title;
  std::vector<DocumentedItem> items;
};

// The command line of forecast, defined once: the parser, the dispatch,
// --help, the manual page and the bash completion are all made from it.
// Subcommands in the order --help lists them; to add one, add its entry to
// the list in the .cpp file.
const std::vector<CommandDefinition>& CommandDefinitions();

// --help and --version, taken by every subcommand.
const std::vector<OptionDefinition>& GeneralOptions();

// Exit status, environment and files.
const std::vector<DocumentedSection>& DocumentedSections();

// Command lines a planner types, each with what it does.
const std::vector<DocumentedItem>& CommandExamples();

}  // namespace forecast
