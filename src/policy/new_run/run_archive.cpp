/*
 * Checks a rerun's archive folder name and makes the folder inside the application folder. It also
 * moves or deletes a run's per-period EMPAL and DRAM output files. ExistingOutputs lists the files
 * present for each period of the run. MoveRunOutputs copies and verifies all of them before
 * removing any, while DeleteRunOutputs simply removes them.
 */
#include "policy/new_run/run_archive.h"

#include "inputs/data_file_catalogue.h"
#include "platform/app_path.h"
#include "platform/failure.h"
#include "platform/text_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace forecast::policy {

namespace {

// The output files of a run that exist, period by period.
std::vector<std::filesystem::path> ExistingOutputs(const ForecastInputs& session, int run) {
  std::vector<std::filesystem::path> found;
  // A run outside 1 to kMaxRuns gets an empty code in its file paths.
  const std::string code = run >= 1 && run <= kMaxRuns ? session.runTypeCodes[static_cast<size_t>(run)] : "";
  for (int p = 1; p <= session.PeriodCount(run); ++p) {
    for (const inputs::PerPeriodFile& file : {inputs::files::kPeriodEmpalOut, inputs::files::kPeriodDramOut}) {
      const std::filesystem::path path = inputs::PerPeriodPath(session.appFolder, file, session.ForecastYear(run, p), code);
      std::error_code ec;
      // The error_code form makes an unreadable path count as absent instead of throwing.
      if (std::filesystem::is_regular_file(path, ec)) found.push_back(path);
    }
  }
  return found;
}

}  // namespace

bool IsArchiveNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

void CheckArchiveName(const std::filesystem::path& appFolder, std::string_view name) {
  using Reason = ArchiveNameRefusal::Reason;
  // The tests run in order: empty, characters, length, then existence, so only a name made of
  // letters, digits and underscores ever reaches the file system.
  if (name.empty()) throw ArchiveNameRefusal(Reason::NoName, kNoArchiveNameMessage);
  if (!std::all_of(name.begin(), name.end(), IsArchiveNameCharacter)) {
    throw ArchiveNameRefusal(Reason::Characters, kArchiveKeyMessage);
  }
  if (name.size() > static_cast<size_t>(kMaxArchiveNameLength)) {
    throw ArchiveNameRefusal(Reason::TooLong, kArchiveNameTooLongMessage);
  }
  std::error_code ec;
  if (std::filesystem::exists(platform::ResolveChild(appFolder, name), ec)) {
    throw ArchiveNameRefusal(Reason::Used, kArchiveUsedMessage);
  }
}

std::filesystem::path CreateArchiveFolder(const std::filesystem::path& appFolder, std::string_view name) {
  CheckArchiveName(appFolder, name);
  const std::filesystem::path folder = platform::ResolveChild(appFolder, name);
  std::error_code ec;
  // create_directory returns false when the folder already exists, so a folder that appeared after
  // the check is also refused as used.
  if (!std::filesystem::create_directory(folder, ec) || ec) {
    throw ArchiveNameRefusal(ArchiveNameRefusal::Reason::Used, kArchiveUsedMessage);
  }
  return folder;
}

void MoveRunOutputs(const ForecastInputs& session, int run, const std::filesystem::path& archiveFolder) {
  const std::vector<std::filesystem::path> outputs = ExistingOutputs(session, run);
  for (const std::filesystem::path& source : outputs) {
    const std::filesystem::path target = archiveFolder / source.filename();
    const auto original = platform::ReadFileBytes(source);
    // A copy counts only if the source could be read, the copy succeeded, and the copy's bytes
    // read back equal to the source's.
    const bool copied = original && platform::CopyFileReplacing(source, target) && platform::ReadFileBytes(target) == original;
    // A failure leaves every original in place, while any copies already made stay in the archive
    // folder.
    if (!copied) {
      throw Failure("The file " + source.filename().string() + " could not be copied into " + archiveFolder.string() +
                    ". No forecast output has been moved.");
    }
  }
  // Originals are removed only after every copy has been verified.
  for (const std::filesystem::path& source : outputs) platform::RemoveFileIfExists(source);
}

void DeleteRunOutputs(const ForecastInputs& session, int run) {
  for (const std::filesystem::path& file : ExistingOutputs(session, run)) platform::RemoveFileIfExists(file);
}

}  // namespace forecast::policy
