#pragma once
// `forecast sweep member SWEEP CODE`: one member's forecast, the line jobs.txt runs.

#include <filesystem>
#include <ostream>
#include <string>

namespace forecast::sweeps {

inline constexpr int kMemberSucceeded = 0;
inline constexpr int kMemberFailed = 1;
inline constexpr int kMemberUnknown = 2;

// Runs the member's batch forecast in its region folder, holding the
// member's lock so that no two runners work on it at once. A member whose
// results are complete is left as it is. An attempt that finds an earlier one
// interrupted (started, never complete) makes the member's region anew from
// the sweep's template first, so a rerun ends as an uninterrupted run would.
// The batch's lines go to the member's log; `out` gets one line, `err` the
// failure. Needs a QCoreApplication, as batch does.
int RunSweepMember(const std::filesystem::path& sweep, const std::string& code, std::ostream& out, std::ostream& err);

// Whether the member's last attempt ended with its results complete.
bool MemberIsComplete(const std::filesystem::path& sweep, const std::string& code);

}  // namespace forecast::sweeps
