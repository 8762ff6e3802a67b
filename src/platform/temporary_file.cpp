// The one writer through a temporary file, its names, and the clean-up of
// the temporaries killed processes left.
#include "platform/temporary_file.h"

#include <atomic>
#include <cerrno>
#include <regex>
#include <string_view>
#include <system_error>
#include <vector>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace forecast::platform {

namespace {

// Flushes the filled temporary behind fd (unless a working file), closes fd
// in any case, and renames the temporary over the file with the file's
// permissions. The caller removes the temporary when this fails.
bool PutInPlace(int fd, const std::filesystem::path& temporary, const std::filesystem::path& file,
                Durability durability) {
  bool ok = durability == Durability::WorkingFile || ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && KeepPermissionsOf(file, temporary);
  if (!ok) return false;
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  return !ec;
}

}  // namespace

void RemoveTemporary(const std::filesystem::path& temporary) {
  std::error_code ignored;
  for (const char* companion : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::remove(temporary.string() + companion, ignored);
  }
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& file) {
  static std::atomic<unsigned> counter{0};
  return file.parent_path() / ("." + file.stem().string() + "." + std::to_string(::getpid()) + "." +
                               std::to_string(counter++) + ".tmp" + file.extension().string());
}

bool KeepPermissionsOf(const std::filesystem::path& replaced, const std::filesystem::path& temporary) {
  std::error_code ec;
  const auto status = std::filesystem::status(replaced, ec);
  if (!std::filesystem::is_regular_file(status)) return true;  // a new file keeps the usual defaults
  std::filesystem::permissions(temporary, status.permissions(), std::filesystem::perm_options::replace, ec);
  return !ec;
}

bool ReplaceThroughTemporary(const std::filesystem::path& file, Durability durability,
                             const std::function<bool(int fd)>& fill) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
  const std::filesystem::path temporary = TemporaryPathFor(file);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = fill(fd);
  if (ok) {
    ok = PutInPlace(fd, temporary, file, durability);
  } else {
    ::close(fd);
  }
  if (!ok) std::filesystem::remove(temporary, ec);
  return ok;
}

TemporaryOutput::TemporaryOutput(const std::filesystem::path& target)
    : target_(target), temporary_(TemporaryPathFor(target)) {}

TemporaryOutput::~TemporaryOutput() {
  if (!committed_) RemoveTemporary(temporary_);
}

bool TemporaryOutput::Commit() {
  const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  committed_ = PutInPlace(fd, temporary_, target_, Durability::Flushed);
  return committed_;
}

long TemporaryOwner(const std::string& name) {
  // A database writer's journal beside a temporary belongs to the same owner.
  std::string_view base = name;
  for (std::string_view journal : {"-journal", "-wal", "-shm"}) {
    if (base.ends_with(journal)) {
      base.remove_suffix(journal.size());
      break;
    }
  }
  // Each form holds the owner's process id as its one group.
  static const std::regex kForms[] = {
      // TemporaryPathFor's.
      std::regex(R"(\..+?\.([0-9]{1,9})\.[0-9]+\.tmp(\.[^.]+)?)"),
      // Older versions': a database or a converted copy without the counter,
      // an Access conversion, a model program's output.
      std::regex(R"(\..+?\.([0-9]{1,9})\.tmp)"),
      std::regex(R"(\..+?\.import-([0-9]{1,9})\.tmp)"),
      std::regex(R"(\..+?\.([0-9]{1,9})\.part)"),
  };
  const std::string candidate(base);
  for (const std::regex& form : kForms) {
    std::smatch match;
    if (std::regex_match(candidate, match, form)) return std::stol(match[1].str());
  }
  return 0;
}

bool ProcessRuns(long pid) {
  return pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> stale;
  std::error_code ec;
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  for (std::filesystem::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    // Links could lead outside the region.
    if (it->is_symlink(entryError)) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(entryError)) continue;
    const long owner = TemporaryOwner(it->path().filename().string());
    if (owner > 0 && !ProcessRuns(owner)) stale.push_back(it->path());
  }
  int removed = 0;
  for (const std::filesystem::path& file : stale) {
    std::error_code removeError;
    if (std::filesystem::remove(file, removeError)) ++removed;
  }
  return removed;
}

}  // namespace forecast::platform
