// Parses the command line of forecast by its definition.
#include "app/command_line.h"

#include "app/command_line_definition.h"

#include <CLI/CLI.hpp>

#include <map>

namespace forecast {

namespace {

// What CLI11 records for an option given without its value; no argument can hold it.
const std::string kNoValue = std::string(1, '\0') + "no value";

CommandLine Fail(std::string message, std::string command) {
  CommandLine line;
  line.action = CommandLine::Action::Error;
  line.error = std::move(message);
  line.command = std::move(command);
  return line;
}

struct Defined {
  const OptionDefinition* option;
  size_t taken = 0;  // values of repeated options are taken in order
};

void AddOption(CLI::App& app, const OptionDefinition& option, std::map<const CLI::Option*, Defined>& defined) {
  const std::string names = option.shortName.empty() ? option.name : option.shortName + "," + option.name;
  CLI::Option* added = nullptr;
  if (option.name.rfind("-", 0) != 0) {
    added = app.add_option(option.name);
  } else if (option.value.empty()) {
    added = app.add_flag(names);
  } else {
    // A missing value is reported by the option's own check, with its own message.
    added = app.add_option(names)->expected(0, 1)->default_str(kNoValue);
  }
  added->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  defined[added] = {&option};
}

// Gives every option of one app its values in the order they were typed; the
// first message wins.
std::string TakeOptions(const CLI::App& app, std::map<const CLI::Option*, Defined>& defined, CommandLine& line) {
  for (const CLI::Option* given : app.parse_order()) {
    Defined& entry = defined.at(given);
    const std::vector<std::string>& results = given->results();
    std::optional<std::string> value;
    if (entry.taken < results.size() && results[entry.taken] != kNoValue) value = results[entry.taken];
    ++entry.taken;
    const std::string message = entry.option->take(value, line);
    if (!message.empty()) return message;
  }
  return "";
}

CommandLine Parse(const std::vector<std::string>& arguments) {
  CLI::App app;
  std::map<const CLI::Option*, Defined> defined;
  std::map<const CLI::App*, const CommandDefinition*> commands;
  for (const CommandDefinition& command : CommandDefinitions()) {
    CLI::App* target = command.name.empty() ? &app : app.add_subcommand(command.name);
    target->set_help_flag();
    target->allow_extras();
    for (const OptionDefinition& option : command.options) AddOption(*target, option, defined);
    for (const OptionDefinition& option : GeneralOptions()) AddOption(*target, option, defined);
    commands[target] = &command;
  }
  app.require_subcommand(0, 1);

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  app.parse(reversed);

  const CLI::App* chosen = app.get_subcommands().empty() ? &app : app.get_subcommands().front();
  const CommandDefinition& command = *commands.at(chosen);
  CommandLine line;
  line.command = command.name;
  line.definition = &command;
  line.options = command.freshOptions();

  for (const OptionDefinition& general : GeneralOptions()) {
    for (const CLI::App* scope : {static_cast<const CLI::App*>(&app), chosen}) {
      if (scope->get_option(general.name)->count() > 0) {
        general.take(std::nullopt, line);
        return line;
      }
    }
  }
  const std::vector<std::string> unknown = app.remaining(true);
  if (!unknown.empty()) return Fail("Unknown option or argument: " + unknown.front(), command.name);

  // The program's own options go before no subcommand.
  if (chosen != &app && !app.parse_order().empty()) {
    return Fail("Unknown option or argument: " + app.parse_order().front()->get_name(), command.name);
  }
  if (const std::string message = TakeOptions(*chosen, defined, line); !message.empty()) {
    return Fail(message, command.name);
  }
  if (const std::string message = command.finish(line); !message.empty()) return Fail(message, command.name);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  try {
    return Parse(arguments);
  } catch (const std::exception& e) {
    return Fail(e.what(), "");
  }
}

}  // namespace forecast
