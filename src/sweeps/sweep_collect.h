#pragma once
// `forecast sweep collect`: the members' results gathered into one file with their bands.

#include <filesystem>
#include <ostream>

namespace forecast::sweeps {

// The tables of a collected sweep.
inline constexpr const char* kBandsTable = "sweep_bands";      // per variable, year and zone
inline constexpr const char* kMembersTable = "sweep_members";  // per member: included or why not
// Per variable, the result table it comes from ("EMP" jobs, "HH" households) and its column there,
// so that a map names it as the region's maps do.
inline constexpr const char* kVariablesTable = "sweep_variables";
// A member's own value in the bands table: "member_" and its code.
inline constexpr const char* kMemberColumnPrefix = "member_";

// Gathers the result databases of the complete members into one SQLite file,
// a GeoPackage (with the layer "zones") when the region's zone layer and its
// zone field are known. Per variable, year and zone it holds the number of
// members, min, p10, median, p90, max and each member's value. A member that
// is missing or not complete is named and left out. The same members give
// the same bytes. 0 when written (members left out are named on `err`), 1
// when nothing can be collected or written, 2 for a target that is refused.
int CollectSweep(const std::filesystem::path& sweep, const std::filesystem::path& target, std::ostream& out,
                 std::ostream& err);

}  // namespace forecast::sweeps
