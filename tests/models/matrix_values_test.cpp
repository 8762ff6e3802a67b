/*
 * Checks MatrixValues, the store of matrix numbers, and the IMPD.BIN writer and reader built on
 * it. MapFromFile(path, offset, count) maps count doubles starting at a byte offset and returns
 * nothing when the file is missing, is a folder, or cannot supply the request. Mapped numbers can
 * be changed, copied, resized and reassigned in memory while the file on disk stays as written.
 */
#include <gtest/gtest.h>

#include "models/impedance_matrix.h"
#include "models/matrix_values.h"
#include "scratch_folder.h"

namespace forecast::models {
namespace {

using testing::ScratchFolder;

ImpedanceMatrix ThreeZones() {
  // Stored row by row, so At(2, 2) is the last value, 9.25.
  return ImpedanceMatrix{3, MatrixValues{1, 2.5, 3, 4, 0, 6, 7, 8, 9.25}};
}

TEST(MatrixValues, AMatrixReadFromItsFileHoldsWhatWasWritten) {
  ScratchFolder folder;
  WriteImpedanceMatrix(folder / "IMPD.BIN", ThreeZones());
  const ImpedanceMatrix read = ReadImpedanceMatrix(folder.Path(), "IMPD.BIN");
  EXPECT_EQ(read.zoneCount, 3);
  EXPECT_EQ(read.values, ThreeZones().values);
  EXPECT_EQ(read.At(2, 2), 9.25);
}

TEST(MatrixValues, MappedNumbersChangeInMemoryOnlyAndKeepTheirValuesThroughAResize) {
  ScratchFolder folder;
  WriteImpedanceMatrix(folder / "IMPD.BIN", ThreeZones());
  const std::string before = testing::ReadBytes(folder / "IMPD.BIN");
  // The nine values of the file written above start 32 bytes in, after its header.
  std::optional<MatrixValues> mapped = MatrixValues::MapFromFile(folder / "IMPD.BIN", 32, 9);
  ASSERT_TRUE(mapped);
  EXPECT_EQ(*mapped, ThreeZones().values);
  (*mapped)[4] = 55;
  EXPECT_EQ((*mapped)[4], 55);
  // The write to index 4 changed only the memory: the file's bytes are the same as before the
  // mapping.
  EXPECT_EQ(testing::ReadBytes(folder / "IMPD.BIN"), before);

  MatrixValues copy = *mapped;
  // Growing past the mapped nine values keeps them, and the copy taken before keeps its own nine,
  // including the 55.
  mapped->resize(10);
  (*mapped)[9] = 10;
  EXPECT_EQ(mapped->size(), 10u);
  EXPECT_EQ((*mapped)[4], 55);
  EXPECT_EQ((*mapped)[8], 9.25);
  EXPECT_EQ(copy.size(), 9u);
  EXPECT_EQ(copy[4], 55);

  // Assigning a mapped matrix its own numbers keeps them.
  MatrixValues again = *MatrixValues::MapFromFile(folder / "IMPD.BIN", 32, 9);
  // The source range lies inside the same storage, so assign must read it before the values are
  // replaced.
  again.assign(again.begin() + 1, again.begin() + 3);
  EXPECT_EQ(again, (MatrixValues{2.5, 3}));
}

TEST(MatrixValues, AFileTooShortOrMissingIsNotMapped) {
  ScratchFolder folder;
  WriteImpedanceMatrix(folder / "IMPD.BIN", ThreeZones());
  EXPECT_FALSE(MatrixValues::MapFromFile(folder / "IMPD.BIN", 32, 10));
  EXPECT_FALSE(MatrixValues::MapFromFile(folder / "IMPD.BIN", 4, 9));
  EXPECT_FALSE(MatrixValues::MapFromFile(folder / "NONE.BIN", 32, 1));
  EXPECT_FALSE(MatrixValues::MapFromFile(folder.Path(), 0, 1));
}

}  // namespace
}  // namespace forecast::models
