#pragma once
// A file mapped into memory for reading.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace forecast::models {

// A file's pages mapped into memory, private to this process: reading them
// takes the pages the system already holds for the file, without zeroing
// fresh memory and copying the bytes into it, which costs more than the
// models' arithmetic on a large matrix. A write changes this process's copy
// of the page only. The programs' inputs are replaced by renaming a new file
// over them, never rewritten in place, so the mapped pages do not change
// under a running program.
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  ~MappedFile();

  // The first `bytes` of the file, or nothing when the file is shorter or
  // cannot be mapped (the caller then reads it the ordinary way).
  static std::optional<MappedFile> Map(const std::filesystem::path& file, std::uint64_t bytes);

  std::byte* Bytes() const { return base_; }
  std::size_t Size() const { return size_; }
  explicit operator bool() const { return base_ != nullptr; }
  void Release();

 private:
  std::byte* base_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace forecast::models
