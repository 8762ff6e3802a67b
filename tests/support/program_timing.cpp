/*
 * Runs programs for benchmarks. Each command is spawned directly with posix_spawn, with its
 * standard output sent to /dev/null, and waited for with wait4, which also returns that child's
 * resource usage. RunProgram adds the child's user and system time to the caller's total.
 * TimePrograms runs the command list once per round, reports the wall time as the manual iteration
 * time and the processor time as a counter. ProcessorSecondsSoFar adds this process's own usage to
 * that of its waited-for children.
 */
#include "program_timing.h"

#include "benchmark_summary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

namespace forecast::testing {

namespace {

// Seconds and microseconds together: 1 s and 500000 us give 1.5.
double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

double ProcessorSecondsSoFar() {
  double seconds = 0;
  for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    seconds += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  }
  return seconds;
}

bool RunProgram(const Command& command, double* processorSeconds) {
  std::vector<char*> arguments;
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  // posix_spawn does not search PATH, so the first word must be a path to the program.
  const int started = posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return false;
  *processorSeconds += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  // Only a normal exit with code 0 counts as success; a child ended by a signal gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void TimePrograms(benchmark::State& state, const std::vector<Command>& commands,
                  const std::function<void()>& beforeRound) {
  for (auto _ : state) {
    if (beforeRound) beforeRound();
    double processor = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Command& command : commands) {
      if (!RunProgram(command, &processor)) {
        state.SkipWithError((command.front() + " failed").c_str());
        return;
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.counters[kProcessorCounter] = processor;
  }
}

}  // namespace forecast::testing
