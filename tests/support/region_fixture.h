// The demo region folder that most tests start from.
#pragma once

#include "session/session_state.h"
#include "demo/demo_region.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::testing {

// A demo region in a temporary application folder of its own. The region is
// written once per test program and set of options, and copied for each folder.
class DemoRegionFolder {
 public:
  explicit DemoRegionFolder(const inputs::DemoRegionOptions& options = SmallOptions());
  const std::filesystem::path& Path() const { return dir_.Path(); }
  // A file below the folder, by a relative path with backslashes.
  std::filesystem::path File(const std::string& relative) const;
  // Rewrites a text file of the region with these lines.
  void WriteLines(const std::string& relative, const std::vector<std::string>& lines) const;
  std::vector<std::string> ReadLines(const std::string& relative) const;

  static inputs::DemoRegionOptions SmallOptions();

 private:
  TempDir dir_;
};

}  // namespace forecast::testing
