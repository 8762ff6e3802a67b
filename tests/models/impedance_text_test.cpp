/*
 * Checks the text form of the impedance matrix and its check-value report. ParseImpedanceText
 * reads lines that each hold an identification number and an impedance, takes the impedances in
 * row order as a square matrix, and throws ModelInputError with a message naming the file and
 * line. ImpedanceTextLines writes the same layout back, so a written matrix can be parsed again
 * unchanged. ImpedanceStatisticsLines gives the smallest, largest and average impedance, then two
 * four-by-four corners of the matrix.
 */
#include <gtest/gtest.h>

#include "models/impedance_statistics.h"
#include "models/impedance_text.h"
#include "models/model_error.h"

namespace forecast::models {
namespace {

TEST(ImpedanceTextTest, ReadsTheTwoColumnsInMatrixOrder) {
  // The blank line is skipped, "3 13" shows the two columns need not be aligned, and "  4,   5.5"
  // shows a comma between them is accepted; the four impedances make a 2 by 2 matrix.
  const ImpedanceMatrix matrix = ParseImpedanceText(
      {"         1      4.40", "         2     12.70", "", "3 13", "  4,   5.5"}, "IMPD.TXT");
  EXPECT_EQ(matrix.zoneCount, 2);
  EXPECT_EQ(matrix.values, (MatrixValues{4.4, 12.7, 13, 5.5}));
}

TEST(ImpedanceTextTest, RefusesWhatIsNotAFullMatrix) {
  // Ten impedances lie between the squares 9 and 16, so the message names both neighbours; a line
  // of spaces only counts as blank.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {std::vector<std::string>(10, "         1      4.40"), "IMPD.TXT holds 10 impedances; a full zone-to-zone matrix needs a square number of them (9 or 16)."},
      {{"         1     -4.40"}, "IMPD.TXT line 1 holds a negative impedance."},
      {{"         1      4.40", "travel times follow"}, "IMPD.TXT line 2 does not hold an identification number and an impedance: \"travel times follow\"."},
      {{"", "  "}, "IMPD.TXT holds no impedances."},
  };
  for (const auto& [lines, message] : cases) {
    try {
      ParseImpedanceText(lines, "IMPD.TXT");
      // Reached only when the parse returned a matrix; the expected message then names the case
      // that failed.
      ADD_FAILURE() << message;
    } catch (const ModelInputError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST(ImpedanceTextTest, WritesWhatItReads) {
  const ImpedanceMatrix matrix{2, {4.4, 12.7, 100, 0.25}};
  const std::vector<std::string> lines = ImpedanceTextLines(matrix);
  // Each line puts a running number and the impedance with two decimals in two ten-column fields,
  // so the fourth value, 0.25, is written on the line numbered 4.
  EXPECT_EQ(lines[0], "         1      4.40");
  EXPECT_EQ(lines[3], "         4      0.25");
  EXPECT_EQ(ParseImpedanceText(lines, "IMPD.TXT").values, matrix.values);
}

// The values 10i + j run from 11 to 55 and sum to 825; with 55 replaced by 1234.56789 the sum is
// 2004.56789, and its twenty-fifth is the average 80.18.
TEST(ImpedanceStatisticsTest, WritesTheCheckValuesInTheirColumns) {
  ImpedanceMatrix matrix{5, {}};
  for (int i = 1; i <= 5; ++i) {
    for (int j = 1; j <= 5; ++j) matrix.values.push_back(10 * i + j);
  }
  matrix.values[24] = 1234.56789;  // too long for its field: rounded to fit
  const std::vector<std::string> expected = {
      "Smallest zone-to-zone impedance = 11",
      "Largest zone-to-zone impedance = 1234.56789",
      "Average zone-to-zone impedance = 80.18",
      "TOP 1         11      12      13      14",
      "TOP 2         21      22      23      24",
      "TOP 3         31      32      33      34",
      "TOP 4         41      42      43      44",
      "BOTTOM 1      22      23      24      25",
      "BOTTOM 2      32      33      34      35",
      "BOTTOM 3      42      43      44      45",
      "BOTTOM 4      52      53      541234.568",
  };
  EXPECT_EQ(ImpedanceStatisticsLines(matrix), expected);
}

TEST(ImpedanceStatisticsTest, ARegionOfFewerThanFourZonesGivesWhatItHas) {
  const std::vector<std::string> lines = ImpedanceStatisticsLines({2, {1, 2, 3, 4}});
  // The report keeps its eleven lines even for two zones, and a TOP or BOTTOM row with no values
  // keeps only its padded label.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[2], "Average zone-to-zone impedance = 2.5");
  EXPECT_EQ(lines[4], "TOP 2          3       4");
  EXPECT_EQ(lines[5], "TOP 3   ");
}

}  // namespace
}  // namespace forecast::models
