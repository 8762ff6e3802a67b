#include "platform/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <limits>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace forecast::platform {
namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(TextFiles, WritesCrLfAndReadsEitherEnding) {
  testing::TempDir dir;
  const auto file = dir.Path() / "a.txt";
  ASSERT_TRUE(WriteTextLines(file, {"P7_1", "", "x"}));
  EXPECT_EQ(Bytes(file), "P7_1\r\n\r\nx\r\n");
  std::ofstream(dir.Path() / "unix.txt", std::ios::binary) << "one\ntwo\r\nthree";
  EXPECT_EQ(*ReadTextLines(dir.Path() / "unix.txt"), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_FALSE(ReadTextLines(dir.Path() / "missing.txt").has_value());
}

TEST(TextFiles, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const auto listing = [](const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      names.push_back(entry.path().lexically_relative(folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  {
    // The target itself: its name is as long as names can be, so no temporary can stand beside it.
    testing::TempDir dir;
    const auto file = dir.Path() / std::string(255, 'k');
    ASSERT_TRUE(std::ofstream(file) << "old");
    const auto before = listing(dir.Path());
    EXPECT_FALSE(WriteTextLines(file, {"new"}));
    EXPECT_EQ(*ReadTextLines(file), std::vector<std::string>{"old"});
    EXPECT_EQ(listing(dir.Path()), before);
  }
  {
    // A target that is a folder cannot be replaced by a rename: the written temporary goes again.
    testing::TempDir dir;
    const auto target = dir.Path() / "folder";
    std::filesystem::create_directories(target / "inside");
    std::ofstream(target / "inside" / "kept.txt") << "kept";
    const auto before = listing(dir.Path());
    EXPECT_FALSE(WriteTextLines(target, {"new"}));
    EXPECT_EQ(listing(dir.Path()), before);
    EXPECT_EQ(*ReadTextLines(target / "inside" / "kept.txt"), std::vector<std::string>{"kept"});
  }
}

TEST(TextFiles, AWriteThatFailsOnTheDiskLeavesNothingAndADeviceIsNeverReplaced) {
  testing::TempDir dir;
  const auto file = dir.Path() / "out.bin";
  // A child process whose files may not grow beyond 4 KiB: the write fails as on a full disk.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool flushed = WriteFileAtomically(file, std::string(100000, 'x'));
    const bool working = WriteFileAtomically(file, std::string(100000, 'x'), Durability::WorkingFile);
    ::_exit(flushed || working ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  // /dev/full is a device: refused, and never renamed over.
  EXPECT_FALSE(WriteFileAtomically("/dev/full", "x"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(TextFiles, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheDefault) {
  testing::TempDir dir;
  namespace fs = std::filesystem;
  const auto kept = dir.Path() / "kept.txt";
  ASSERT_TRUE(WriteTextLines(kept, {"old"}));
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);  // 0640
  ASSERT_TRUE(WriteTextLines(kept, {"new"}));
  EXPECT_EQ(*ReadTextLines(kept), std::vector<std::string>{"new"});
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0640));

  const mode_t mask = ::umask(0);
  ::umask(mask);
  const auto fresh = dir.Path() / "fresh.txt";
  ASSERT_TRUE(WriteTextLines(fresh, {"x"}));
  EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0666 & ~mask));
}

TEST(TextFiles, AnEmptyFileCountsAsMissing) {
  testing::TempDir dir;
  std::ofstream(dir.Path() / "empty.bin").close();
  std::ofstream(dir.Path() / "full.bin") << "x";
  EXPECT_FALSE(IsUsableFile(dir.Path() / "empty.bin"));
  EXPECT_FALSE(IsUsableFile(dir.Path() / "none.bin"));
  EXPECT_TRUE(IsUsableFile(dir.Path() / "full.bin"));
  EXPECT_TRUE(CopyFileReplacing(dir.Path() / "full.bin", dir.Path() / "empty.bin"));
  EXPECT_TRUE(IsUsableFile(dir.Path() / "empty.bin"));
}

// Larger than one chunk of the copy, and not a multiple of it.
std::string SampleBytes(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 9)) & 0xff);
  return bytes;
}

