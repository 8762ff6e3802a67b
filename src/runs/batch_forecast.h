#pragma once

#include "core/command_line.h"
#include "platform/messages.h"
#include "platform/process_runner.h"

#include <ostream>

namespace forecast::runs {

// Exit codes of a batch forecast.
inline constexpr int kBatchSucceeded = 0;
inline constexpr int kBatchFailed = 1;
inline constexpr int kBatchBadArguments = 2;

// The pages' messages as a terminal shows them: where a page's text tells the
// user to press one of its buttons, the command that does the same is named.
class CommandLineMessages : public platform::MessageSink {
 public:
  explicit CommandLineMessages(platform::MessageSink& inner) : inner_(inner) {}
  void Show(const std::string& text, const std::string& title) override;

 private:
  platform::MessageSink& inner_;
};

// Walks the road of a forecast without the wizard, through the same steps as
// its buttons: start-up, the file check with the attractiveness modification,
// the cards of every period, the forecast of every period, then the result
// database and its loaders. Prints a line per step and period with its time;
// messages go to `messages`. Holds the region throughout; throws
// platform::RegionInUse when another program holds it.
int RunBatchForecast(const CommandLine& line, std::ostream& out, platform::MessageSink& messages,
                     platform::ProcessRunner& processes);

}  // namespace forecast::runs
