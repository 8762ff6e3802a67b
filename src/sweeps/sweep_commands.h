#pragma once
// `forecast sweep`: its steps plan, run, collect and member, from the command line.

#include <filesystem>
#include <ostream>
#include <string>

namespace forecast {

// What `forecast sweep` is asked to do: its step and that step's values.
struct SweepCommand {
  std::string step;                    // plan, run, collect or member
  std::filesystem::path project;       // plan --project: the region to sweep
  std::filesystem::path folder;        // SWEEP (run, collect, member)
  std::filesystem::path membersFile;   // plan --members
  std::filesystem::path out;           // plan: the new sweep folder; collect: the file
  int jobs = 0;                        // run --jobs; 0: one per core
  std::string member;                  // member CODE
};

}  // namespace forecast

namespace forecast::sweeps {

// Runs the step the command line names. Exit codes: 0 success; 1 the work
// failed (a member, a write); 2 refused arguments or members file (nothing
// is written then). Needs a QCoreApplication for member, as batch does.
int RunSweepCommand(const SweepCommand& command, std::ostream& out, std::ostream& err);

}  // namespace forecast::sweeps
