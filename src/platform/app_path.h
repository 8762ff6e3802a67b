#pragma once
// Paths below the application folder, written with backslashes and found without regard to case.

// Names matched against the disk without regard to case, as the suite spells
// the same file or folder as CALIB, calib and Calib.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace forecast::platform {

// Joins the application folder and a fixed relative path written with
// backslashes, for example "\VORAN_SYS\settings.txt". Each component is matched
// against the disk without regard to case. A component that does not exist
// yet keeps the spelling asked for.
std::filesystem::path ResolveAppPath(const std::filesystem::path& appFolder, std::string_view relative);

// The entry of that name in the folder, matched without regard to case; the
// exact spelling wins when several match. Nothing when there is none.
std::optional<std::filesystem::path> FindChild(const std::filesystem::path& folder, std::string_view name);

// As FindChild, but the folder joined with the name as asked when there is none.
std::filesystem::path ResolveChild(const std::filesystem::path& folder, std::string_view name);

// Every entry of the folder whose name differs from `name` at most in case,
// as spelled on the disk, in the order the system lists them.
std::vector<std::filesystem::path> ChildrenNamed(const std::filesystem::path& folder, std::string_view name);

}  // namespace forecast::platform
