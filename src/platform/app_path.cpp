// Paths below the application folder, and names matched against the disk without regard to case.
#include "platform/app_path.h"

#include "platform/text.h"

#include <memory>
#include <system_error>

#include <dirent.h>

namespace forecast::platform {

std::vector<std::filesystem::path> ChildrenNamed(const std::filesystem::path& folder, std::string_view name) {
  std::vector<std::filesystem::path> found;
  // The names as the system lists them, compared where they lie: the
  // forecasting folder holds hundreds of files, and names not yet written
  // are looked for there every period.
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) return found;
  while (const dirent* entry = ::readdir(listing.get())) {
    if (EqualsNoCase(entry->d_name, name)) found.push_back(folder / entry->d_name);
  }
  return found;
}

std::optional<std::filesystem::path> FindChild(const std::filesystem::path& folder, std::string_view name) {
  std::error_code ec;
  std::filesystem::path exact = folder / std::string(name);
  if (std::filesystem::exists(exact, ec)) return exact;
  std::vector<std::filesystem::path> found = ChildrenNamed(folder, name);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

std::filesystem::path ResolveChild(const std::filesystem::path& folder, std::string_view name) {
  return FindChild(folder, name).value_or(folder / std::string(name));
}

std::filesystem::path ResolveAppPath(const std::filesystem::path& appFolder, std::string_view relative) {
  std::filesystem::path result = appFolder;
  int depth = 0;
  for (const std::string& part : Split(relative, '\\')) {
    // Forward slashes are accepted too, so callers on this platform may use either.
    for (const std::string& piece : Split(part, '/')) {
      if (piece.empty() || piece == ".") continue;
      if (piece == "..") {
        // Everything the program touches lies below the application folder.
        if (depth == 0) return {};
        result = result.parent_path();
        --depth;
        continue;
      }
      result = ResolveChild(result, piece);
      ++depth;
    }
  }
  return result;
}

}  // namespace forecast::platform
