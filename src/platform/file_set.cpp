// Replacing several files as one.
#include "platform/file_set.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace forecast::platform {

namespace {

// Derived from the journal path alone ("set.journal" gives "set.journal.staging"), so
// FinishFileSetReplacement can find the staging folder with nothing but the journal.
std::filesystem::path StagingFolder(const std::filesystem::path& journal) {
  std::filesystem::path staging = journal;
  staging += ".staging";
  return staging;
}

// A journal line: "put <tab> staged name <tab> target" or "remove <tab> <tab> target".
void Apply(const std::filesystem::path& journal, const std::vector<std::string>& lines) {
  const std::filesystem::path staging = StagingFolder(journal);
  for (const std::string& line : lines) {
    const std::vector<std::string> parts = Split(line, '\t');
    // A line that does not split into exactly three fields is skipped rather than failing the
    // whole set.
    if (parts.size() != 3) continue;
    const std::filesystem::path target = parts[2];
    std::error_code ec;
    if (parts[0] == "put") {
      const std::filesystem::path staged = staging / parts[1];
      // Already renamed before a kill: nothing left to do for it.
      if (!std::filesystem::exists(staged, ec)) continue;
      // The target's permissions go to the staged file before the rename, so the new file keeps
      // the old one's mode.
      KeepPermissionsOf(target, staged);
      std::filesystem::rename(staged, target, ec);
      // The throw comes before the journal is removed, so a later FinishFileSetReplacement runs
      // the lines again; puts already renamed are skipped by the existence check.
      if (ec) throw Failure("The file " + target.string() + " cannot be replaced: " + ec.message() + ".");
    } else if (parts[0] == "remove") {
      // Errors are ignored, so a target that is already gone counts as removed.
      std::filesystem::remove(target, ec);
    }
  }
  // The journal goes before the staging folder: a kill between the two leaves only the folder,
  // which FinishFileSetReplacement then drops.
  std::error_code ec;
  std::filesystem::remove(journal, ec);
  std::filesystem::remove_all(staging, ec);
}

}  // namespace

bool FinishFileSetReplacement(const std::filesystem::path& journal) {
  std::error_code ec;
  if (std::filesystem::exists(journal, ec)) {
    const std::optional<std::vector<std::string>> lines = ReadTextLines(journal);
    // An unreadable journal counts as empty, so Apply only removes the journal and the staging
    // folder.
    Apply(journal, lines.value_or(std::vector<std::string>{}));
    return true;
  }
  // No journal but a staging folder means a kill before the journal was whole, so the old set
  // still stands and the staged files are dropped.
  const std::filesystem::path staging = StagingFolder(journal);
  if (!std::filesystem::exists(staging, ec)) return false;
  std::filesystem::remove_all(staging, ec);
  return true;
}

void ReplaceFileSet(const std::filesystem::path& journal, const std::vector<FileSetChange>& changes) {
  // Finishing any earlier interrupted set first keeps its journal and staging folder from mixing
  // with this one.
  FinishFileSetReplacement(journal);
  const std::filesystem::path staging = StagingFolder(journal);
  std::error_code ec;
  std::filesystem::create_directories(staging, ec);
  std::vector<std::string> lines;
  for (size_t i = 0; i < changes.size(); ++i) {
    const FileSetChange& change = changes[i];
    if (!change.bytes) {
      lines.push_back("remove\t\t" + change.target.string());
      continue;
    }
    // The i+1 prefix keeps staged names apart when targets share a file name: changes 0 "a/x.txt"
    // and 2 "b/x.txt" become "1-x.txt" and "3-x.txt".
    const std::string staged = std::to_string(i + 1) + "-" + change.target.filename().string();
    if (!WriteFileAtomically(staging / staged, *change.bytes)) {
      std::filesystem::remove_all(staging, ec);
      throw Failure("The file " + change.target.string() + " cannot be written; the old files are kept.");
    }
    lines.push_back("put\t" + staged + "\t" + change.target.string());
  }
  if (!WriteTextLines(journal, lines)) {
    std::filesystem::remove_all(staging, ec);
    throw Failure("The journal " + journal.string() + " cannot be written; the old files are kept.");
  }
  Apply(journal, lines);
}

}  // namespace forecast::platform
