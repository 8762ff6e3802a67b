#pragma once
// Text files read with either line ending and written with CR LF through a temporary file.

// Reading and writing the contents of files: text lines, bytes, copies.

#include "platform/temporary_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forecast::platform {

// Reads a text file into lines; lines may end with CR LF or LF alone. Nothing
// when the file is missing or cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file);
// The lines of a text file's bytes, as ReadTextLines reads them.
std::vector<std::string> SplitTextLines(const std::string& bytes);

// The bytes of a file, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

// Writes the lines, each ended by CR LF, through the temporary-file writer, so
// a failed write never leaves a half-written file.
bool WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                    Durability durability = Durability::Flushed);
// Writes raw bytes the same safe way. A replaced file keeps its permissions.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes,
                         Durability durability = Durability::Flushed);

// The program counts a file of zero length as missing.
bool IsUsableFile(const std::filesystem::path& file);
bool RemoveFileIfExists(const std::filesystem::path& file);
// Copies through a temporary file, replacing an existing target. A target
// that already holds the source's bytes is left as it is.
bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target,
                       Durability durability = Durability::Flushed);
// Makes several copies (source, target) as CopyFileReplacing does, side by
// side, so that their waits for the disk overlap. Whether each succeeded, in order.
std::vector<bool> CopyFilesReplacing(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& copies,
                                     Durability durability = Durability::Flushed);
// After a failed write: true when the disk of the file's folder has less room
// than the bytes the write needed, so the message can say so.
bool DiskTooFullFor(const std::filesystem::path& file, std::uintmax_t bytes);

}  // namespace forecast::platform
