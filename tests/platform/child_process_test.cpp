// Works in child processes of their own, one or several side by side.
#include "platform/child_process.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace forecast::platform {
namespace {

TEST(ChildProcessTest, SeveralWorksRunSideBySideEachWithItsOwnOutcome) {
  testing::TempDir dir;
  const std::filesystem::path signal = dir.Path() / "second-started";
  ChildLimits limits;
  limits.wallTime = std::chrono::seconds(20);
  const std::vector<ChildOutcome> outcomes = RunInChildProcesses(
      {// The first waits for the second: run one after the other, it would never end.
       [&](int channel) {
         while (!std::filesystem::exists(signal)) {
         }
         WriteAll(channel, "first");
         return 0;
       },
       [&](int channel) {
         std::ofstream(signal) << "x";
         WriteAll(channel, "second");
         return 3;
       },
       [](int) -> int { std::raise(SIGSEGV); return 0; },
       [](int) -> int { throw std::runtime_error("no room"); }},
      limits);
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_TRUE(outcomes[0].Succeeded());
  EXPECT_EQ(outcomes[0].output, "first");
  EXPECT_EQ(outcomes[1].exitCode, 3);
  EXPECT_EQ(outcomes[1].output, "second");
  EXPECT_EQ(outcomes[2].ending, ChildOutcome::Ending::Signalled);
  EXPECT_EQ(outcomes[3].exitCode, 70);
  EXPECT_EQ(outcomes[3].output, "ERROR\tno room\n");
}

TEST(ChildProcessTest, AWorkBeyondItsWallTimeIsKilledAndTheOthersKeepTheirOutcome) {
  ChildLimits limits;
  limits.wallTime = std::chrono::milliseconds(300);
  const std::vector<ChildOutcome> outcomes = RunInChildProcesses(
      {[](int) -> int {
         volatile bool forever = true;
         while (forever) {
         }
         return 0;
       },
       [](int channel) { return WriteAll(channel, "done") ? 0 : 1; }},
      limits);
  EXPECT_EQ(outcomes[0].ending, ChildOutcome::Ending::TimedOut);
  EXPECT_TRUE(outcomes[1].Succeeded());
  EXPECT_EQ(outcomes[1].output, "done");
}

}  // namespace
}  // namespace forecast::platform
