// A file mapped into memory for reading.
#include "models/mapped_file.h"

#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forecast::models {

MappedFile::MappedFile(MappedFile&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Release();
    base_ = std::exchange(other.base_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() { Release(); }

void MappedFile::Release() {
  if (base_ != nullptr) ::munmap(base_, size_);
  base_ = nullptr;
  size_ = 0;
}

std::optional<MappedFile> MappedFile::Map(const std::filesystem::path& file, std::uint64_t bytes) {
  if (bytes == 0) return std::nullopt;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  void* base = MAP_FAILED;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) >= bytes) {
    // Read-only while the pages are put in place: populating a writable
    // private mapping would copy every page at once. Writable afterwards, so
    // that a change copies just the page it touches.
    base = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (base != MAP_FAILED && ::mprotect(base, bytes, PROT_READ | PROT_WRITE) != 0) {
      ::munmap(base, bytes);
      base = MAP_FAILED;
    }
  }
  ::close(fd);
  if (base == MAP_FAILED) return std::nullopt;
  MappedFile mapped;
  mapped.base_ = static_cast<std::byte*>(base);
  mapped.size_ = static_cast<std::size_t>(bytes);
  return mapped;
}

}  // namespace forecast::models
