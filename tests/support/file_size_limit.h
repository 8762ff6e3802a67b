#pragma once

// A full disk for a test: while the object lives, no write of this process
// reaches past the given size of a file; it fails with EFBIG instead.

#include <csignal>
#include <sys/resource.h>

namespace forecast::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  struct sigaction signalBefore_ {};
};

}  // namespace forecast::testing
