// The import-access subcommand: the region's Access databases converted in place.
#include "inputs/access/access_import_command.h"

#include "inputs/access/access_conversion.h"
#include "inputs/access/access_region_import.h"
#include "inputs/region_files.h"
#include "platform/region_lock.h"

namespace forecast::inputs {

// Converts the region's Access databases while holding the region's write lock. Errors go to err
// with exit code 1; on success the report lines go to out.
int RunImportAccessRegionCommand(const std::filesystem::path& appFolder, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::is_directory(appFolder, ec)) {
    err << "forecast: the region folder " << appFolder.string() << " does not exist.\n";
    return 1;
  }
  std::vector<std::string> report;
  try {
    // The lock lives only inside the try block, so it is released before the report is printed.
    const platform::RegionWriteLock region(std::filesystem::absolute(appFolder), "forecast import-access");
    report = ImportAccessRegion(std::filesystem::absolute(appFolder));
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << '\n';
    return 1;
  }
  for (const std::string& line : report) out << line << '\n';
  return 0;
}

// Converts a single file to output. The target must not already exist, as ConvertAccessFile
// refuses it.
int RunImportAccessFileCommand(const std::filesystem::path& file, const std::filesystem::path& output, std::ostream& out,
                               std::ostream& err) {
  AccessConversionReport report;
  try {
    report = ConvertAccessFile(file, output);
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << '\n';
    return 1;
  }
  for (const std::string& line : report.Lines()) out << line << '\n';
  out << "Written to " << output.string() << '\n';
  return 0;
}

// True means the caller must not go on. An interrupted import is settled first, and any Access
// file still present also refuses.
bool RefuseAccessRegion(const std::filesystem::path& appFolder, std::ostream& err) {
  // An import a kill stopped is finished (or undone) before anything reads the region.
  try {
    // A failure while settling an interrupted import also refuses the region.
    if (const auto finished = FinishInterruptedAccessImport(appFolder)) {
      err << "forecast: an import of the Access databases stopped half-way is settled (report in VORAN_SYS/"
          << kAccessImportReportFile << "): " << finished->front() << '\n';
    }
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << '\n';
    return true;
  }
  const auto files = FindAccessDatabases(appFolder);
  // With no Access files left, the region may be read.
  if (files.empty()) return false;
  err << "forecast: " << AccessRegionRefusal(appFolder, files) << '\n';
  return true;
}

}  // namespace forecast::inputs