TEST(CopyFileReplacing, CopiesEveryByteAndReplacesTheTargetInOneRename) {
  // A working file skips only the flush to the disk: the rest is the same.
  for (const Durability durability : {Durability::Flushed, Durability::WorkingFile}) {
    SCOPED_TRACE(durability == Durability::Flushed ? "flushed" : "working file");
    testing::TempDir dir;
    namespace fs = std::filesystem;
    const auto source = dir.Path() / "IMPD.BIN";
    const auto target = dir.Path() / "IMPD05BL.BIN";
    const auto earlier = dir.Path() / "earlier-name";
    const std::string bytes = SampleBytes((size_t{1} << 20) + 17, 1);
    ASSERT_TRUE(WriteFileAtomically(source, bytes));
    ASSERT_TRUE(WriteFileAtomically(target, "old bytes"));
    fs::permissions(target, fs::perms(0640));
    // A second name of the old target: a copy written into the old file would show through it.
    fs::create_hard_link(target, earlier);
    ASSERT_TRUE(CopyFileReplacing(source, target, durability));
    EXPECT_EQ(Bytes(target), bytes);
    EXPECT_EQ(Bytes(earlier), "old bytes");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    fs::remove(earlier);
    // A missing source, or a folder as the source, changes nothing.
    EXPECT_FALSE(CopyFileReplacing(dir.Path() / "missing.bin", target, durability));
    EXPECT_FALSE(CopyFileReplacing(dir.Path(), target));
    EXPECT_EQ(Bytes(target), bytes);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"IMPD.BIN", "IMPD05BL.BIN"}));
  }
}

TEST(CopyFileReplacing, ATargetHoldingTheSameBytesIsLeftAsItIs) {
  testing::TempDir dir;
  namespace fs = std::filesystem;
  const auto source = dir.Path() / "a.bin";
  const auto target = dir.Path() / "b.bin";
  const auto linked = dir.Path() / "c.bin";
  const std::string bytes = SampleBytes(300000, 2);
  ASSERT_TRUE(WriteFileAtomically(source, bytes));
  ASSERT_TRUE(WriteFileAtomically(target, bytes));
  fs::create_hard_link(target, linked);
  ASSERT_TRUE(CopyFileReplacing(source, target));
  EXPECT_EQ(fs::hard_link_count(target), 2u);  // not written again
  // The same size with one byte changed, late in the file, is copied.
  std::string changed = bytes;
  changed[299990] ^= 1;
  ASSERT_TRUE(WriteFileAtomically(source, changed));
  ASSERT_TRUE(CopyFileReplacing(source, target));
  EXPECT_EQ(Bytes(target), changed);
  EXPECT_EQ(Bytes(linked), bytes);
}

TEST(CopyFilesReplacing, MakesEveryCopyAndSaysWhichFailed) {
  testing::TempDir dir;
  const auto source = dir.Path() / "DRMFCST.TXT";
  ASSERT_TRUE(WriteFileAtomically(source, SampleBytes(70000, 4)));
  std::filesystem::create_directory(dir.Path() / "folder");
  const std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies = {
      {source, dir.Path() / "a.txt"},
      {dir.Path() / "missing.txt", dir.Path() / "b.txt"},
      {source, dir.Path() / "folder"},
      {source, dir.Path() / "c.txt"},
  };
  EXPECT_EQ(CopyFilesReplacing(copies), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(Bytes(dir.Path() / "a.txt"), Bytes(source));
  EXPECT_EQ(Bytes(dir.Path() / "c.txt"), Bytes(source));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "b.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder"));
  EXPECT_TRUE(CopyFilesReplacing({}).empty());
}

// A failed write is put down to a full disk only when the disk truly lacks the room.
TEST(DiskTooFullFor, ComparesTheRoomLeftWithTheBytesNeeded) {
  testing::TempDir dir;
  const auto file = dir.Path() / "not yet" / "there.bin";
  EXPECT_FALSE(DiskTooFullFor(file, 1));
  EXPECT_TRUE(DiskTooFullFor(file, std::numeric_limits<std::uintmax_t>::max()));
}

}  // namespace
}  // namespace forecast::platform
