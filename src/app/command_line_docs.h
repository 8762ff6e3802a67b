#pragma once

#include <string>

namespace forecast {

// The texts made from the definition of the command line, so that they cannot
// drift apart from the parser or from each other.

// The text of --help: every subcommand with its options, or only the one
// named (an unknown or empty name gives them all).
std::string HelpText(const std::string& command = "");

// The manual page forecast(1) in roff.
std::string ManualPage(const std::string& version);

// The bash completion script for forecast.
std::string BashCompletion();

}  // namespace forecast
