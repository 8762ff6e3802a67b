#include "platform/text_file.h"

#include <openssl/evp.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <future>
#include <memory>
#include <regex>
#include <sstream>
#include <system_error>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forecast::platform {

namespace {
std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
  static std::atomic<unsigned> counter{0};
  std::ostringstream name;
  name << '.' << file.filename().string() << '.' << ::getpid() << '.' << counter++ << ".tmp";
  return file.parent_path() / name.str();
}

// The process id in the name of a temporary file of this program, or 0 when
// it is not one: TemporaryBeside's form, TemporaryOutput's (the target's
// extension after it), a database journal beside either, and a conversion's
// ".NAME.import-<pid>.tmp".
pid_t TemporaryOwner(const std::string& name) {
  // The file's own name is matched lazily, so that the process id is the first number after it.
  static const std::regex form(R"(^\..+?\.(?:import-)?([0-9]{1,9})(\.[0-9]+)?\.tmp(\.[A-Za-z0-9]{1,8})?(-journal|-wal|-shm)?$)");
  std::smatch match;
  if (!std::regex_match(name, match, form)) return 0;
  return static_cast<pid_t>(std::stol(match[1].str()));
}

}  // namespace

bool ProcessRuns(long pid) {
  return pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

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

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

namespace {

// Fills a new temporary beside the file and, when every step succeeded, puts
// it in the file's place: written, flushed to the disk (unless it is a working
// file), closed, given the replaced file's permissions, renamed. On any
// failure nothing is left behind.
bool ReplaceThroughTemporary(const std::filesystem::path& file, Durability durability,
                             const std::function<bool(int fd)>& fill) {
  // Only a file is replaced: never a folder, a device such as /dev/full, or a pipe.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
  const std::filesystem::path temporary = TemporaryBeside(file);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // Every write, the flush to the disk and the close are checked: a full disk
  // may show itself at any of them.
  bool ok = fill(fd);
  ok = ok && (durability == Durability::WorkingFile || ::fsync(fd) == 0);
  ok = ::close(fd) == 0 && ok;
  ok = ok && KeepPermissionsOf(file, temporary);
  if (ok) {
    std::filesystem::rename(temporary, file, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temporary, ec);
  return ok;
}

bool WriteAll(int fd, const char* data, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t written = ::write(fd, data + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// Reads up to `size` bytes, fewer only at the end of the file; -1 on an error.
ssize_t ReadFull(int fd, char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, data + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// A file descriptor that closes itself.
class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_;
};

constexpr size_t kChunk = size_t{1} << 18;

// True when the target is a file of `size` bytes equal to those of the open source.
bool HoldsSameBytes(int source, off_t size, const std::filesystem::path& target) {
  struct stat targetStatus {};
  if (::stat(target.c_str(), &targetStatus) != 0 || !S_ISREG(targetStatus.st_mode) || targetStatus.st_size != size) {
    return false;
  }
  OpenFile other(target);
  if (!other.IsOpen()) return false;
  std::vector<char> a(kChunk), b(kChunk);
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(source, a.data(), kChunk, at);
    if (got < 0) return false;
    if (ReadFull(other.fd(), b.data(), static_cast<size_t>(got)) != got) return false;
    if (got == 0) return at == size;
    if (std::memcmp(a.data(), b.data(), static_cast<size_t>(got)) != 0) return false;
    at += got;
  }
}

// Copies the whole open source into the open target, in the kernel where it can.
bool CopyBytes(int source, int target) {
  for (;;) {
    const ssize_t copied = ::copy_file_range(source, nullptr, target, nullptr, kChunk * 16, 0);
    if (copied == 0) return true;
    if (copied > 0) continue;
    if (errno == EINTR) continue;
    // Not offered between these file systems: the bytes go through this process.
    if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) break;
    return false;
  }
  std::vector<char> buffer(kChunk);
  for (;;) {
    const ssize_t got = ReadFull(source, buffer.data(), buffer.size());
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(target, buffer.data(), static_cast<size_t>(got))) return false;
  }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes, Durability durability) {
  return ReplaceThroughTemporary(file, durability, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

bool WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines, Durability durability) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return WriteFileAtomically(file, bytes, durability);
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

bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target,
                       Durability durability) {
  OpenFile in(source);
  struct stat sourceStatus {};
  if (!in.IsOpen() || ::fstat(in.fd(), &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode)) return false;
  // A target that already holds these bytes is left as it is: the same data
  // need not be written and flushed to the disk again.
  if (HoldsSameBytes(in.fd(), sourceStatus.st_size, target)) return true;
  // The comparison may have read the source: the copy starts at its beginning.
  if (::lseek(in.fd(), 0, SEEK_SET) != 0) return false;
  return ReplaceThroughTemporary(target, durability, [&](int fd) { return CopyBytes(in.fd(), fd); });
}

std::vector<bool> CopyFilesReplacing(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& copies,
                                     Durability durability) {
  std::vector<std::future<bool>> others;
  for (size_t i = 1; i < copies.size(); ++i) {
    const auto& [source, target] = copies[i];
    try {
      others.push_back(std::async(std::launch::async, [&copy = copies[i], durability] { return CopyFileReplacing(copy.first, copy.second, durability); }));
    } catch (const std::system_error&) {
      // No thread to be had: this copy is made here, in turn.
      std::promise<bool> done;
      done.set_value(CopyFileReplacing(source, target, durability));
      others.push_back(done.get_future());
    }
  }
  std::vector<bool> copied;
  if (!copies.empty()) copied.push_back(CopyFileReplacing(copies.front().first, copies.front().second, durability));
  for (std::future<bool>& other : others) copied.push_back(other.get());
  return copied;
}

bool DiskTooFullFor(const std::filesystem::path& file, std::uintmax_t bytes) {
  std::error_code ec;
  std::filesystem::path folder = file.parent_path();
  while (!folder.empty() && !std::filesystem::exists(folder, ec) && folder != folder.parent_path()) folder = folder.parent_path();
  const std::filesystem::space_info space = std::filesystem::space(folder.empty() ? "." : folder, ec);
  return !ec && space.available < bytes;
}

std::optional<std::string> FileChecksum(const std::filesystem::path& file) {
  OpenFile in(file);
  if (!in.IsOpen()) return std::nullopt;
  // OpenSSL's digest uses the processor's SHA instructions where it has them.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::vector<char> buffer(kChunk);
  for (;;) {
    const ssize_t got = ReadFull(in.fd(), buffer.data(), buffer.size());
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got)) != 1) return std::nullopt;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace forecast::platform
