#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace forecast {

// Every failure the logic libraries report: the message is the planner's own
// text, shown as it is, under the title where the message has one. The logic
// throws; each page handler and each subcommand catches it once and shows it.
// Header-only and free of Qt, so that the model programs share it.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message, std::string title = "VORAN")
      : std::runtime_error(message), title_(std::move(title)) {}
  const std::string& Title() const { return title_; }

 private:
  std::string title_;
};

}  // namespace forecast
