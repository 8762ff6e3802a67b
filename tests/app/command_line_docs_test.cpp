/*
 * Keeps the help text, the roff manual page and the bash completion in step with
 * CommandDefinitions. Helpers split text into lines, strip roff's dash escapes, and gather the
 * subcommand names each document shows, with "" standing for the wizard, which has no subcommand.
 * The tests compare those names with the definitions, and look up every option in each document.
 * They also compare the hand-written usage forms with the options, and scan the manual for lines
 * that roff would read as requests.
 */
#include "app/command_line_docs.h"

#include "app/command_line_definition.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>

namespace forecast {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Drops the backslash of each "\-", so "\-\-project" reads "--project". The search resumes at the
// kept '-', which cannot start another "\-".
std::string Unescaped(std::string roff) {
  for (size_t at = roff.find("\\-"); at != std::string::npos; at = roff.find("\\-", at)) roff.erase(at, 1);
  return roff;
}

std::set<std::string> DefinedSubcommands() {
  std::set<std::string> names;
  for (const CommandDefinition& command : CommandDefinitions()) names.insert(command.name);
  return names;
}

// "  forecast batch --project DIR" names batch; "  forecast --project DIR" the wizard.
std::set<std::string> SubcommandsOfHelp(const std::string& help) {
  std::set<std::string> names;
  for (const std::string& line : Lines(help)) {
    // Only lines that begin with two spaces and "forecast" count; substr(10) skips exactly those
    // ten characters. A first word starting with '-' means no subcommand, so it is recorded as "".
    if (line.rfind("  forecast", 0) != 0) continue;
    std::istringstream words(line.substr(10));
    std::string word;
    words >> word;
    names.insert(word.rfind("-", 0) == 0 ? "" : word);
  }
  return names;
}

std::set<std::string> SubcommandsOfManual(const std::string& manual) {
  std::set<std::string> names;
  for (const std::string& line : Lines(Unescaped(manual))) {
    // substr(12) skips ".B forecast" and the space after it, so ".B forecast batch" gives "batch".
    if (line.rfind(".B forecast", 0) == 0) names.insert(line == ".B forecast" ? "" : line.substr(12));
  }
  return names;
}

TEST(CommandLineDocs, HelpAndManualNameEverySubcommand) {
  EXPECT_EQ(SubcommandsOfHelp(HelpText()), DefinedSubcommands());
  EXPECT_EQ(SubcommandsOfManual(ManualPage("1.0")), DefinedSubcommands());
  EXPECT_EQ(SubcommandsOfHelp(HelpText("map")), std::set<std::string>{"map"});
}

TEST(CommandLineDocs, EveryOptionIsDocumentedAndCompleted) {
  const std::string help = HelpText();
  const std::string manual = Unescaped(ManualPage("1.0"));
  const std::string completion = BashCompletion();
  for (const CommandDefinition& command : CommandDefinitions()) {
    const std::string invocation = command.name.empty() ? "forecast (the wizard)" : "forecast " + command.name;
    // The options are searched from this heading onward, so a command's options must appear after
    // its own heading.
    const size_t helpSection = help.find("\n" + invocation + ":\n");
    ASSERT_NE(helpSection, std::string::npos) << invocation;
    for (const OptionDefinition& option : command.options) {
      EXPECT_NE(help.find("  " + option.name, helpSection), std::string::npos) << invocation << " " << option.name;
      EXPECT_NE(manual.find(option.name), std::string::npos) << option.name;
      if (option.name.rfind("--", 0) == 0) {
        EXPECT_NE(completion.find(option.name), std::string::npos) << option.name;
      }
    }
    if (!command.name.empty()) {
      EXPECT_NE(completion.find("    " + command.name + ")"), std::string::npos) << command.name;
    }
  }
  EXPECT_NE(manual.find(".SH EXIT STATUS"), std::string::npos);
  EXPECT_NE(manual.find("FORECAST_REGION_PROGRAMS"), std::string::npos);
  EXPECT_NE(manual.find(".SH EXAMPLES"), std::string::npos);
}

// The usage forms are written by hand: they may name only the command's own
// options, and must name each of them.
TEST(CommandLineDocs, UsageFormsNameExactlyTheCommandsOptions) {
  for (const CommandDefinition& command : CommandDefinitions()) {
    std::set<std::string> named;
    for (const std::string& form : command.usage) {
      std::istringstream words(form);
      for (std::string word; words >> word;) {
        while (!word.empty() && (word.front() == '[' || word.front() == '|')) word.erase(0, 1);
        while (!word.empty() && word.back() == ']') word.pop_back();
        if (word.rfind("--", 0) == 0) named.insert(word);
      }
    }
    std::set<std::string> defined;
    for (const OptionDefinition& option : command.options) {
      if (option.name.rfind("--", 0) == 0) defined.insert(option.name);
    }
    EXPECT_EQ(named, defined) << command.name;
  }
}

TEST(CommandLineDocs, ManualLinesNeverStartWithAControlCharacterByAccident) {
  for (const std::string& line : Lines(ManualPage("1.0"))) {
    if (line.empty()) continue;
    if (line[0] == '.') {
      // roff reads a line that starts with '.' or '\'' as a request. A '.' line must be an
      // upper-case macro of at least three characters, or one of the few lower-case requests
      // listed.
      EXPECT_TRUE((line.size() >= 3 && std::isupper(static_cast<unsigned char>(line[1])) != 0) || line == ".br" || line == ".nh" || line == ".hy" || line == ".ad" || line == ".ad l")
          << line;
    }
    EXPECT_NE(line[0], '\'') << line;
  }
}

}  // namespace
}  // namespace forecast
