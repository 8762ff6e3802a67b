// Times model programs for scripts/bench_models.sh: starts each program of a
// period in turn in the current folder, the way the wizard starts them (a
// process each, no shell in between), for a number of rounds.
//   model_bench_timer <rounds> <program> [<program> ...]
// Prints, for each program and for all of them together, the median and
// fastest wall time and the mean processor time (user and system, of both
// threads, so it can exceed the wall time).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Timing {
  double wallMs = 0;
  double processorMs = 0;
};

// Runs one program to its end; false when it cannot start or fails.
bool RunOnce(const std::string& program, Timing* timing) {
  char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return false;
  timing->wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  timing->processorMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PrintLine(const std::string& name, std::vector<Timing> timings) {
  std::sort(timings.begin(), timings.end(), [](const Timing& a, const Timing& b) { return a.wallMs < b.wallMs; });
  double processor = 0;
  for (const Timing& t : timings) processor += t.processorMs;
  std::printf("  %-16s median %6.1f ms   fastest %6.1f ms   processor %6.1f ms", name.c_str(), timings[timings.size() / 2].wallMs,
              timings.front().wallMs, processor / static_cast<double>(timings.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc >= 3 ? std::atoi(argv[1]) : 0;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: %s <rounds> <program> [<program> ...]\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> programs(argv + 2, argv + argc);
  std::vector<std::vector<Timing>> each(programs.size());
  std::vector<Timing> together;
  for (int round = 0; round < rounds; ++round) {
    Timing all;
    for (size_t p = 0; p < programs.size(); ++p) {
      Timing timing;
      if (!RunOnce(programs[p], &timing)) {
        std::fprintf(stderr, "%s failed\n", programs[p].c_str());
        return 1;
      }
      each[p].push_back(timing);
      all.wallMs += timing.wallMs;
      all.processorMs += timing.processorMs;
    }
    together.push_back(all);
  }
  for (size_t p = 0; p < programs.size(); ++p) {
    const std::string& path = programs[p];
    PrintLine(path.substr(path.find_last_of('/') + 1), each[p]);
    std::printf("\n");
  }
  if (programs.size() > 1) {
    PrintLine("together", together);
    std::printf("\n");
  }
  return 0;
}
