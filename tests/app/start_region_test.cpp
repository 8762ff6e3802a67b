/*
 * Tests ChooseStartRegion by letting a scripted RegionAsker answer the region question in turn.
 * Each case checks which folder opens, whether the demo is written first, how many messages were
 * shown and how many questions were asked. MakeRegion turns a folder into a region by giving it a
 * VORAN_SYS settings file. The last check places such a file in the program folder and expects it
 * to open with no question at all.
 */
#include "app/start_region.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace forecast {
namespace {

// Answers as scripted: each answer, with the folder a ChooseFolder answer then picks.
class ScriptedAsker : public RegionAsker {
 public:
  struct Step {
    Answer answer;
    // An empty folder stands for a folder dialog that was cancelled, as in the third case.
    std::filesystem::path folder = {};
  };
  explicit ScriptedAsker(std::vector<Step> steps) : steps_(std::move(steps)) {}
  Answer AskForRegion(const std::filesystem::path&) override {
    ++asked;
    // Past the end of the script it answers Cancel but still counts the question, so a surplus
    // question shows up in the final asked check.
    if (asked > steps_.size()) return Answer::Cancel;
    return steps_[asked - 1].answer;
  }
  // Returns the folder of the step last answered by AskForRegion.
  std::filesystem::path ChooseFolder() override { return steps_[asked - 1].folder; }
  size_t asked = 0;

 private:
  std::vector<Step> steps_;
};

void MakeRegion(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "VORAN_SYS");
  std::ofstream(folder / "VORAN_SYS" / "settings.txt") << "x\r\n";
}

TEST(ChooseStartRegion, OpensTheRegionBesideTheProgramOrWhatThePlannerChooses) {
  const testing::TempDir root;
  const std::filesystem::path bin = root.Path() / "bin", region = root.Path() / "region",
                              empty = root.Path() / "empty", demo = root.Path() / "forecast-demo";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(empty);
  MakeRegion(region);
  using A = RegionAsker::Answer;
  const struct {
    std::string name;
    std::vector<ScriptedAsker::Step> steps;
    std::optional<std::filesystem::path> opened;
    bool demoWritten;
    size_t messages;
  } cases[] = {
      {"cancelled", {{A::Cancel}}, std::nullopt, false, 0},
      {"demo", {{A::OpenDemo}}, demo, true, 0},
      {"a region", {{A::ChooseFolder, region}}, region, false, 0},
      {"the folder dialog cancelled, then the demo", {{A::ChooseFolder, ""}, {A::OpenDemo}}, demo, true, 0},
      {"no region, asked again", {{A::ChooseFolder, empty}, {A::ChooseFolder, region}}, region, false, 1},
      {"no region, then cancelled", {{A::ChooseFolder, empty}, {A::Cancel}}, std::nullopt, false, 1},
  };
  // In "no region, asked again", the empty folder has no VORAN_SYS, so one message is shown and
  // the question comes back; the second answer opens the region after two questions.
  for (const auto& c : cases) {
    ScriptedAsker asker(c.steps);
    platform::RecordingMessages messages;
    const std::optional<StartRegion> start = ChooseStartRegion(bin, demo, asker, messages);
    ASSERT_EQ(start.has_value(), c.opened.has_value()) << c.name;
    if (start) {
      EXPECT_EQ(start->folder, *c.opened) << c.name;
      EXPECT_EQ(start->writeDemoFirst, c.demoWritten) << c.name;
    }
    EXPECT_EQ(messages.shown.size(), c.messages) << c.name;
    EXPECT_EQ(asker.asked, c.steps.size()) << c.name;
  }

  // A region installed beside the program opens without a question, as it always has.
  MakeRegion(bin);
  // With no steps, any question would be counted, so asked staying 0 proves none was put.
  ScriptedAsker silent({});
  platform::RecordingMessages messages;
  const std::optional<StartRegion> beside = ChooseStartRegion(bin, demo, silent, messages);
  ASSERT_TRUE(beside.has_value());
  EXPECT_EQ(beside->folder, bin);
  EXPECT_EQ(silent.asked, 0u);
}

}  // namespace
}  // namespace forecast
