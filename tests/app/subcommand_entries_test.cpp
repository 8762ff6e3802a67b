// Each subcommand is one entry: its usage, options, region and handler agree.
#include "app/command_line_definition.h"
#include "app/subcommand_dispatch.h"

#include "support/access_header.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace forecast {
namespace {

TEST(SubcommandEntries, EveryEntryHasItsOptionsChecksAndHandler) {
  std::set<std::string> names;
  for (const CommandDefinition& command : CommandDefinitions()) {
    EXPECT_TRUE(names.insert(command.name).second) << "twice: " << command.name;
    EXPECT_TRUE(command.freshOptions) << command.name;
    EXPECT_TRUE(command.finish) << command.name;
    EXPECT_TRUE(command.run) << command.name;
    EXPECT_FALSE(command.usage.empty()) << command.name;
    for (const OptionDefinition& option : command.options) EXPECT_TRUE(option.take) << command.name << " " << option.name;
  }
  EXPECT_TRUE(names.contains("")) << "the wizard";
}

// A value for each placeholder of the usage forms.
const std::map<std::string, std::string> kSamples = {
    {"DIR", "region"},     {"CODE", "LOW"},   {"N", "2"},           {"FILE", "f.out"}, {"FILE.csv", "p.csv"},
    {"YEAR", "2030"},      {"NAME", "Usable"}, {"TEXT", "a run"},   {"M", "3"},        {"LIST", "2010"},
    {"SWEEP", "sweep"},    {"OUT", "o.db"},   {"RUN:YEAR", "BL:2020"}, {"E", "5"},     {"H", "5"}};

// The words of a usage form without its optional parts, taking the first of alternatives.
std::vector<std::string> RequiredWords(const std::string& form) {
  std::vector<std::string> words;
  std::istringstream in(form);
  int depth = 0;
  bool skipAlternative = false;
  for (std::string word; in >> word;) {
    const int opened = static_cast<int>(std::count(word.begin(), word.end(), '['));
    const int closed = static_cast<int>(std::count(word.begin(), word.end(), ']'));
    const bool optional = depth > 0 || opened > 0;
    depth += opened - closed;
    if (optional) continue;
    if (word == "|") {
      skipAlternative = true;
      continue;
    }
    if (skipAlternative) {
      // The alternative's value goes with it.
      if (word.rfind("--", 0) != 0) skipAlternative = false;
      continue;
    }
    const auto sample = kSamples.find(word);
    words.push_back(sample == kSamples.end() ? word : sample->second);
  }
  return words;
}

// The usage forms --help and the manual page print are written by hand beside
// the options: each, with sample values, is a line the same entry accepts,
// and its region is the folder the line names.
TEST(SubcommandEntries, EveryUsageFormIsALineItsEntryAccepts) {
  for (const CommandDefinition& command : CommandDefinitions()) {
    for (const std::string& form : command.usage) {
      std::vector<std::string> arguments = RequiredWords(form);
      if (!command.name.empty()) arguments.insert(arguments.begin(), command.name);
      const CommandLine line = ParseCommandLine(arguments);
      ASSERT_EQ(line.action, CommandLine::Action::Command)
          << ::testing::PrintToString(arguments) << ": " << line.error;
      EXPECT_EQ(line.definition, &command) << ::testing::PrintToString(arguments);
      if (command.region && std::find(arguments.begin(), arguments.end(), "--project") != arguments.end()) {
        EXPECT_EQ(command.region(line), std::filesystem::path("region")) << ::testing::PrintToString(arguments);
      }
    }
  }
}

// What a made-up subcommand takes.
struct Probe {
  std::filesystem::path appFolder;
};

// A subcommand added as one entry is parsed, documented and refused on an
// Access region like the others, with nothing written anywhere else.
TEST(SubcommandEntries, ANewEntryIsRunAndRefusesAnAccessRegion) {
  int runs = 0;
  const CommandDefinition probe = Entry(Subcommand<Probe>{
      "probe",
      {"--project DIR"},
      "look at a region",
      {{"--project", "DIR", "the region",
        [](const OptionValue& value, Probe& options) -> std::string {
          options.appFolder = value.value_or("");
          return "";
        }}},
      nullptr,
      [](const Probe& options) -> std::optional<std::filesystem::path> { return options.appFolder; },
      [&runs](const Probe&, Invocation& invocation) {
        ++runs;
        invocation.out << "probed\n";
        return 0;
      }});
  testing::TempDir plain;
  testing::TempDir access;
  std::filesystem::create_directories(access.Path() / "VORAN_SYS");
  testing::WriteAccessHeader(access.Path() / "VORAN_SYS" / "BL_FORCST_IN.mdb");

  for (const auto& [folder, exitCode, ran] : {std::tuple{plain.Path(), 0, 1}, std::tuple{access.Path(), 1, 0}}) {
    runs = 0;
    CommandLine line;
    line.command = probe.name;
    line.definition = &probe;
    line.options = probe.freshOptions();
    ASSERT_EQ(probe.options.front().take(folder.string(), line), "");
    ASSERT_EQ(probe.finish(line), "");
    int argc = 1;
    char name[] = "forecast";
    char* argv[] = {name, nullptr};
    std::ostringstream out;
    std::ostringstream err;
    Invocation invocation{argc, argv, out, err};
    EXPECT_EQ(RunSubcommand(line, invocation), exitCode) << folder;
    EXPECT_EQ(runs, ran) << folder;
    if (ran == 0) {
      EXPECT_NE(err.str().find("forecast import-access --project " + folder.string()), std::string::npos) << err.str();
    } else {
      EXPECT_EQ(out.str(), "probed\n");
    }
  }
}

}  // namespace
}  // namespace forecast
