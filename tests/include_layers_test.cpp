// The includes of src/ point down the layers the README draws, and no feature's pages include another's.

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folder name to height: the README's drawing lists the top layer first; folders
// on one line share a layer and may not include each other.
using Layers = std::map<std::string, int>;

// The lines of the README's ```layers block.
Layers LayersFromReadme(const fs::path& readme) {
  std::ifstream in(readme);
  std::vector<std::vector<std::string>> lines;
  bool inBlock = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "```layers") {
      inBlock = true;
    } else if (inBlock && line.starts_with("```")) {
      break;
    } else if (inBlock) {
      std::istringstream words(line);
      std::vector<std::string> folders;
      for (std::string word; words >> word;) folders.push_back(word);
      if (!folders.empty()) lines.push_back(folders);
    }
  }
  Layers layers;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (const std::string& folder : lines[i]) layers[folder] = static_cast<int>(lines.size() - i);
  }
  return layers;
}

// Every include of a file under `src` that breaks the layers: one that points
// up or sideways, one from logic into a pages folder, and one from a
// feature's pages into another feature's pages (the wizard's page base
// excepted). The application on top assembles the pages, so it may include any.
std::vector<std::string> LayerBreaches(const fs::path& src, const Layers& layers, const std::string& top) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> breaches;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path file = entry.path();
    if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) continue;
    const fs::path relative = fs::relative(file, src);
    const std::string folder = relative.begin()->string();
    if (!layers.contains(folder)) continue;
    bool inPages = false;
    for (const auto& part : relative.parent_path()) inPages = inPages || part == "pages";
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string header = match[1];
      const std::string target = header.substr(0, header.find('/'));
      const auto found = layers.find(target);
      if (found == layers.end()) continue;
      std::string why;
      if (target != folder && found->second >= layers.at(folder)) {
        why = found->second == layers.at(folder) ? "sideways" : "up";
      } else if (header.find("/pages/") != std::string::npos && folder != top) {
        if (!inPages) {
          why = "from logic into pages";
        } else if (target != folder && target != "wizard") {
          why = "into another feature's pages";
        }
      }
      if (!why.empty()) breaches.push_back(relative.string() + ":" + std::to_string(number) + ": " + header + " (" + why + ")");
    }
  }
  return breaches;
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(IncludeLayers, TheReadmeDrawsEveryFolderOfTheSource) {
  const Layers layers = LayersFromReadme(fs::path(FORECAST_SOURCE_DIR) / "README.md");
  ASSERT_FALSE(layers.empty()) << "README.md has no ```layers block";
  for (const auto& entry : fs::directory_iterator(fs::path(FORECAST_SOURCE_DIR) / "src")) {
    if (entry.is_directory()) EXPECT_TRUE(layers.contains(entry.path().filename().string())) << entry.path();
  }
}

TEST(IncludeLayers, EveryIncludeOfTheSourcePointsDown) {
  const Layers layers = LayersFromReadme(fs::path(FORECAST_SOURCE_DIR) / "README.md");
  const std::vector<std::string> breaches = LayerBreaches(fs::path(FORECAST_SOURCE_DIR) / "src", layers, "app");
  std::string list;
  for (const std::string& breach : breaches) list += breach + "\n";
  EXPECT_TRUE(breaches.empty()) << list;
}

TEST(IncludeLayers, FindsEachKindOfBreachInAPlantedTree) {
  const Layers layers = {{"app", 5}, {"runs", 4}, {"policy", 3}, {"wizard", 2}, {"gis", 1}, {"models", 1}};
  struct Case {
    std::string file, include, why;
  };
  const std::vector<Case> cases = {
      {"policy/a.cpp", "runs/b.h", "up"},
      {"gis/a.cpp", "models/b.h", "sideways"},
      {"runs/a.cpp", "runs/pages/b.h", "from logic into pages"},
      {"runs/pages/a.cpp", "policy/pages/b.h", "into another feature's pages"},
  };
  for (const Case& c : cases) {
    forecast::testing::TempDir dir;
    Write(dir.Path() / c.file, "#include \"" + c.include + "\"\n");
    // Includes that keep the layers, beside the planted one.
    Write(dir.Path() / "runs/pages/ok.cpp", "#include \"runs/pages/x.h\"\n#include \"wizard/pages/page.h\"\n#include <vector>\n");
    Write(dir.Path() / "app/main.cpp", "#include \"runs/pages/x.h\"\n#include \"policy/pages/y.h\"\n");
    const std::vector<std::string> breaches = LayerBreaches(dir.Path(), layers, "app");
    ASSERT_EQ(breaches.size(), 1u) << c.file;
    EXPECT_NE(breaches[0].find("(" + c.why + ")"), std::string::npos) << breaches[0];
  }
}

}  // namespace
