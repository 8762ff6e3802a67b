#include "platform/text_file.h"

#include <QCryptographicHash>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace forecast::platform {

namespace {
std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
  static std::atomic<unsigned> counter{0};
  std::ostringstream name;
  name << '.' << file.filename().string() << '.' << ::getpid() << '.' << counter++ << ".tmp";
  return file.parent_path() / name.str();
}

// The process id in a name of TemporaryBeside's form, or 0 when it is not one.
pid_t TemporaryOwner(const std::string& name) {
  // The file's own name is matched lazily, so that the process id is the first number after it.
  static const std::regex form(R"(^\..+?\.([0-9]{1,9})(\.[0-9]+)?\.tmp$)");
  std::smatch match;
  if (!std::regex_match(name, match, form)) return 0;
  return static_cast<pid_t>(std::stol(match[1].str()));
}

bool ProcessRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

bool KeepPermissionsOf(const std::filesystem::path& replaced, const std::filesystem::path& temporary) {
  std::error_code ec;
  const auto status = std::filesystem::status(replaced, ec);
  if (!std::filesystem::is_regular_file(status)) return true;  // a new file keeps the usual defaults
  std::filesystem::permissions(temporary, status.permissions(), std::filesystem::perm_options::replace, ec);
  return !ec;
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
    const pid_t owner = TemporaryOwner(it->path().filename().string());
    if (owner > 0 && !ProcessRuns(owner)) stale.push_back(it->path());
  }
  int removed = 0;
  for (const std::filesystem::path& file : stale) {
    std::error_code removeError;
    if (std::filesystem::remove(file, removeError)) ++removed;
  }
  return removed;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  if (in.bad()) return std::nullopt;
  return lines;
}

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes) {
  // Only a file is replaced: never a folder, a device such as /dev/full, or a pipe.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
  const std::filesystem::path temporary = TemporaryBeside(file);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // Every write, the flush to the disk and the close are checked: a full disk
  // may show itself at any of them, and then nothing is left behind.
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    ok = written > 0;
    if (ok) done += static_cast<size_t>(written);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && KeepPermissionsOf(file, temporary);
  if (ok) {
    std::filesystem::rename(temporary, file, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temporary, ec);
  return ok;
}

bool WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return WriteFileAtomically(file, bytes);
}

bool IsUsableFile(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > 0 && !ec;
}

bool RemoveFileIfExists(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return !ec;
}

bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  return WriteFileAtomically(target, bytes);
}

bool DiskTooFullFor(const std::filesystem::path& file, std::uintmax_t bytes) {
  std::error_code ec;
  std::filesystem::path folder = file.parent_path();
  while (!folder.empty() && !std::filesystem::exists(folder, ec) && folder != folder.parent_path()) folder = folder.parent_path();
  const std::filesystem::space_info space = std::filesystem::space(folder.empty() ? "." : folder, ec);
  return !ec && space.available < bytes;
}

std::optional<std::string> FileChecksum(const std::filesystem::path& file) {
  QFile in(QString::fromStdString(file.string()));
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&in)) return std::nullopt;
  return hash.result().toHex().toStdString();
}

}  // namespace forecast::platform
