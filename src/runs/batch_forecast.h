#pragma once

#include "inputs/constraint_list.h"
#include "platform/messages.h"
#include "platform/process_runner.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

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

// What `forecast batch` is given.
struct BatchRequest {
  std::filesystem::path appFolder;
  std::string runCode;                        // --run; "" for the current run
  std::vector<ConstraintChoice> constraints;  // --constraints
  std::vector<int> impedanceYears;            // --impedance-years
  std::string archiveName;                    // --archive
  bool archiveGiven = false;                  // --archive was given, maybe with ""
};

// Walks the road of a forecast without the wizard, through the same steps as
// its buttons: start-up, the file check with the attractiveness modification,
// the cards of every period, the forecast of every period, then the result
// database and its loaders. Prints a line per step and period with its time;
// messages go to `messages`. Holds the region throughout; throws
// platform::RegionInUse when another program holds it.
int RunBatchForecast(const BatchRequest& line, std::ostream& out, platform::MessageSink& messages,
                     platform::ProcessRunner& processes);

}  // namespace forecast::runs
