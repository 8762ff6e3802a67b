// Finding, reading and writing the model programs' files.
#include "models/model_files.h"

#include <algorithm>

#include "models/model_error.h"
#include "platform/app_path.h"
#include "platform/text_file.h"

namespace forecast::models {

namespace fs = std::filesystem;

InputFile OpenInputFile(const fs::path& folder, const std::string& name) {
  const std::optional<fs::path> file = platform::FindChild(folder, name);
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

BinaryHeader ReadBinaryHeader(InputFile& input, const std::string& name, BinaryKind kind,
                              std::uint64_t (*payloadBytes)(const BinaryHeader&)) {
  std::string header(static_cast<std::size_t>(std::min<std::uint64_t>(input.size, kBinaryHeaderSize)), '\0');
  if (!input.stream.read(header.data(), static_cast<std::streamsize>(header.size()))) throw ModelInputError(name + " cannot be read.");
  BinaryReader reader(header, name, input.size);
  return reader.Header(kind, payloadBytes);
}

std::string ReadBinaryInputBytes(const fs::path& folder, const std::string& name, BinaryKind kind,
                                 std::uint64_t (*payloadBytes)(const BinaryHeader&)) {
  InputFile input = OpenInputFile(folder, name);
  ReadBinaryHeader(input, name, kind, payloadBytes);
  input.stream.seekg(0);
  std::string bytes(input.size, '\0');
  if (!input.stream.read(bytes.data(), static_cast<std::streamsize>(input.size))) throw ModelInputError(name + " cannot be read.");
  return bytes;
}

std::vector<std::string> ReadInputLines(const fs::path& folder, const std::string& name) {
  return platform::SplitTextLines(ReadInputBytes(folder, name));
}

namespace {

[[noreturn]] void ThrowNotWritten(const fs::path& file) {
  throw ModelInputError("Cannot write " + file.filename().string() + " in " + file.parent_path().string() + ".");
}

}  // namespace

void WriteOutputBytes(const fs::path& file, const std::string& bytes) {
  if (!platform::WriteFileAtomically(file, bytes)) ThrowNotWritten(file);
}

void WriteOutputLines(const fs::path& file, const std::vector<std::string>& lines) {
  if (!platform::WriteTextLines(file, lines)) ThrowNotWritten(file);
}

void RemoveOutput(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  for (const fs::path& file : platform::ChildrenNamed(folder, name)) fs::remove(file, ec);
}

}  // namespace forecast::models
