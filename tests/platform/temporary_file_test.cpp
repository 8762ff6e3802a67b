// The one writer through a temporary file: what it leaves, what a failure at
// each step leaves, and the clean-up of temporaries of killed processes.
#include "platform/temporary_file.h"
#include "platform/text_file.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// This test program stands in for the system's fsync and close, so that a
// flush or a close that fails, as on a full or a lost network disk, can be
// had on demand. Unarmed they do what the system does.
namespace {
std::atomic<bool> failNextFsync{false};
std::atomic<bool> failNextClose{false};
}  // namespace

extern "C" int fsync(int fd) {
  if (failNextFsync.exchange(false)) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int close(int fd) {
  const int closed = static_cast<int>(::syscall(SYS_close, fd));
  // The descriptor is gone either way, as when the system reports a late write error.
  if (closed == 0 && failNextClose.exchange(false)) {
    errno = EIO;
    return -1;
  }
  return closed;
}

namespace forecast::platform {
namespace {

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TemporaryFile, AWriteReplacesTheFileWholeAndLeavesNoTemporary) {
  testing::TempDir dir;
  const auto file = dir.Path() / "DRMFCST05BL.TXT";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  // A second name of the old file: a write into the old file would show through it.
  std::filesystem::create_hard_link(file, dir.Path() / "earlier");
  ASSERT_TRUE(WriteTextLines(file, {"1  4.40", "", "2\t3.10"}));
  EXPECT_EQ(ReadFileBytes(file), "1  4.40\r\n\r\n2\t3.10\r\n");
  EXPECT_EQ(ReadFileBytes(dir.Path() / "earlier"), "old");
  const std::string binary("\0\r\n\xff", 4);
  ASSERT_TRUE(WriteFileAtomically(file, binary, Durability::WorkingFile));
  EXPECT_EQ(ReadFileBytes(file), binary);
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"DRMFCST05BL.TXT", "earlier"}));
}

// Whatever step fails, the old file stays as it was and no temporary is left.
TEST(TemporaryFile, AFailureAtAnyStepLeavesTheOldFile) {
  const struct {
    const char* step;
    std::function<bool(const std::filesystem::path&)> write;
  } cases[] = {
      {"write", [](const auto& file) {
         const forecast::testing::FileSizeLimit full(4096);
         return WriteFileAtomically(file, std::string(10000, 'n'));
       }},
      {"filling", [](const auto& file) { return ReplaceThroughTemporary(file, Durability::Flushed, [](int) { return false; }); }},
      {"fsync", [](const auto& file) {
         failNextFsync = true;
         return WriteFileAtomically(file, "new");
       }},
      {"close", [](const auto& file) {
         failNextClose = true;
         return WriteFileAtomically(file, "new");
       }},
      {"close of a working file", [](const auto& file) {
         failNextClose = true;
         return WriteFileAtomically(file, "new", Durability::WorkingFile);
       }},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    const auto file = dir.Path() / "EMPAL05BL.out";
    ASSERT_TRUE(WriteFileAtomically(file, "old"));
    EXPECT_FALSE(c.write(file)) << c.step;
    EXPECT_FALSE(failNextFsync.exchange(false)) << c.step << ": the flush was never tried";
    EXPECT_FALSE(failNextClose.exchange(false)) << c.step << ": the close was never tried";
    EXPECT_EQ(ReadFileBytes(file), "old") << c.step;
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"EMPAL05BL.out"}) << c.step;
  }
}

TEST(TemporaryFile, AWorkingFileIsNotFlushed) {
  testing::TempDir dir;
  failNextFsync = true;
  EXPECT_TRUE(WriteFileAtomically(dir.Path() / "EMPAL05BL.CRD", "card", Durability::WorkingFile));
  EXPECT_TRUE(failNextFsync.exchange(false));
}

