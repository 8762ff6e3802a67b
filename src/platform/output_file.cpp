#include "platform/output_file.h"

#include "platform/app_path.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forecast::platform {

namespace {

bool SameFile(const struct stat& a, const std::filesystem::path& other) {
  struct stat b {};
  return ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether a file under folder (at any depth) is the target's file.
bool HeldUnder(const struct stat& target, const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  for (std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                         ec),
       end;
       !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && SameFile(target, it->path())) return true;
  }
  return false;
}

}  // namespace

void RequireWritableOutput(const std::filesystem::path& target, const std::filesystem::path& appFolder) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return;  // a new file: nothing to overwrite
  if (!S_ISREG(status.st_mode)) {
    throw Failure(target.string() +
                  " is not an ordinary file and is not written to; choose the name of a new or an ordinary file.");
  }
  bool regionFile = HeldUnder(status, ResolveChild(appFolder, "VORAN_SYS")) || HeldUnder(status, ResolveChild(appFolder, "DATA"));
  std::error_code ec;
  // The zone layer: Zone.shp with its .shx, .dbf, .prj and other companions.
  for (std::filesystem::directory_iterator it(appFolder, ec), end; !regionFile && !ec && it != end; it.increment(ec)) {
    regionFile = EqualsNoCase(it->path().stem().string(), "Zone") && SameFile(status, it->path());
  }
  if (regionFile) {
    throw Failure(target.string() + " is one of the region's own files; it is not written over. Choose another name.");
  }
}

TemporaryOutput::TemporaryOutput(const std::filesystem::path& target) : target_(target) {
  static std::atomic<unsigned> counter{0};
  // The target's extension is kept at the end: writers choose their format by it.
  temporary_ = target.parent_path() / ("." + target.stem().string() + "." + std::to_string(::getpid()) + "." +
                                       std::to_string(counter++) + ".tmp" + target.extension().string());
}

TemporaryOutput::~TemporaryOutput() {
  if (committed_) return;
  std::error_code ignored;
  for (const char* companion : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::remove(temporary_.string() + companion, ignored);
  }
}

bool TemporaryOutput::Commit() {
  const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0;
  if (::close(fd) != 0 || !flushed) return false;
  if (!KeepPermissionsOf(target_, temporary_)) return false;
  std::error_code ec;
  std::filesystem::rename(temporary_, target_, ec);
  committed_ = !ec;
  return committed_;
}

}  // namespace forecast::platform
