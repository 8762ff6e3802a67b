#pragma once
// Text files read with either line ending and written with CR LF through a temporary file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forecast::platform {

// How far a replacing write goes before the rename puts the new file in place.
// The region's own files and every record of what a run did are flushed to the
// disk first, so that a power cut leaves either the old or the new file whole.
// Working files that a forecast run writes again from those (the cards and the
// copies of inputs in the forecasting folders) skip the flush: one lost to a
// power cut no longer matches the period's record of its inputs, so the
// period counts as out of date and the next run writes it again.
enum class Durability { Flushed, WorkingFile };

// Reads a text file into lines; lines may end with CR LF or LF alone. Nothing
// when the file is missing or cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file);

// The bytes of a file, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

// Writes the lines, each ended by CR LF, through a temporary file in the same
// folder and a rename, so a failed write never leaves a half-written file.
bool WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                    Durability durability = Durability::Flushed);
// Writes raw bytes the same safe way. A replaced file keeps its permissions.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes,
                         Durability durability = Durability::Flushed);
// Before a temporary is renamed over a file: gives the temporary the
// permissions of the file it replaces, so a replaced file keeps its own.
// Nothing changes when there is no file to replace yet.
bool KeepPermissionsOf(const std::filesystem::path& replaced, const std::filesystem::path& temporary);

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
// Removes the hidden temporary files this program writes beside its files
// (".NAME.<process id>[.<n>].tmp", maybe followed by an extension and a
// database journal's suffix, or ".NAME.import-<process id>.tmp" of a
// conversion) that a process no longer running left behind, in the folder
// and the folders below it. Returns how many went.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);
// Whether a process of that id runs: the owner of a temporary file or of a
// record of a change under way.
bool ProcessRuns(long pid);

// The SHA-256 of a file's bytes in hexadecimal, or nothing when it cannot be read.
std::optional<std::string> FileChecksum(const std::filesystem::path& file);

}  // namespace forecast::platform
