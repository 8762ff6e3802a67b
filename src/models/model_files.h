#pragma once
// File access of the model programs.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "models/binary_file_format.h"

// File access of the model programs: inputs are found by name without regard
// to case (the suite spells its names in several cases), outputs are written
// through the temporary-file writer so that no half-written file remains.
namespace forecast::models {

struct InputFile {
  std::ifstream stream;  // at the start of the file
  std::uint64_t size = 0;
  std::filesystem::path path;  // as found in the folder
};
// Opens an input file for reading. Throws ModelInputError naming the file when
// it is missing, empty or cannot be opened.
InputFile OpenInputFile(const std::filesystem::path& folder, const std::string& name);

// The bytes of an input file; throws as OpenInputFile does, or when it cannot be read.
std::string ReadInputBytes(const std::filesystem::path& folder, const std::string& name);
// Reads and checks the header of a binary model file opened by OpenInputFile,
// leaving the stream just after it; a count beyond the limits or a size that
// does not fit is refused before anything is sized by the header.
BinaryHeader ReadBinaryHeader(InputFile& input, const std::string& name, BinaryKind kind,
                              std::uint64_t (*payloadBytes)(const BinaryHeader&));
// The bytes of a binary model file whose header ReadBinaryHeader accepted.
std::string ReadBinaryInputBytes(const std::filesystem::path& folder, const std::string& name, BinaryKind kind,
                                 std::uint64_t (*payloadBytes)(const BinaryHeader&));
// The lines of an input text file, CR LF or LF endings.
std::vector<std::string> ReadInputLines(const std::filesystem::path& folder, const std::string& name);

// Writes the bytes through the temporary-file writer; throws ModelInputError when that fails.
void WriteOutputBytes(const std::filesystem::path& file, const std::string& bytes);
// Writes the lines, each ended with CR LF.
void WriteOutputLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// Removes every file of that name in the folder, in any case, so that a stale
// output of an earlier run can never pass for a new one.
void RemoveOutput(const std::filesystem::path& folder, const std::string& name);

}  // namespace forecast::models
