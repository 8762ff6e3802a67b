// Reading and writing the contents of files: text lines, bytes, copies.
#include "platform/text_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <future>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forecast::platform {

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file) {
  const std::optional<std::string> bytes = ReadFileBytes(file);
  if (!bytes) return std::nullopt;
  return SplitTextLines(*bytes);
}

std::vector<std::string> SplitTextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    size_t length = end - start;
    if (length > 0 && bytes[end - 1] == '\r') --length;
    lines.push_back(bytes.substr(start, length));
    start = end + 1;
  }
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

}  // namespace forecast::platform
