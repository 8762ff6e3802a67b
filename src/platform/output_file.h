#pragma once
// Exports written beside and renamed into place, and where they may not go.

// Whether an export may be written to a path the planner chose.

#include "platform/failure.h"

#include <filesystem>
#include <string>

namespace forecast::platform {

// Throws a Failure saying why an export (a map picture, a PDF, a GeoPackage)
// may not be written to target; nothing when it may. Refused: a path that
// exists but is not a file (a folder, a device such as /dev/full); any file
// the region in appFolder holds, in any of its folders, recognised by device
// and inode whatever name, "..", link or hard link leads to it, except an
// earlier export (a picture, PDF or GeoPackage by its content) outside
// VORAN_SYS, DATA and GIS; and a new file in VORAN_SYS, DATA or GIS, one
// named like a file of the region's zone layer (Zone.*) beside it, or one
// differing only in case from a file of its folder in the region, which the
// forecast, matching names without regard to case, could take for that file.
void RequireWritableOutput(const std::filesystem::path& target, const std::filesystem::path& appFolder);

}  // namespace forecast::platform
