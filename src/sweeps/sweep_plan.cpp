// Planning a sweep: the members' region folders and the job lists that run them.
#include "sweeps/sweep_plan.h"

#include "session/startup.h"
#include "mapping/zone_layer.h"
#include "platform/child_process.h"
#include "platform/csv.h"
#include "platform/failure.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "policy/new_run/run_commands.h"
#include "policy/run_years.h"
#include "sweeps/region_copy.h"
#include "sweeps/sweep_folder.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <thread>

namespace forecast::sweeps {

namespace {

// The text is wrapped in single quotes, and each quote inside becomes '\'' (close, escaped quote,
// reopen). So it's becomes 'it'\''s', which any text survives.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Both paths are resolved first, then compared component by component. inner counts as inside when
// outer's components are a prefix of it. Equal paths count as inside, and /a/bc is not inside
// /a/b.
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  const std::filesystem::path a = std::filesystem::weakly_canonical(inner);
  const std::filesystem::path b = std::filesystem::weakly_canonical(outer);
  auto i = a.begin();
  for (auto o = b.begin(); o != b.end(); ++o, ++i) {
    if (i == a.end() || *i != *o) return false;
  }
  return true;
}

// Shell scripts and job lists are read by bash, GNU parallel and Slurm, which
// take a carriage return for part of the last word: they end lines with LF alone.
void WriteShellText(const std::filesystem::path& file, const std::string& text) {
  // The text is written exactly as given; callers end each line with "\n".
  if (!platform::WriteFileAtomically(file, text)) throw Failure("Cannot write " + file.string() + ".");
}

// How many members are made at once: most of a member's making is waiting
// for the disk, so a few more than the cores keep them busy.
constexpr size_t kMakersPerCore = 2;

// The members' regions made side by side, each maker in a process of its own
// (the stored procedure's memory bound is the whole process's). A Failure
// naming the members that could not be made.
void MakeMemberRegions(const std::filesystem::path& sweep, const std::vector<SweepMember>& members) {
  // Twice the cores, held between 1 and the member count: 8 cores and 5 members give 5 makers. A
  // core count of 0 is treated as 1.
  const size_t makers =
      std::clamp<size_t>(kMakersPerCore * std::max(1u, std::thread::hardware_concurrency()), 1, members.size());
  std::vector<std::function<int(int)>> works;
  for (size_t k = 0; k < makers; ++k) {
    // Maker k takes members k, k+makers, k+2·makers and so on. A failed member writes its reason
    // to the channel, and the maker goes on with the rest.
    works.push_back([&, k](int channel) {
      int failed = 0;
      for (size_t m = k; m < members.size(); m += makers) {
        try {
          MakeMemberRegion(sweep, members[m]);
        } catch (const Failure& failure) {
          platform::WriteAll(channel, std::string(failure.what()) + "\n");
          failed = 1;
        }
      }
      return failed;
    });
  }
  platform::ChildLimits limits;
  limits.wallTime = std::chrono::minutes(30);
  // Each maker process is limited to 30 minutes and 8 GiB (8 << 30 bytes).
  limits.memoryBytes = std::uint64_t{8} << 30;
  std::string why;
  for (const platform::ChildOutcome& outcome : platform::RunInChildProcesses(works, limits)) {
    // A failed maker's own output is the reason. If it wrote nothing, for example because it was
    // stopped, the outcome's description is used.
    if (!outcome.Succeeded()) why += outcome.output.empty() ? "a maker of member regions " + outcome.Describe() + ". " : outcome.output;
  }
  // All reasons are gathered first, so one Failure names every member that failed.
  if (!why.empty()) throw Failure(platform::Trim(why));
}

}  // namespace

std::filesystem::path MemberProjectionsFile(const std::filesystem::path& sweep, const std::string& code) {
  return MemberFolder(sweep, code) / "projections.csv";
}

// Only reads happen here. The target and its place are checked before the region is started, and
// the members are checked against the region before any plan value is computed.
CheckedPlan CheckPlan(const PlanRequest& request) {
  CheckedPlan plan;
  plan.request = request;
  plan.request.project = std::filesystem::absolute(request.project);
  plan.request.sweep = std::filesystem::absolute(request.sweep);
  std::error_code ec;
  // An exists error counts as absent. An existing empty directory is accepted.
  if (std::filesystem::exists(plan.request.sweep, ec) &&
      (!std::filesystem::is_directory(plan.request.sweep, ec) || !std::filesystem::is_empty(plan.request.sweep, ec))) {
    throw Failure("The sweep folder " + plan.request.sweep.string() +
                  " exists already and is not empty; a plan is written only into a new or empty folder.");
  }
  // WritePlan copies the region into the sweep folder, so a sweep inside the region would be part
  // of what is copied.
  if (IsInside(plan.request.sweep, plan.request.project)) {
    throw Failure("The sweep folder " + plan.request.sweep.string() + " lies inside the region; choose one outside it.");
  }
  SessionState region;
  RunStartup(region, plan.request.project, {.readOnly = true});
  plan.members = ReadSweepMembers(request.membersFile);
  CheckSweepMembers(plan.members, region, request.membersFile.filename().string());
  plan.years = policy::BaselineYears(region);
  // A zone count that does not parse becomes 0.
  plan.zones = static_cast<int>(platform::ParseNumber(region.regionSettings.zoneCount).value_or(0));
  plan.base = BaseYearTotalsOf(region);
  plan.baseline = BaselineProjectionRows(*region.inputDatabase);
  return plan;
}

