/*
 * Checks the text helpers by comparing their results on small literal inputs. The helpers split on
 * one separator or on runs of blanks and commas, trim and cut fixed columns, pad to a width, and
 * put lists and counts into words.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace forecast::platform {
namespace {

using Parts = std::vector<std::string>;

TEST(Split, SingleSeparatorsKeepEmptyPartsRunsDoNot) {
  // A single separator keeps every empty field, including the one after a trailing comma.
  // SplitWords and SplitValues treat a run of blanks (and, for SplitValues, commas) as one break
  // and drop empties.
  EXPECT_EQ(Split("a,,b,", ','), (Parts{"a", "", "b", ""}));
  EXPECT_EQ(SplitWords("  120   5 4 "), (Parts{"120", "5", "4"}));
  EXPECT_EQ(SplitWords("a\tb\r\n"), (Parts{"a", "b"}));
  EXPECT_EQ(SplitValues(" 1, 2.5 ,,3\t4\r"), (Parts{"1", "2.5", "3", "4"}));
  EXPECT_EQ(SplitValues(" , "), Parts{});
}

TEST(Columns, CutTrimAndPad) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(ColumnText("   12  3.5", 0, 5), "12");
  EXPECT_EQ(ColumnText("   12  3.5", 5, 10), "3.5");
  // A start past the end of the text gives an empty string rather than failing.
  EXPECT_EQ(ColumnText("   12", 10, 5), "");
  EXPECT_EQ(LeftAligned("ab", 4), "ab  ");
  EXPECT_EQ(RightAligned("ab", 4), "  ab");
  EXPECT_EQ(RightAligned("abcdef", 4), "abcdef");
}

TEST(Words, ListsAndCounts) {
  EXPECT_EQ(ListInWords({}), "");
  EXPECT_EQ(ListInWords({"a"}), "a");
  EXPECT_EQ(ListInWords({"a", "b"}), "a and b");
  EXPECT_EQ(ListInWords({"a", "b", "c"}), "a, b and c");
  // With a limit of 2 on four names, two are listed and the other two are counted as "2 more". A
  // limit equal to the count lists them all.
  EXPECT_EQ(ListInWords({"a", "b", "c", "d"}, 2), "a, b and 2 more");
  EXPECT_EQ(ListInWords({"a", "b", "c"}, 3), "a, b and c");
  EXPECT_EQ(CountOf(0, "run"), "0 runs");
  EXPECT_EQ(CountOf(1, "run"), "1 run");
  EXPECT_EQ(CountOf(281, "zone"), "281 zones");
}

}  // namespace
}  // namespace forecast::platform
