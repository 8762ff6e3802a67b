// Times model programs for scripts/bench_models.sh: starts each program of a
// period in the current folder, the way the wizard starts them (a process
// each, no shell in between), round after round; then all of them together.
//   model_bench_timer [--target TEXT] PROGRAM... [Google Benchmark flags]
// The target goes with the figure of all programs together. The processor
// time is the programs' own (user and system, of both threads, so it can
// exceed the wall time).
#include "support/benchmark_summary.h"
#include "support/program_timing.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

int main(int argc, char** argv) {
  auto arguments = forecast::testing::ReadBenchmarkArguments(argc, argv, 15);
  std::string target;
  if (arguments.size() > 2 && arguments[1] == "--target") {
    target = arguments[2];
    arguments.erase(arguments.begin() + 1, arguments.begin() + 3);
  }
  const std::vector<std::string> programs(arguments.begin() + 1, arguments.end());
  if (programs.empty()) {
    std::fprintf(stderr, "usage: %s [--target TEXT] PROGRAM... [Google Benchmark flags]\n", argv[0]);
    return 2;
  }
  std::vector<forecast::testing::BenchmarkTarget> targets;
  const auto add = [&](const std::string& name, const std::vector<std::string>& run, const std::string& what) {
    std::vector<forecast::testing::Command> commands;
    for (const std::string& program : run) commands.push_back({program});
    forecast::testing::AsRounds(
        benchmark::RegisterBenchmark(name.c_str(), forecast::testing::TimePrograms, commands, std::function<void()>()),
        benchmark::kMillisecond)
        ->UseManualTime();
    targets.push_back({name, what, run.size() == programs.size() ? target : ""});
  };
  if (programs.size() > 1) {
    for (const std::string& program : programs) add(FileName(program), {program}, FileName(program));
  }
  std::string all;
  for (const std::string& program : programs) all += (all.empty() ? "" : " + ") + FileName(program);
  add(programs.size() > 1 ? "together" : FileName(programs[0]), programs, programs.size() > 1 ? all + " together" : all);
  return forecast::testing::RunBenchmarks(targets);
}
