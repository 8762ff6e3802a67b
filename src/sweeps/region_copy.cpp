// Copying a region folder for the members of a sweep.
#include "sweeps/region_copy.h"

#include "platform/failure.h"
#include "platform/temporary_file.h"
#include "platform/text_file.h"

#include <regex>

namespace forecast::sweeps {

// True only for a path of exactly two parts: a first folder named DATA in any letter case, then a
// file matching IMPD, two digits and .TXT, so "data/impd25.txt" matches but "DATA/sub/IMPD25.TXT"
// does not.
bool IsSharedInput(const std::filesystem::path& relative) {
  static const std::regex kForecastYearImpedance("IMPD[0-9][0-9]\\.TXT", std::regex::icase);
  auto part = relative.begin();
  if (part == relative.end()) return false;
  std::string folder = part->string();
  for (char& c : folder) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (folder != "DATA" || ++part == relative.end()) return false;
  const std::string name = part->string();
  return ++part == relative.end() && std::regex_match(name, kForecastYearImpedance);
}

void CopyRegionFolder(const std::filesystem::path& from, const std::filesystem::path& to, bool linkShared) {
  std::error_code ec;
  // Succeeds as well when `to` already exists.
  std::filesystem::create_directories(to, ec);
  if (ec) throw Failure("Cannot make the folder " + to.string() + ": " + ec.message() + ".");
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies;
  // An error while walking ends the loop through ec and is reported after it, rather than thrown
  // from the iterator.
  for (auto entry = std::filesystem::recursive_directory_iterator(from, ec);
       !ec && entry != std::filesystem::recursive_directory_iterator(); entry.increment(ec)) {
    const std::filesystem::path relative = entry->path().lexically_relative(from);
    const std::filesystem::path target = to / relative;
    if (entry->is_directory(ec)) {
      std::filesystem::create_directories(target, ec);
      if (ec) throw Failure("Cannot make the folder " + target.string() + ": " + ec.message() + ".");
      continue;
    }
    // A writer's temporary, of a running process or a killed one, is no part of the region.
    if (!entry->is_regular_file(ec) || platform::TemporaryOwner(relative.filename().string()) > 0) continue;
    if (linkShared && IsSharedInput(relative)) {
      std::error_code linkError;
      // When the link fails, for example because the target already exists or the file system has
      // no hard links, the file falls through to an ordinary copy.
      std::filesystem::create_hard_link(entry->path(), target, linkError);
      if (!linkError) continue;
    }
    copies.emplace_back(entry->path(), target);
  }
  if (ec) throw Failure("Cannot read the folder " + from.string() + ": " + ec.message() + ".");
  // Copies of working files: a plan or reset cut short is made again whole.
  const std::vector<bool> copied = platform::CopyFilesReplacing(copies, platform::Durability::WorkingFile);
  for (size_t i = 0; i < copied.size(); ++i) {
    if (!copied[i]) throw Failure("Cannot copy " + copies[i].first.string() + " to " + copies[i].second.string() + ".");
  }
}

}  // namespace forecast::sweeps
