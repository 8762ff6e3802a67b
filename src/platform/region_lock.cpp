// One writer per region: the lock a program holds while it changes a region.
#include "platform/region_lock.h"

#include "platform/app_path.h"
#include "platform/pause_point.h"
#include "platform/temporary_file.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <cerrno>
#include <charconv>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forecast::platform {

struct RegionWriteLock::Held {
  int fd = -1;
  bool locked = false;
  ~Held() {
    // The name goes first, so that no later writer is named after this one.
    if (locked && ::ftruncate(fd, 0) != 0) {
      // A lock file that cannot be emptied names a holder no longer running, which is checked for.
    }
    ::close(fd);  // releases the lock
  }
};

namespace {

// The regions this process holds, by their VORAN_SYS folder, so that a
// second lock of the same region in the same process shares the first.
std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::string, std::weak_ptr<RegionWriteLock::Held>>& HeldRegions() {
  static std::map<std::string, std::weak_ptr<RegionWriteLock::Held>> regions;
  return regions;
}

// The lock file opened for locking, or -1 when the region cannot hold one.
int OpenLockFile(const std::filesystem::path& file) {
  // Never through a link, and never waiting on a pipe a region might put there.
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd = ::open(file.c_str(), O_RDONLY | flags);
  if (fd < 0) {
    if (errno == ELOOP) throw Failure("The lock file " + file.string() + " is a link; remove it and try again.");
    return -1;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw Failure("The lock file " + file.string() + " is not a plain file; remove it and try again.");
  }
  return fd;
}

// The holder the lock file names, when that process still runs.
std::string NamedHolder(int fd) {
  char text[256];
  const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
  if (read <= 0) return {};
  const std::string line = Trim(std::string(text, static_cast<size_t>(read)));
  const size_t digits = line.find_last_not_of("0123456789");
  if (line.find('\n') != std::string::npos || digits == std::string::npos || digits + 1 >= line.size()) return {};
  int pid = 0;
  const auto [end, ec] = std::from_chars(line.data() + digits + 1, line.data() + line.size(), pid);
  if (ec != std::errc() || pid <= 0) return {};
  if (!ProcessRuns(pid)) return {};
  return line;
}

void NameHolder(int fd, const std::string& program) {
  // Written in place, not renamed: the lock belongs to this very file.
  const std::string line = program + ", process " + std::to_string(::getpid()) + "\r\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size())) {
    // A full disk leaves the holder unnamed; the lock holds all the same.
  }
}

}  // namespace

RegionWriteLock::RegionWriteLock(const std::filesystem::path& appFolder, const std::string& program,
                                 std::chrono::milliseconds wait) {
  const std::filesystem::path system = ResolveAppPath(appFolder, "\\VORAN_SYS");
  std::error_code ec;
  if (!std::filesystem::is_directory(system, ec)) return;
  const std::string key = std::filesystem::weakly_canonical(system, ec).string();

  const std::lock_guard<std::mutex> guard(HeldMutex());
  if (auto shared = HeldRegions()[key].lock()) {
    held_ = std::move(shared);
    return;
  }
  const std::filesystem::path file = system / kRegionLockFile;
  const int fd = OpenLockFile(file);
  if (fd < 0) return;
  auto held = std::make_shared<Held>();
  held->fd = fd;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      // A file system without locks: nothing to hold.
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      const std::string holder = NamedHolder(fd);
      throw RegionInUse("The region " + appFolder.string() + " is in use by " +
                        (holder.empty() ? std::string("another program") : holder) +
                        ". Only one program at a time may change a region; try again when it has finished.");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  held->locked = true;
  NameHolder(fd, program);
  HeldRegions()[key] = held;
  held_ = std::move(held);
  PausePoint("region held");
}

RegionWriteLock::~RegionWriteLock() {
  const std::lock_guard<std::mutex> guard(HeldMutex());
  held_.reset();
}

}  // namespace forecast::platform
