// Replacing several files as one: all the new files or all the old ones,
// whenever a kill comes.
#include <gtest/gtest.h>

#include "platform/file_set.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace forecast::platform {
namespace {

std::string Bytes(const std::filesystem::path& file) { return ReadFileBytes(file).value_or("<missing>"); }

TEST(FileSetTest, ReplacesWritesAndRemovesAsOneSet) {
  testing::TempDir dir;
  const auto a = dir.Path() / "a.txt", b = dir.Path() / "b.txt", c = dir.Path() / "c.txt";
  ASSERT_TRUE(WriteFileAtomically(a, "old a"));
  ASSERT_TRUE(WriteFileAtomically(c, "old c"));
  const auto journal = dir.Path() / "set.journal";
  ReplaceFileSet(journal, {{a, "new a"}, {b, "new b"}, {c, std::nullopt}});
  EXPECT_EQ(Bytes(a), "new a");
  EXPECT_EQ(Bytes(b), "new b");
  EXPECT_FALSE(std::filesystem::exists(c));
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "set.journal.staging"));
}

// A kill at each point of a replacement, as the files it leaves show it.
TEST(FileSetTest, AKilledReplacementLeavesTheOldSetOrCompletesTheNew) {
  testing::TempDir dir;
  const auto a = dir.Path() / "a.txt", b = dir.Path() / "b.txt";
  const auto journal = dir.Path() / "set.journal";
  const auto staging = dir.Path() / "set.journal.staging";
  const auto start = [&] {
    ASSERT_TRUE(WriteFileAtomically(a, "old a"));
    ASSERT_TRUE(WriteFileAtomically(b, "old b"));
    std::filesystem::create_directories(staging);
    ASSERT_TRUE(WriteFileAtomically(staging / "1-a.txt", "new a"));
    ASSERT_TRUE(WriteFileAtomically(staging / "2-b.txt", "new b"));
  };
  // Killed while staging, before the journal: the old set stays.
  start();
  EXPECT_TRUE(FinishFileSetReplacement(journal));
  EXPECT_EQ(Bytes(a), "old a");
  EXPECT_EQ(Bytes(b), "old b");
  EXPECT_FALSE(std::filesystem::exists(staging));
  // Killed after the journal and the first rename: the rest follows.
  start();
  ASSERT_TRUE(WriteTextLines(journal, {"put\t1-a.txt\t" + a.string(), "put\t2-b.txt\t" + b.string()}));
  std::filesystem::rename(staging / "1-a.txt", a);
  EXPECT_TRUE(FinishFileSetReplacement(journal));
  EXPECT_EQ(Bytes(a), "new a");
  EXPECT_EQ(Bytes(b), "new b");
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_FALSE(FinishFileSetReplacement(journal));
}

}  // namespace
}  // namespace forecast::platform
