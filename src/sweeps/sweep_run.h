#pragma once
// `forecast sweep run`: the members on this machine, a few at a time.

#include "sweeps/member_jobs.h"

#include <filesystem>
#include <ostream>

namespace forecast::sweeps {

// Runs every member whose results are not complete, at most `jobs` at once,
// with a progress line after each start and end. A failed member is reported
// with its message at the end and does not stop the others. 0 when every
// member is complete, 1 when any is not, 2 when the folder is no planned sweep.
int RunSweep(const std::filesystem::path& sweep, int jobs, MemberJobs& starter, std::ostream& out, std::ostream& err);

// One job per processor core the machine has (at least one).
int DefaultJobCount();

}  // namespace forecast::sweeps
