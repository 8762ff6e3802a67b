#pragma once
// The region the wizard opens: the one named, the one beside the program, or the one the planner chooses.

#include "platform/messages.h"

#include <filesystem>
#include <optional>

namespace forecast {

// The region the wizard opens when none is named on the command line.
struct StartRegion {
  std::filesystem::path folder;
  bool writeDemoFirst = false;  // the demo region: written first when the folder holds none
};

// Asks the planner which region to open, when the program was started without
// one (from the desktop's menu).
class RegionAsker {
 public:
  enum class Answer { ChooseFolder, OpenDemo, Cancel };
  virtual ~RegionAsker() = default;
  virtual Answer AskForRegion(const std::filesystem::path& demoFolder) = 0;
  // The folder chosen; empty when the choice was cancelled.
  virtual std::filesystem::path ChooseFolder() = 0;
};

// A region beside the executable opens as it always has; otherwise the planner
// chooses a region folder (asked again until it holds a region) or the demo
// region in demoFolder. nullopt when the planner cancels.
std::optional<StartRegion> ChooseStartRegion(const std::filesystem::path& executableFolder,
                                             const std::filesystem::path& demoFolder, RegionAsker& asker,
                                             platform::MessageSink& messages);

// True when the folder already holds a region (its settings file).
bool HoldsRegion(const std::filesystem::path& appFolder);

// "~/forecast-demo"; below the current folder when there is no home.
std::filesystem::path DefaultDemoFolder();

}  // namespace forecast
