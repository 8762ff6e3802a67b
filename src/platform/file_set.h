#pragma once
// Replacing several files as one.

// Replacing several files as one: after a kill either all the old files or
// all the new ones are in place.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace forecast::platform {

// A file of the set: its new bytes, or nothing to remove it.
struct FileSetChange {
  std::filesystem::path target;
  std::optional<std::string> bytes;
};

// Writes every new file into a staging folder beside the journal (through
// the temporary-file writer), then the journal, which lists the renames and
// removals; then renames the staged files onto their targets, removes what is
// to go, and removes the journal and the staging folder. A kill before the
// journal is whole leaves the old set (the staging folder goes at the next
// replacement); a kill after it leaves the journal, and
// FinishFileSetReplacement completes the set. Throws a Failure when a file
// cannot be written or renamed, with the old set left where nothing was renamed.
void ReplaceFileSet(const std::filesystem::path& journal, const std::vector<FileSetChange>& changes);

// Completes a replacement a kill interrupted after its journal was written, or
// drops one interrupted before; nothing when there is none. True when
// something was completed or dropped.
bool FinishFileSetReplacement(const std::filesystem::path& journal);

}  // namespace forecast::platform