// Any earlier region is removed first, so a rebuild always starts from the template. The run is
// then made from the member's projections file, which WritePlan writes beforehand.
void MakeMemberRegion(const std::filesystem::path& sweep, const SweepMember& member) {
  const std::filesystem::path region = MemberRegion(sweep, member.code);
  std::error_code ec;
  std::filesystem::remove_all(region, ec);
  if (ec) throw Failure("Cannot remove the old region folder " + region.string() + ": " + ec.message() + ".");
  CopyRegionFolder(TemplateRegion(sweep), region, true);
  policy::RunRequest line;
  line.appFolder = region;
  line.runCode = member.code;
  line.description = member.description;
  line.projectionsFile = MemberProjectionsFile(sweep, member.code);
  std::ostringstream said;
  platform::RecordingMessages messages;
  if (policy::MakeNewRunFromCommandLine(line, said, messages) != 0) {
    std::string why;
    // All messages shown are joined with blanks to form the Failure's reason.
    for (const auto& message : messages.shown) why += (why.empty() ? "" : " ") + message.text;
    throw Failure("The run " + member.code + " cannot be made in " + region.string() + ": " + why);
  }
}

// For example: '/opt/forecast' sweep member '/data/sw' 'A1'. The quoted code always comes last,
// which the Slurm script relies on.
std::string JobLine(const std::filesystem::path& program, const std::filesystem::path& sweep,
                    const std::string& code) {
  return ShellQuoted(program.string()) + " sweep member " + ShellQuoted(sweep.string()) + " " + ShellQuoted(code);
}

// Task N runs line N of jobs.txt, read with sed, because the array runs 1 to the member count.
// ${line##* } keeps the text after the last blank, the quoted code. The next line strips its
// quotes, so 'A1' becomes A1 and names the member folder.
std::string SlurmScriptText(const std::filesystem::path& sweep, size_t members) {
  const std::string folder = ShellQuoted(sweep.string());
  return "#!/bin/bash\n"
         "# A forecast sweep as a Slurm job array: task N runs line N of jobs.txt.\n"
         "# Submit from any folder: sbatch " + ShellQuoted(SlurmScript(sweep).string()) + "\n"
         "#SBATCH --job-name=forecast-sweep\n"
         "#SBATCH --array=1-" + std::to_string(members) + "\n"
         "#SBATCH --ntasks=1\n"
         "#SBATCH --cpus-per-task=1\n"
         "#SBATCH --chdir=" + sweep.string() + "\n"
         "#SBATCH --output=/dev/null\n"
         "set -u\n"
         "sweep=" + folder + "\n"
         "line=$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" \"$sweep/jobs.txt\")\n"
         "code=${line##* }\n"
         "code=${code//\\'/}\n"
         "# The task's own output goes into its member's folder, beside the member's log.\n"
         "eval \"$line\" > \"$sweep/members/$code/task.out\" 2>&1\n";
}

// The order matters. The template, members file and facts are written first. Then each member's
// folder and projections file are made, because MakeMemberRegion reads that file. Then the regions
// are built. jobs.txt and the Slurm script come last, so they exist only once every region has
// been made.
void WritePlan(const CheckedPlan& plan, std::ostream& out) {
  const std::filesystem::path& sweep = plan.request.sweep;
  CopyRegionFolder(plan.request.project, TemplateRegion(sweep), false);
  if (!platform::CopyFileReplacing(plan.request.membersFile, MembersFile(sweep))) {
    throw Failure("Cannot copy " + plan.request.membersFile.string() + " into " + sweep.string() + ".");
  }
  // The zone field can be empty; SweepFactsData records that as unknown.
  WriteSweepFacts(sweep, {plan.zones, plan.years, mapping::KeptZoneFieldName(plan.request.project)});
  std::string jobs;
  for (const SweepMember& member : plan.members) {
    std::error_code ec;
    std::filesystem::create_directories(MemberFolder(sweep, member.code), ec);
    if (ec) throw Failure("Cannot make the folder " + MemberFolder(sweep, member.code).string() + ".");
    if (!platform::WriteCsvFile(MemberProjectionsFile(sweep, member.code),
                                MemberProjectionRows(plan.baseline, plan.base, member))) {
      throw Failure("Cannot write " + MemberProjectionsFile(sweep, member.code).string() + ".");
    }
    jobs += JobLine(plan.request.program, sweep, member.code) + "\n";
  }
  // Any member that cannot be made throws here, before jobs.txt exists.
  MakeMemberRegions(sweep, plan.members);
  for (const SweepMember& member : plan.members) {
    out << "member " << member.code << " (" << member.description << "): " << MemberRegion(sweep, member.code).string()
        << '\n';
  }
  WriteShellText(JobsFile(sweep), jobs);
  WriteShellText(SlurmScript(sweep), SlurmScriptText(sweep, plan.members.size()));
  // The three ways to run the sweep are listed, followed by the collect step.
  out << "Planned " << plan.members.size() << " members in " << sweep.string() << ". Run them with:\n"
      << "  forecast sweep run " << sweep.string() << "\n"
      << "  parallel < " << JobsFile(sweep).string() << "\n"
      << "  sbatch " << SlurmScript(sweep).string() << "\n"
      << "then gather them: forecast sweep collect " << sweep.string() << " --out FILE" << std::endl;
}

}  // namespace forecast::sweeps
