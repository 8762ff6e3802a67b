/*
 * Tests ParseEmpCheckList, which reads the number after the colon on each of the first eight lines
 * into slots 1 to 8. Input with too few lines, too many lines or a count that does not fit in
 * sixteen bits is refused.
 */
#include "inputs/emp_check_list.h"

#include <gtest/gtest.h>

namespace forecast::inputs {
namespace {

TEST(EmpCheckList, ReadsTheNumberAfterTheColonOfLinesOneToEight) {
  // "Retail:1 category" yields 1 from its leading digits. "c:" and "d: x" must count as 0, since
  // the eight slots sum to 3. The ninth line's 9 is never read.
  const auto counts = ParseEmpCheckList({"Basic: 2", "Retail:1 category", "a: 0", "b: 0", "c:", "d: x", "e: 0",
                                         "f: 0", "ignored: 9"});
  ASSERT_TRUE(counts);
  EXPECT_EQ((*counts)[1], 2);
  EXPECT_EQ((*counts)[2], 1);
  int sum = 0;
  for (int k = 1; k <= 8; ++k) sum += (*counts)[static_cast<size_t>(k)];
  EXPECT_EQ(sum, 3);
}

TEST(EmpCheckList, FailsWithoutEightLinesOrWithACountBeyondSixteenBits) {
  EXPECT_FALSE(ParseEmpCheckList({"a: 1", "b: 1"}));
  // 70000 is past the sixteen-bit range, so the whole list is refused.
  EXPECT_FALSE(ParseEmpCheckList({"a: 70000", "b: 0", "c: 0", "d: 0", "e: 0", "f: 0", "g: 0", "h: 0"}));
  // A list of 101 lines is refused even though each line is well formed.
  EXPECT_FALSE(ParseEmpCheckList(std::vector<std::string>(101, "a: 0")));
}

}  // namespace
}  // namespace forecast::inputs
