// Works in child processes of their own, one or several side by side.
#include "platform/child_process.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace forecast::platform {
namespace {

// Two works hand off through a file, so the first can only finish if the second runs at the same
// time; the other two end by a signal and by an exception, and each outcome is matched to its work
// by position in the list.
TEST(ChildProcessTest, SeveralWorksRunSideBySideEachWithItsOwnOutcome) {
  testing::TempDir dir;
  const std::filesystem::path signal = dir.Path() / "second-started";
  ChildLimits limits;
  limits.wallTime = std::chrono::seconds(20);
  const std::vector<ChildOutcome> outcomes = RunInChildProcesses(
      {// The first waits for the second: run one after the other, it would never end.
       [&](int channel) {
         // Busy-waits without sleeping; if the works were run one after the other, only the
         // 20-second wall time would end this wait.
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
  // An exception that escapes a work ends it with exit code 70, and its message reaches the
  // channel as "ERROR", a tab, the text and a line break.
  EXPECT_EQ(outcomes[3].exitCode, 70);
  EXPECT_EQ(outcomes[3].output, "ERROR\tno room\n");
}

TEST(ChildProcessTest, AWorkBeyondItsWallTimeIsKilledAndTheOthersKeepTheirOutcome) {
  ChildLimits limits;
  limits.wallTime = std::chrono::milliseconds(300);
  const std::vector<ChildOutcome> outcomes = RunInChildProcesses(
      {[](int) -> int {
         // volatile keeps the compiler from treating the empty loop as one it may drop, so the
         // work really runs until it is killed at 300 ms.
         volatile bool forever = true;
         while (forever) {
         }
         return 0;
       },
       [](int channel) { return WriteAll(channel, "done") ? 0 : 1; }},
      limits);
  // Only the looping work times out; the second, which finishes at once, keeps its output.
  EXPECT_EQ(outcomes[0].ending, ChildOutcome::Ending::TimedOut);
  EXPECT_TRUE(outcomes[1].Succeeded());
  EXPECT_EQ(outcomes[1].output, "done");
}

// A program started afresh gets its arguments word for word (no shell reads
// them), the limits, and the channel on descriptor 3; its standard output and
// error go nowhere.
TEST(ChildProcessTest, AProgramGetsItsArgumentsLimitsAndChannel) {
  testing::TempDir dir;
  const std::filesystem::path program = dir.Path() / "report";
  // The script writes noise to standard output and error, which must not reach the channel, then
  // its first two arguments and its memory and CPU-time limits to descriptor 3.
  std::ofstream(program) << "#!/bin/sh\n"
                            "echo noise; echo more noise >&2\n"
                            "printf '%s|%s|%s|%s' \"$1\" \"$2\" \"$(ulimit -v)\" \"$(ulimit -t)\" >&3\n"
                            "exit 5\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  ChildLimits limits;
  // The test expects ulimit -t to show 21 seconds for this 19.5-second wall time.
  limits.wallTime = std::chrono::milliseconds(19500);
  // 512 << 20 bytes is 512 MiB, and ulimit -v reports kilobytes, hence 524288 below.
  limits.memoryBytes = std::uint64_t{512} << 20;
  const ChildOutcome outcome =
      RunProgramInChildProcess(program, {"two words; $(touch made)", "'quoted' \"too\""}, limits);
  EXPECT_EQ(outcome.ending, ChildOutcome::Ending::Finished);
  EXPECT_EQ(outcome.exitCode, 5);
  EXPECT_EQ(outcome.output, "two words; $(touch made)|'quoted' \"too\"|524288|21");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "made"));
}

TEST(ChildProcessTest, AProgramThatCannotStartSaysWhy) {
  testing::TempDir dir;
  const std::filesystem::path notRunnable = dir.Path() / "not-runnable";
  // The file has a shebang but no execute permission, so starting it fails with Permission denied.
  std::ofstream(notRunnable) << "#!/bin/sh\n";
  const struct {
    std::filesystem::path program;
    const char* said;
  } cases[] = {{dir.Path() / "missing", "could not be started: No such file or directory"},
               {notRunnable, "could not be started: Permission denied"}};
  for (const auto& c : cases) {
    // Both programs fail before anything runs, and Describe adds the system's reason after "could
    // not be started: ".
    const ChildOutcome outcome = RunProgramInChildProcess(c.program, {}, ChildLimits{});
    EXPECT_EQ(outcome.ending, ChildOutcome::Ending::NotStarted) << c.program;
    EXPECT_EQ(outcome.Describe(), c.said);
  }
}

}  // namespace
}  // namespace forecast::platform
