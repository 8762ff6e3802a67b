// File access of the model programs.
#include "models/model_files.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

#include "models/model_error.h"

namespace forecast::models {

namespace fs = std::filesystem;

namespace {

// Lowercases byte by byte, so only letter-case differences match; names of different lengths never
// do.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An error opening or stepping the folder ends the scan quietly with what was found so far, in
// directory order.
std::vector<fs::path> FilesNamedIgnoringCase(const fs::path& folder, const std::string& name) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameNameIgnoringCase(it->path().filename().string(), name)) found.push_back(it->path());
  }
  return found;
}

}  // namespace

// The exact name is tried first. Otherwise the first case-insensitive match is taken; when several
// names differ only in case, directory order picks one.
std::optional<fs::path> FindInFolder(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(folder / name, ec)) return folder / name;
  const std::vector<fs::path> found = FilesNamedIgnoringCase(folder, name);
  if (found.empty()) return std::nullopt;
  return found.front();
}

// Opened at the end so tellg gives the size; a failed open gives -1. Empty files are refused, and
// the stream is rewound before returning.
InputFile OpenInputFile(const fs::path& folder, const std::string& name) {
  const std::optional<fs::path> file = FindInFolder(folder, name);
  if (!file) throw ModelInputError(name + " is missing in " + folder.string() + ".");
  InputFile input;
  input.path = *file;
  input.stream.open(*file, std::ios::binary | std::ios::ate);
  const std::streamoff size = input.stream ? static_cast<std::streamoff>(input.stream.tellg()) : -1;
  if (size < 0) throw ModelInputError(name + " cannot be opened.");
  if (size == 0) throw ModelInputError(name + " is empty.");
  input.size = static_cast<std::uint64_t>(size);
  input.stream.seekg(0);
  return input;
}

std::string ReadInputBytes(const fs::path& folder, const std::string& name) {
  InputFile input = OpenInputFile(folder, name);
  std::string bytes(input.size, '\0');
  if (!input.stream.read(bytes.data(), static_cast<std::streamsize>(input.size))) throw ModelInputError(name + " cannot be read.");
  return bytes;
}

// Reads only the header, or the whole file if it is shorter. The full file size is passed so the
// header check can weigh payloadBytes against the file length without reading the payload.
BinaryHeader ReadBinaryHeader(InputFile& input, const std::string& name, BinaryKind kind,
                              std::uint64_t (*payloadBytes)(const BinaryHeader&)) {
  std::string header(static_cast<std::size_t>(std::min<std::uint64_t>(input.size, kBinaryHeaderSize)), '\0');
  if (!input.stream.read(header.data(), static_cast<std::streamsize>(header.size()))) throw ModelInputError(name + " cannot be read.");
  BinaryReader reader(header, name, input.size);
  return reader.Header(kind, payloadBytes);
}

// A wrong kind or size fails before the whole file is loaded. The stream is then rewound and read
// whole.
std::string ReadBinaryInputBytes(const fs::path& folder, const std::string& name, BinaryKind kind,
                                 std::uint64_t (*payloadBytes)(const BinaryHeader&)) {
  InputFile input = OpenInputFile(folder, name);
  ReadBinaryHeader(input, name, kind, payloadBytes);
  input.stream.seekg(0);
  std::string bytes(input.size, '\0');
  if (!input.stream.read(bytes.data(), static_cast<std::streamsize>(input.size))) throw ModelInputError(name + " cannot be read.");
  return bytes;
}

// Splits on \n and strips one trailing \r. Example: "a\r\nb\n" gives {"a", "b"}; a final newline
// adds no empty line, while inner empty lines are kept. Empty input gives no lines.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadInputLines(const fs::path& folder, const std::string& name) {
  return SplitLines(ReadInputBytes(folder, name));
}

void WriteOutputBytes(const fs::path& file, const std::string& bytes) {
  // The temporary name is hidden, holds the process id and sits in the target's folder, so the
  // rename stays within one file system and readers see the old file or the new one whole.
  const fs::path temporary = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".part");
  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.flush();
      written = static_cast<bool>(out);
    }
  }
  std::error_code ec;
  if (written) fs::rename(temporary, file, ec);
  // On any failure the temporary is removed and the target is left untouched.
  if (!written || ec) {
    fs::remove(temporary, ec);
    throw ModelInputError("Cannot write " + file.filename().string() + " in " + file.parent_path().string() + ".");
  }
}

// Every line ends in \r\n, the last one included.
void WriteOutputLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  WriteOutputBytes(file, bytes);
}

// Removes every case variant of the name; failures are ignored.
void RemoveOutput(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  for (const fs::path& file : FilesNamedIgnoringCase(folder, name)) fs::remove(file, ec);
}

}  // namespace forecast::models
