#pragma once
// Failure, the one way the logic reports what went wrong.

#include <stdexcept>
#include <string>
#include <utility>

namespace forecast {

// Every failure the logic libraries report: the message is the planner's own
// text, shown as it is, under the title where the message has one. The logic
// throws; each page handler and each subcommand catches it once and shows it.
// Header-only and free of Qt, so that the model programs share it.
//
// The rule, for code of any layer:
// - a failure is a Failure, or a type derived from it where a caller must tell
//   it apart; never a reason that is empty when all is well, a bool with the
//   reason through a pointer, or a standard exception of its own;
// - an outcome that is not a failure (which page comes next, what kind of
//   file this is) is an enum;
// - a catch names the Failure type it expects, or keeps the cause in what it
//   reports; anything else is a fault of the program and travels on to the
//   event guard or main, which report its cause;
// - plain status values cross only the C function table of the GIS module,
//   where ReportingFailure and CallGisModule turn them from and into a Failure.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message, std::string title = "VORAN")
      : std::runtime_error(message), title_(std::move(title)) {}
  const std::string& Title() const { return title_; }

 private:
  std::string title_;
};

}  // namespace forecast
