// The demo region folder of the tests: written once per test program and copied for each test.
#include "support/region_fixture.h"

#include "platform/app_path.h"
#include "platform/text_file.h"

#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace forecast::testing {
namespace {

namespace fs = std::filesystem;

// Every option, so that two sets of options never share a template.
std::string OptionsKey(const inputs::DemoRegionOptions& o) {
  return "z" + std::to_string(o.zones) + "-e" + std::to_string(o.employmentCategories) + "-h" +
         std::to_string(o.householdCategories) + "-b" + std::to_string(o.baseYear) + "-l" + std::to_string(o.lagYear) +
         "-p" + std::to_string(o.periods) + "-s" + std::to_string(o.seed) + (o.settled ? "-settled" : "-unsettled");
}

// The running test program, named with its build's time and size: a rebuilt
// program (whose demo region may differ) never takes the templates of the last one.
std::string ProgramStamp(std::string& name) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const auto written = fs::last_write_time(self, ec);
  if (ec) return {};
  const auto size = fs::file_size(self, ec);
  if (ec) return {};
  name = self.filename().string();
  return name + "-" + std::to_string(written.time_since_epoch().count()) + "-" + std::to_string(size);
}

// Removes the templates of earlier builds of this program.
void RemoveOlderStamps(const fs::path& root, const std::string& name, const std::string& stamp) {
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string other = it->path().filename().string();
    if (other != stamp && other.rfind(name + "-", 0) == 0) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
}

// The template of these options, written on first use. Test programs run side
// by side: each writes into a folder of its own and renames it into place, and
// the one that loses the race takes the winner's.
fs::path TemplateFor(const inputs::DemoRegionOptions& options) {
  static std::mutex mutex;
  static std::map<std::string, fs::path> known;
  const std::lock_guard lock(mutex);
  const std::string key = OptionsKey(options);
  if (auto it = known.find(key); it != known.end()) return it->second;

  std::string name;
  const std::string stamp = ProgramStamp(name);
  if (stamp.empty()) return {};
  const fs::path root = FORECAST_TEST_REGIONS_DIR;
  const fs::path target = root / stamp / key;
  std::error_code ec;
  if (!fs::is_directory(target, ec)) {
    if (!fs::exists(root / stamp, ec)) RemoveOlderStamps(root, name, stamp);
    const fs::path staging =
        root / stamp / (key + ".writing-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(staging);
    try {
      inputs::WriteDemoRegion(staging, options);
    } catch (...) {
      fs::remove_all(staging, ec);
      throw;
    }
    fs::rename(staging, target, ec);
    if (ec) fs::remove_all(staging, ec);
    if (!fs::is_directory(target, ec)) throw std::runtime_error("cannot keep the demo region in " + target.string());
  }
  known.emplace(key, target);
  return target;
}

// A copy of every folder and file with its contents and times: the region's
// files are compared by their times, so the copy keeps those of the template.
void CopyRegion(const fs::path& from, const fs::path& to) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    const fs::path copy = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directory(copy);
    } else {
      fs::copy_file(entry.path(), copy);
      fs::last_write_time(copy, entry.last_write_time());
    }
  }
}

}  // namespace

inputs::DemoRegionOptions DemoRegionFolder::SmallOptions() {
  inputs::DemoRegionOptions options;
  options.zones = 12;
  return options;
}

DemoRegionFolder::DemoRegionFolder(const inputs::DemoRegionOptions& options) {
  const fs::path source = TemplateFor(options);
  if (source.empty()) {
    inputs::WriteDemoRegion(dir_.Path(), options);
  } else {
    CopyRegion(source, dir_.Path());
  }
}

std::filesystem::path DemoRegionFolder::File(const std::string& relative) const {
  return platform::ResolveAppPath(dir_.Path(), relative);
}

void DemoRegionFolder::WriteLines(const std::string& relative, const std::vector<std::string>& lines) const {
  if (!platform::WriteTextLines(File(relative), lines)) throw std::runtime_error("cannot write " + relative);
}

std::vector<std::string> DemoRegionFolder::ReadLines(const std::string& relative) const {
  auto lines = platform::ReadTextLines(File(relative));
  return lines ? *lines : std::vector<std::string>{};
}

}  // namespace forecast::testing
