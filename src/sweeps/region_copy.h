#pragma once
// Copies of a region folder for a sweep, sharing only inputs that no step writes in place.

#include <filesystem>

namespace forecast::sweeps {

// Whether a file of a region (its path relative to the region folder) is a
// read-only input that copies may share by a hard link: the forecast-year
// impedance files DATA\IMPD<yy>.TXT, which every step only reads (the
// impedance pages copy them before they convert them).
bool IsSharedInput(const std::filesystem::path& relative);

// Copies the region folder `from` into the new folder `to`: every file
// through the temporary-file writer, except shared inputs, which are hard
// links when `linkShared` (copied where the file system has no links).
// Hidden temporary files a killed program left are not copied. A Failure
// naming the file that cannot be copied.
void CopyRegionFolder(const std::filesystem::path& from, const std::filesystem::path& to, bool linkShared);

}  // namespace forecast::sweeps
