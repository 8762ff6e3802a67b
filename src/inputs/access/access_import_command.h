#pragma once
// The import-access subcommand: the region's Access databases converted in place.

#include <filesystem>
#include <ostream>

namespace forecast::inputs {

// forecast import-access --project DIR: converts the region's Access
// databases and prints the report; 0 on success, 1 on failure.
int RunImportAccessRegionCommand(const std::filesystem::path& appFolder, std::ostream& out, std::ostream& err);

// forecast import-access FILE --output OUT: converts one file (OUT must not exist).
int RunImportAccessFileCommand(const std::filesystem::path& file, const std::filesystem::path& output, std::ostream& out,
                               std::ostream& err);

// Before a command works on a region: finishes an import a kill stopped, then
// true (and the reason on err) when the region still holds Access databases,
// which the command must not touch, or the stopped import cannot be settled.
bool RefuseAccessRegion(const std::filesystem::path& appFolder, std::ostream& err);

}  // namespace forecast::inputs
