// The region the wizard opens.
#include "app/start_region.h"

#include "inputs/region_files.h"

#include <cstdlib>

namespace forecast {

// Returns at once with the region beside the executable; otherwise keeps asking until the planner
// cancels, picks the demo, or chooses a folder that holds a region.
std::optional<StartRegion> ChooseStartRegion(const std::filesystem::path& executableFolder,
                                             const std::filesystem::path& demoFolder, RegionAsker& asker,
                                             platform::MessageSink& messages) {
  // A region found beside the program is opened as it stands, so writeDemoFirst is false.
  if (HoldsRegion(executableFolder)) return StartRegion{executableFolder, false};
  while (true) {
    switch (asker.AskForRegion(demoFolder)) {
      case RegionAsker::Answer::Cancel:
        return std::nullopt;
      case RegionAsker::Answer::OpenDemo:
        return StartRegion{demoFolder, true};
      case RegionAsker::Answer::ChooseFolder: {
        const std::filesystem::path folder = asker.ChooseFolder();
        // An empty path means the folder dialog was cancelled; break only leaves the switch, so
        // the question is asked again.
        if (folder.empty()) break;
        if (HoldsRegion(folder)) return StartRegion{folder, false};
        messages.Show("The folder " + folder.string() +
                          " holds no region: a region's folder holds the folder VORAN_SYS with its settings.txt.",
                      "VORAN");
        // After the message the loop asks the question again.
        break;
      }
    }
  }
}

bool HoldsRegion(const std::filesystem::path& appFolder) {
  std::error_code ec;
  // The error_code absorbs filesystem errors, so an unreadable folder counts as holding no region
  // instead of throwing.
  return std::filesystem::exists(inputs::RegionFile(appFolder, inputs::kSettingsFile), ec);
}

std::filesystem::path DefaultDemoFolder() {
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the base is ".", which absolute() resolves against the current
  // folder.
  const std::filesystem::path base = home != nullptr && *home != '\0' ? std::filesystem::path(home) : ".";
  return std::filesystem::absolute(base / "forecast-demo");
}

}  // namespace forecast
