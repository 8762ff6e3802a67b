#pragma once
// Where a sweep keeps its parts, and the few facts of the region it records.

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::sweeps {

// SWEEP/region: the copy of the region every member starts from; no step writes it.
std::filesystem::path TemplateRegion(const std::filesystem::path& sweep);
// SWEEP/members.csv: the members file as it was planned.
std::filesystem::path MembersFile(const std::filesystem::path& sweep);
// SWEEP/jobs.txt: one command line per member.
std::filesystem::path JobsFile(const std::filesystem::path& sweep);
// SWEEP/sweep.sbatch: the Slurm job array over jobs.txt.
std::filesystem::path SlurmScript(const std::filesystem::path& sweep);
// SWEEP/sweep.txt: the facts below.
std::filesystem::path SweepFacts(const std::filesystem::path& sweep);

// SWEEP/members/CODE, its region folder, and the files that record its state.
std::filesystem::path MemberFolder(const std::filesystem::path& sweep, const std::string& code);
std::filesystem::path MemberRegion(const std::filesystem::path& sweep, const std::string& code);
std::filesystem::path MemberLog(const std::filesystem::path& sweep, const std::string& code);
// Written when an attempt starts: an attempt that finds it was interrupted.
std::filesystem::path MemberStarted(const std::filesystem::path& sweep, const std::string& code);
// Written once the member's results are whole.
std::filesystem::path MemberComplete(const std::filesystem::path& sweep, const std::string& code);
// Held while a process works on the member.
std::filesystem::path MemberLock(const std::filesystem::path& sweep, const std::string& code);

// What collect needs to know of the region without starting it.
struct SweepFactsData {
  int zones = 0;
  std::vector<int> years;      // the forecast years of every member
  std::string zoneField;       // of the zone layer in the template region; empty when unknown
};

void WriteSweepFacts(const std::filesystem::path& sweep, const SweepFactsData& facts);
// A Failure saying the folder is no planned sweep when the file is missing or broken.
SweepFactsData ReadSweepFacts(const std::filesystem::path& sweep);

}  // namespace forecast::sweeps
