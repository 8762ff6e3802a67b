#pragma once
// The numbers of a zone-by-zone matrix, row after row.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <vector>

#include "models/large_block_allocator.h"
#include "models/mapped_file.h"

namespace forecast::models {

// The numbers of a zone-by-zone matrix, row after row: in memory of their
// own, or, as read from a model file, in the file's own pages (MappedFile).
// Either way they read and change alike; a change of size first moves mapped
// numbers into memory of their own.
class MatrixValues {
 public:
  using value_type = double;
  using iterator = double*;
  using const_iterator = const double*;

  MatrixValues() = default;
  MatrixValues(std::initializer_list<double> values) : owned_(values) {}
  template <typename Iterator>
  MatrixValues(Iterator first, Iterator last) : owned_(first, last) {}
  MatrixValues(const MatrixValues& other) : owned_(other.begin(), other.end()) {}
  MatrixValues& operator=(const MatrixValues& other);
  MatrixValues(MatrixValues&&) noexcept = default;
  MatrixValues& operator=(MatrixValues&&) noexcept = default;

  // `count` numbers that stand in `file` from byte `offset` on (a multiple of
  // 8), mapped rather than read; nothing when the file cannot be mapped.
  static std::optional<MatrixValues> MapFromFile(const std::filesystem::path& file, std::uint64_t offset, std::size_t count);

  double* data() { return mapped_ ? Mapped() : owned_.data(); }
  const double* data() const { return mapped_ ? Mapped() : owned_.data(); }
  std::size_t size() const { return mapped_ ? count_ : owned_.size(); }
  bool empty() const { return size() == 0; }
  double* begin() { return data(); }
  double* end() { return data() + size(); }
  const double* begin() const { return data(); }
  const double* end() const { return data() + size(); }
  double& operator[](std::size_t i) { return data()[i]; }
  const double& operator[](std::size_t i) const { return data()[i]; }

  // As std::vector's; resize leaves new numbers unset (see LargeBlockAllocator).
  void resize(std::size_t count);
  void reserve(std::size_t count);
  void push_back(double value);
  void assign(std::size_t count, double value);
  template <typename Iterator>
  void assign(Iterator first, Iterator last) {
    // Built before the mapped numbers go, which they may be taken from.
    std::vector<double, LargeBlockAllocator<double>> fresh(first, last);
    owned_.swap(fresh);
    mapped_.Release();
    count_ = 0;
  }

  friend bool operator==(const MatrixValues& a, const MatrixValues& b);

 private:
  double* Mapped() const { return reinterpret_cast<double*>(mapped_.Bytes() + offset_); }
  void Own();

  std::vector<double, LargeBlockAllocator<double>> owned_;
  MappedFile mapped_;
  std::size_t offset_ = 0;
  std::size_t count_ = 0;
};

}  // namespace forecast::models
