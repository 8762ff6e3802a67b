// Running the members of a sweep locally, resumable and failure-tolerant.
#include "sweeps/sweep_run.h"

#include "platform/failure.h"
#include "sweeps/sweep_folder.h"
#include "sweeps/sweep_member.h"
#include "sweeps/sweep_members.h"

#include <algorithm>
#include <deque>
#include <thread>

namespace forecast::sweeps {

// std::thread::hardware_concurrency returns 0 when the core count is unknown, so the max keeps the
// default at one job.
int DefaultJobCount() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

int RunSweep(const std::filesystem::path& sweepFolder, int jobs, MemberJobs& starter, std::ostream& out,
             std::ostream& err) {
  const std::filesystem::path sweep = std::filesystem::absolute(sweepFolder);
  std::vector<SweepMember> members;
  try {
    // Its result is not kept here; it is called so that a folder that is not a planned sweep
    // throws a Failure before any member is read.
    ReadSweepFacts(sweep);
    members = ReadSweepMembers(MembersFile(sweep));
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << '\n';
    return 2;
  }
  const size_t total = members.size();
  std::deque<std::string> waiting;
  size_t complete = 0;
  for (const SweepMember& member : members) {
    // Already complete members are counted and never started again, which is what lets a second
    // run resume: with 10 members of which 7 are complete, 3 wait.
    if (MemberIsComplete(sweep, member.code)) {
      ++complete;
    } else {
      waiting.push_back(member.code);
    }
  }
  if (complete > 0) out << complete << " of " << total << " members are complete already" << std::endl;
  std::vector<std::pair<std::string, std::string>> failures;  // code, message
  size_t running = 0;
  const auto progress = [&] {
    out << "sweep: " << complete << " of " << total << " complete, " << running << " running, " << failures.size()
        << " failed, " << waiting.size() << " waiting" << std::endl;
  };
  // A jobs value of 0 or less would fill no slot and end the loop with every member still waiting,
  // so it is raised to 1.
  jobs = std::max(1, jobs);
  while (!waiting.empty() || running > 0) {
    while (!waiting.empty() && static_cast<int>(running) < jobs) {
      const std::string code = waiting.front();
      waiting.pop_front();
      try {
        starter.Start(code);
        ++running;
      } catch (const Failure& refused) {
        failures.emplace_back(code, refused.what());
      }
    }
    // Since jobs is at least 1, running is 0 here only when the queue is also empty, so this
    // avoids waiting when nothing was started.
    if (running == 0) break;
    progress();
    const MemberJobs::Ended ended = starter.WaitForOne();
    // An empty code ends the loop with members still counted as running; they fall into the
    // not-complete count below.
    if (ended.code.empty()) break;
    --running;
    if (ended.succeeded) {
      ++complete;
    } else {
      failures.emplace_back(ended.code, ended.message);
    }
  }
  progress();
  for (const auto& [code, message] : failures) err << "member " << code << " failed: " << message << '\n';
  if (complete == total) {
    out << "All " << total << " members are complete." << std::endl;
    return 0;
  }
  // The difference covers failed, refused and unfinished members alike.
  err << "forecast: " << total - complete << " of " << total
      << " members are not complete; run forecast sweep run again to retry them." << std::endl;
  return 1;
}

}  // namespace forecast::sweeps
