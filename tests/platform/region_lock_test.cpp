// The one-writer lock of a region, between processes and within one.
#include "platform/region_lock.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace forecast::platform {
namespace {

using namespace std::chrono_literals;

std::string InUseMessage(const std::filesystem::path& appFolder, std::chrono::milliseconds wait) {
  try {
    const RegionWriteLock second(appFolder, "forecast new-run", wait);
  } catch (const RegionInUse& refused) {
    return refused.what();
  }
  return "";
}

// A child process that holds the region until it is killed.
pid_t HoldInChild(const std::filesystem::path& appFolder, const std::string& program) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    const RegionWriteLock held(appFolder, program);
    const char yes = 'y';
    if (::write(ready[1], &yes, 1) != 1) ::_exit(3);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char got = 0;
  const bool held = ::read(ready[0], &got, 1) == 1;
  ::close(ready[0]);
  return held ? child : -1;
}

TEST(RegionWriteLock, ASecondWriterIsRefusedNamingTheHolderUntilAKillReleasesIt) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "voran_sys");  // found without regard to case
  const pid_t holder = HoldInChild(dir.Path(), "forecast batch");
  ASSERT_GT(holder, 0);
  const std::string refused = InUseMessage(dir.Path(), 200ms);
  EXPECT_NE(refused.find("is in use by forecast batch, process " + std::to_string(holder) + "."), std::string::npos)
      << refused;
  EXPECT_NE(refused.find(dir.Path().string()), std::string::npos) << refused;

  // No marker is left behind: the kernel lets go of a killed holder's lock.
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(InUseMessage(dir.Path(), 0ms), "");
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "voran_sys" / kRegionLockFile));
}

TEST(RegionWriteLock, AWaitingWriterGoesOnOnceTheHolderEnds) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "VORAN_SYS");
  const pid_t holder = HoldInChild(dir.Path(), "forecast batch");
  ASSERT_GT(holder, 0);
  ::kill(holder, SIGKILL);  // ends while the second writer waits
  EXPECT_EQ(InUseMessage(dir.Path(), 5000ms), "");
  ::waitpid(holder, nullptr, 0);
}

TEST(RegionWriteLock, OneProcessMayHoldItsRegionTwiceAndAHolderLongGoneIsNotNamed) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "VORAN_SYS");
  {
    const RegionWriteLock wizard(dir.Path(), "the forecast wizard");
    EXPECT_EQ(InUseMessage(dir.Path(), 0ms), "");  // a page of the same process
    std::ifstream named(dir.Path() / "VORAN_SYS" / kRegionLockFile);
    std::string line;
    std::getline(named, line);
    EXPECT_EQ(line, "the forecast wizard, process " + std::to_string(::getpid()) + "\r");
  }
  // Released: another process takes it.
  const pid_t holder = HoldInChild(dir.Path(), "forecast batch");
  ASSERT_GT(holder, 0);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);

  // A name left by a holder that no longer runs is not given as the holder's.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const pid_t holding = HoldInChild(dir.Path(), "forecast batch");
  ASSERT_GT(holding, 0);
  // What a holder killed before it could write its name would leave.
  std::ofstream(dir.Path() / "VORAN_SYS" / kRegionLockFile) << "forecast map-prep, process " << gone << "\r\n";
  const std::string refused = InUseMessage(dir.Path(), 0ms);
  EXPECT_NE(refused.find("is in use by another program."), std::string::npos) << refused;
  ::kill(holding, SIGKILL);
  ::waitpid(holding, nullptr, 0);
}

TEST(RegionWriteLock, ALinkInPlaceOfTheLockFileIsRefusedAndAFolderWithoutARegionIsNotLocked) {
  testing::TempDir dir;
  EXPECT_NO_THROW(RegionWriteLock(dir.Path(), "forecast batch"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "VORAN_SYS"));

  std::filesystem::create_directories(dir.Path() / "VORAN_SYS");
  std::ofstream(dir.Path() / "elsewhere.txt") << "keep";
  std::filesystem::create_symlink(dir.Path() / "elsewhere.txt", dir.Path() / "VORAN_SYS" / kRegionLockFile);
  EXPECT_THROW(RegionWriteLock(dir.Path(), "forecast batch"), Failure);
  std::ifstream kept(dir.Path() / "elsewhere.txt");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "keep");
}

}  // namespace
}  // namespace forecast::platform
