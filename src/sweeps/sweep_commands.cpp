// The steps of `forecast sweep`.
#include "sweeps/sweep_commands.h"

#include "platform/failure.h"
#include "sweeps/member_jobs.h"
#include "sweeps/sweep_collect.h"
#include "sweeps/sweep_member.h"
#include "sweeps/sweep_plan.h"
#include "sweeps/sweep_run.h"

namespace forecast::sweeps {

namespace {

// The jobs run this very program.
std::filesystem::path ThisProgram() {
  // The path comes from the /proc/self/exe link; if that link cannot be read, the bare name
  // "forecast" is used instead.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path("forecast") : self;
}

// A refused plan returns 2 before anything is written. A failed write returns 1, and by then the
// sweep folder may hold part of the plan.
int Plan(const SweepCommand& command, std::ostream& out, std::ostream& err) {
  CheckedPlan plan;
  try {
    plan = CheckPlan({command.project, command.membersFile, command.out, ThisProgram()});
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << '\n';
    return 2;
  }
  // WritePlan writes step by step, so a Failure here can leave earlier steps on disk; the message
  // tells the user to remove the folder.
  try {
    WritePlan(plan, out);
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << "\nThe sweep folder " << plan.request.sweep.string()
        << " is not whole: remove it and plan again.\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunSweepCommand(const SweepCommand& command, std::ostream& out, std::ostream& err) {
  if (command.step == "plan") return Plan(command, out, err);
  if (command.step == "run") {
    ProcessMemberJobs jobs(ThisProgram(), std::filesystem::absolute(command.folder));
    // A jobs count of 0 or less falls back to DefaultJobCount.
    return RunSweep(command.folder, command.jobs > 0 ? command.jobs : DefaultJobCount(), jobs, out, err);
  }
  if (command.step == "collect") return CollectSweep(command.folder, command.out, out, err);
  // Every step other than plan, run and collect is treated as member.
  return RunSweepMember(command.folder, command.member, out, err);
}

}  // namespace forecast::sweeps
