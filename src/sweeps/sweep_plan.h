#pragma once
// `forecast sweep plan`: one region folder per member, jobs.txt and the Slurm job array.

#include "sweeps/member_projections.h"
#include "sweeps/sweep_members.h"

#include <filesystem>
#include <ostream>

namespace forecast::sweeps {

struct PlanRequest {
  std::filesystem::path project;      // the region
  std::filesystem::path membersFile;
  std::filesystem::path sweep;        // a new or empty folder
  std::filesystem::path program;      // the forecast program the jobs run
};

// What a plan is made from, all checked.
struct CheckedPlan {
  PlanRequest request;
  std::vector<SweepMember> members;
  int zones = 0;
  std::vector<int> years;
  BaseYearTotals base;
  policy::ProjectionRows baseline;
};

// Reads the region (read-only) and the members file and checks everything
// before anything is written: a Failure naming what is refused.
CheckedPlan CheckPlan(const PlanRequest& request);

// Writes the sweep: the template copy of the region, each member's region
// folder with its run made by new-run, members.csv, sweep.txt, jobs.txt and
// sweep.sbatch. Prints a line per member and the commands that run it.
void WritePlan(const CheckedPlan& plan, std::ostream& out);

// A member's region made anew from the sweep's template: the copy, its
// projections file and the run named through new-run. Used by the plan and
// by an attempt that finds an earlier one interrupted.
void MakeMemberRegion(const std::filesystem::path& sweep, const SweepMember& member);

// The line of jobs.txt for a member: program sweep member SWEEP CODE, quoted for the shell.
std::string JobLine(const std::filesystem::path& program, const std::filesystem::path& sweep,
                    const std::string& code);

// The Slurm batch script: a job array with one task per line of jobs.txt,
// each task's output in its member's folder.
std::string SlurmScriptText(const std::filesystem::path& sweep, size_t members);

// Its projections file, beside the member's region folder.
std::filesystem::path MemberProjectionsFile(const std::filesystem::path& sweep, const std::string& code);

}  // namespace forecast::sweeps
