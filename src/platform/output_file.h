#pragma once

#include "platform/failure.h"

#include <filesystem>
#include <string>

namespace forecast::platform {

// Throws a Failure saying why an export (a map picture, a PDF, a GeoPackage)
// may not be written to target; nothing when it may. Refused: a path that exists but is not a file (a
// folder, a device such as /dev/full), and any of the region's own files (its
// VORAN_SYS and DATA folders and the zone layer beside them), recognised as the
// same file by device and inode whatever name or link leads to it.
void RequireWritableOutput(const std::filesystem::path& target, const std::filesystem::path& appFolder);

// A temporary file beside a target, for writers that take a path (GDAL).
// Commit() flushes it to the disk and renames it onto the target, which keeps
// its permissions when it is replaced; without a
// commit it is removed, with the journal files a database writer leaves.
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

}  // namespace forecast::platform
