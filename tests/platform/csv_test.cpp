/*
 * Tests for the CSV reader and writer: quoted fields, a byte order mark and the three line-end
 * styles, a write-then-read round trip, and the refusal of paths that are not regular files or are
 * over a size limit. Each refusal is checked by the exact message that FailureText captures from
 * the failing read.
 */
#include "platform/csv.h"
#include "support/failure_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace forecast::platform {
namespace {

TEST(Csv, QuotedFieldsKeepCommasQuotesAndLineBreaks) {
  // The third line ends after a comma, so it has a second, empty field, and the quoted line break
  // stays inside the first field.
  const auto lines = ParseCsv("F1,F2\r\n\"Total, all\",\"say \"\"hi\"\"\"\n\"two\nlines\",\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], (std::vector<std::string>{"Total, all", "say \"hi\""}));
  EXPECT_EQ(lines[2], (std::vector<std::string>{"two\nlines", ""}));
}

TEST(Csv, ASpreadsheetsByteOrderMarkAndLineEndsAreRead) {
  // The last input has a blank line between the two rows, and the blank line yields no row.
  for (const char* text : {"\xEF\xBB\xBF" "a,b\r\n1,2\r\n", "a,b\n1,2", "a,b\r1,2\r", "\xEF\xBB\xBF\"a\",\"b\"\r\n\r\n1,2"}) {
    EXPECT_EQ(ParseCsv(text), (CsvRows{{"a", "b"}, {"1", "2"}})) << text;
  }
}

TEST(Csv, WrittenLinesReadBackTheSame) {
  const CsvRows rows = {{"Zone", "Name, long", "say \"hi\""}, {"1", "", "two\r\nlines"}};
  forecast::testing::TempDir dir;
  ASSERT_TRUE(WriteCsvFile(dir.Path() / "t.csv", rows));
  EXPECT_EQ(ReadCsvFile(dir.Path() / "t.csv", 1000), rows);
  std::ifstream in(dir.Path() / "t.csv", std::ios::binary);
  std::string first;
  std::getline(in, first);
  // getline stops at the line feed, so the trailing \r shows that lines end in CR LF; fields
  // holding a comma or a quote are quoted, with inner quotes doubled.
  EXPECT_EQ(first, "Zone,\"Name, long\",\"say \"\"hi\"\"\"\r");
}

TEST(Csv, FoldersDevicesAndOversizedFilesAreRefusedUnread) {
  forecast::testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "folder");
  std::ofstream(dir.Path() / "big.csv") << std::string(101, 'x');
  struct Case {
    std::filesystem::path file;
    const char* reason;
  };
  for (const Case& c : {Case{dir.Path() / "folder", "is not a file but a folder."}, Case{"/dev/zero", "is not a file."},
                        Case{dir.Path() / "big.csv", "is larger (101 bytes) than such a file can be (100 bytes)."},
                        Case{dir.Path() / "none.csv", "does not exist."}}) {
    // With a limit of 100 bytes, the 101-byte file is too large; /dev/zero exists but is a device,
    // not a file.
    EXPECT_EQ(forecast::testing::FailureText([&] { ReadCsvFile(c.file, 100); }), c.file.string() + " " + c.reason);
  }
}

}  // namespace
}  // namespace forecast::platform
