// A full disk for a test, by the limit on the size of the files a process writes.
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

namespace forecast::testing {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  // The write then fails with EFBIG instead of the process being stopped.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &signalBefore_), 0);
  EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &before_), 0);
  rlimit limit = before_;
  limit.rlim_cur = bytes;
  EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &before_);
  ::sigaction(SIGXFSZ, &signalBefore_, nullptr);
}

}  // namespace forecast::testing
