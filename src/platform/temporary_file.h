#pragma once

// The one way this program replaces a file: written into a temporary beside
// it, flushed to the disk, closed and renamed over it, so that a failure or a
// kill leaves the old file or the new one whole, never a mixture. Free of Qt,
// so that the model programs write their outputs the same way.

#include <filesystem>
#include <functional>
#include <string>

namespace forecast::platform {

// How far a replacing write goes before the rename puts the new file in place.
// The region's own files and every record of what a run did are flushed to the
// disk first, so that a power cut leaves either the old or the new file whole.
// Working files that a forecast run writes again from those (the cards and the
// copies of inputs in the forecasting folders) skip the flush: one lost to a
// power cut no longer matches the period's record of its inputs, so the
// period counts as out of date and the next run writes it again.
enum class Durability { Flushed, WorkingFile };

// The name of a new temporary for a file, hidden beside it:
// ".STEM.<process id>.<n>.tmp.EXT" for STEM.EXT. The extension stays last, as
// writers that take a path (GDAL, SQLite) choose the format by it; the process
// id lets RemoveStaleTemporaryFiles tell what a killed process left behind.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);

// Creates a new temporary for the file, lets `fill` write it through the
// descriptor and, when every step succeeded, puts it in the file's place:
// flushed to the disk (unless a working file), closed, given the permissions
// of the file it replaces, renamed. Every write, the flush and the close are
// checked, since a full disk may show itself at any of them. On a failure the
// old file stays as it was and no temporary is left. Only an ordinary file is
// replaced: never a folder, a device such as /dev/full or a pipe.
bool ReplaceThroughTemporary(const std::filesystem::path& file, Durability durability,
                             const std::function<bool(int fd)>& fill);

// Before a temporary is renamed over a file: gives the temporary the
// permissions of the file it replaces, so a replaced file keeps its own.
// Nothing changes when there is no file to replace yet.
bool KeepPermissionsOf(const std::filesystem::path& replaced, const std::filesystem::path& temporary);

// A temporary for a writer that takes a path (GDAL, SQLite) instead of a
// descriptor. Commit() puts it in the target's place as ReplaceThroughTemporary
// does, flushed; without a commit it is removed, with the journal files a
// database writer leaves beside it.
class TemporaryOutput {
 public:
  explicit TemporaryOutput(const std::filesystem::path& target);
  ~TemporaryOutput();
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  const std::filesystem::path& Path() const { return temporary_; }
  bool Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool committed_ = false;
};

// Removes a temporary with the journal files a database writer may have left
// beside it (-journal, -wal, -shm).
void RemoveTemporary(const std::filesystem::path& temporary);

// The process id in the name of a temporary file of this program, or 0 when
// the name is not one. Besides TemporaryPathFor's names, those of older
// versions are recognised, so that what they left goes too: ".NAME.<pid>.tmp",
// ".NAME.import-<pid>.tmp" and ".NAME.<pid>.part"; each may carry a database
// journal's suffix (-journal, -wal, -shm).
long TemporaryOwner(const std::string& name);

// Removes the temporary files (by TemporaryOwner) that a process no longer
// running left behind, in the folder and the folders below it. Returns how
// many went.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

// Whether a process of that id runs: the owner of a temporary file or of a
// record of a change under way.
bool ProcessRuns(long pid);

}  // namespace forecast::platform
