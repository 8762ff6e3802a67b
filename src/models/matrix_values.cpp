// The numbers of a zone-by-zone matrix, row after row.
#include "models/matrix_values.h"

#include <algorithm>

namespace forecast::models {

// Goes through assign, which builds the new block before any mapping is released. Self-assignment
// is skipped.
MatrixValues& MatrixValues::operator=(const MatrixValues& other) {
  if (this != &other) assign(other.begin(), other.end());
  return *this;
}

// The offset must be a multiple of 8 so that the mapped doubles are aligned. Example: offset 16
// and 1000 numbers map 8,016 bytes.
std::optional<MatrixValues> MatrixValues::MapFromFile(const std::filesystem::path& file, std::uint64_t offset, std::size_t count) {
  if (offset % sizeof(double) != 0 || count == 0) return std::nullopt;
  std::optional<MappedFile> mapped = MappedFile::Map(file, offset + std::uint64_t{count} * sizeof(double));
  if (!mapped) return std::nullopt;
  MatrixValues values;
  values.mapped_ = std::move(*mapped);
  values.offset_ = static_cast<std::size_t>(offset);
  values.count_ = count;
  return values;
}

// Copies the mapped numbers into owned memory and unmaps them. count_ is reset, so size() falls
// back to owned_. Every size-changing call runs this first.
void MatrixValues::Own() {
  if (!mapped_) return;
  owned_.assign(Mapped(), Mapped() + count_);
  mapped_.Release();
  count_ = 0;
}

void MatrixValues::resize(std::size_t count) {
  Own();
  owned_.resize(count);
}

void MatrixValues::reserve(std::size_t count) {
  Own();
  owned_.reserve(count);
}

void MatrixValues::push_back(double value) {
  Own();
  owned_.push_back(value);
}

// A fill needs none of the mapped numbers, so the mapping is dropped without copying.
void MatrixValues::assign(std::size_t count, double value) {
  mapped_.Release();
  count_ = 0;
  owned_.assign(count, value);
}

// Compares number by number whether mapped or owned; unequal sizes are unequal.
bool operator==(const MatrixValues& a, const MatrixValues& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace forecast::models
