// A file or folder that cannot be written while the object lives.
#include "support/read_only.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace forecast::testing {

namespace {

// Turns the immutable flag on or off and keeps the other flags. Returns false when the path cannot
// be opened or either ioctl fails.
bool SetImmutable(const std::filesystem::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace

ReadOnly::ReadOnly(std::filesystem::path path) : path_(std::move(path)) {
  before_ = std::filesystem::status(path_).permissions();
  std::filesystem::permissions(path_, before_ & ~(std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                   std::filesystem::perms::others_write));
  // The immutable flag is tried only when clearing the write bits did not stop writing, as for
  // root. holds_ then records whether writing is refused by either means.
  if (::access(path_.c_str(), W_OK) == 0) immutable_ = SetImmutable(path_, true);
  holds_ = ::access(path_.c_str(), W_OK) != 0;
}

ReadOnly::~ReadOnly() {
  // The flag is cleared first, because the mode of an immutable file cannot be changed. Errors
  // while restoring the mode are ignored.
  if (immutable_) SetImmutable(path_, false);
  std::error_code ec;
  std::filesystem::permissions(path_, before_, ec);
}

}  // namespace forecast::testing