TEST(TemporaryFile, AnOutputOfAPathWriterIsPutInPlaceOnlyOnCommit) {
  testing::TempDir dir;
  const auto target = dir.Path() / "BL_FORCST_OUT.mdb";
  ASSERT_TRUE(WriteFileAtomically(target, "old"));
  {
    TemporaryOutput output(target);
    // Hidden beside the target, the extension last, for writers that choose the format by it.
    EXPECT_EQ(output.Path().parent_path(), dir.Path());
    EXPECT_EQ(output.Path().extension(), ".mdb");
    EXPECT_EQ(output.Path().filename().string().front(), '.');
    EXPECT_EQ(TemporaryOwner(output.Path().filename().string()), ::getpid());
    std::ofstream(output.Path()) << "unfinished";
    std::ofstream(output.Path().string() + "-journal") << "journal";
  }
  EXPECT_EQ(ReadFileBytes(target), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"BL_FORCST_OUT.mdb"});

  for (const bool flushFails : {true, false}) {
    TemporaryOutput output(target);
    std::ofstream(output.Path()) << "new";
    failNextFsync = flushFails;
    EXPECT_EQ(output.Commit(), !flushFails);
    EXPECT_EQ(ReadFileBytes(target), flushFails ? "old" : "new");
  }
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"BL_FORCST_OUT.mdb"});
}

TEST(TemporaryFile, EachTemporaryHasANameOfItsOwn) {
  const std::filesystem::path file = "/region/GIS/DRMFCST05BL.TXT";
  const auto first = TemporaryPathFor(file);
  const auto second = TemporaryPathFor(file);
  EXPECT_NE(first, second);
  const std::string pid = std::to_string(::getpid());
  EXPECT_EQ(first.parent_path(), file.parent_path());
  EXPECT_TRUE(first.filename().string().starts_with(".DRMFCST05BL." + pid + ".")) << first;
  EXPECT_TRUE(first.filename().string().ends_with(".tmp.TXT")) << first;
  EXPECT_EQ(TemporaryPathFor("/region/IMPD").filename().string().ends_with(".tmp"), true);
}

// What a killed process left goes, by this version's names and those of
// older ones; what a running program writes, and files of others, stay.
TEST(TemporaryFile, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
  testing::TempDir dir;
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);  // its id now names no process
  const std::string dead = std::to_string(child);
  const std::string alive = std::to_string(getpid());
  const std::vector<std::pair<std::string, bool>> files = {
      // This version's, of any writer, with a database's journals.
      {"GIS/.DRMFCST05BL." + dead + ".80.tmp.TXT", false},
      {"VORAN_SYS/.BL_FORCST_OUT." + dead + ".0.tmp.mdb", false},
      {"VORAN_SYS/.BL_FORCST_OUT." + dead + ".0.tmp.mdb-journal", false},
      {"VORAN_SYS/.BL_FORCST_OUT." + dead + ".0.tmp.mdb-wal", false},
      {".map." + dead + ".0.tmp.gpkg", false},
      {"DATA/.IMPD." + dead + ".4.tmp", false},
      // A converted copy's own temporary.
      {"VORAN_SYS/..BL_FORCST_IN." + dead + ".1.tmp." + dead + ".2.tmp.mdb", false},
      // Older versions': the counter before the extension, none at all, a
      // conversion's, a model program's output.
      {"VORAN_SYS/FORECASTING/.DRMEMP.BIN." + dead + ".0.tmp", false},
      {"VORAN_SYS/.EmploymentWeightedDensity.mdb." + dead + ".tmp", false},
      {"VORAN_SYS/.BL_FORCST_OUT.mdb." + dead + ".tmp-journal", false},
      {"VORAN_SYS/..BL_FORCST_IN.mdb." + dead + ".tmp.import-" + dead + ".tmp", false},
      {"VORAN_SYS/FORECASTING/.EMPAL05BL.out." + dead + ".part", false},
      {"VORAN_SYS/FORECASTING/.DRMEMP.BIN." + dead + ".part", false},
      // A running process's, and names that are no temporary of this program.
      {"GIS/.DRMFCST05BL." + alive + ".3.tmp.TXT", true},
      {"VORAN_SYS/.BL_FORCST_OUT.mdb." + alive + ".tmp", true},
      {"VORAN_SYS/FORECASTING/.EMPAL05BL.out." + alive + ".part", true},
      {"GIS/DRMFCST05BL." + dead + ".0.tmp.TXT", true},
      {"GIS/.notes.tmp", true},
      {"GIS/.notes.part", true},
      {"GIS/.DRMFCST05BL.TXT.12x.0.tmp", true},
      {"GIS/report." + dead + ".part", true},
  };
  for (const auto& [name, kept] : files) {
    std::filesystem::create_directories((dir.Path() / name).parent_path());
    std::ofstream(dir.Path() / name) << "x";
  }
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path()), 13);
  for (const auto& [name, kept] : files) EXPECT_EQ(std::filesystem::exists(dir.Path() / name), kept) << name;
}

}  // namespace
}  // namespace forecast::platform
