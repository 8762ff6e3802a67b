#pragma once
// Work run in a child process under limits of time, processor and memory.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forecast::platform {

// Limits of work that runs in a child process of its own.
struct ChildLimits {
  std::chrono::milliseconds wallTime{10000};
  std::uint64_t memoryBytes = std::uint64_t{2} << 30;
};

struct ChildOutcome {
  enum class Ending { Finished, Signalled, TimedOut, NotStarted };
  Ending ending = Ending::NotStarted;
  int exitCode = -1;  // Finished
  int signal = 0;     // Signalled
  std::string output;  // everything the work wrote to its channel, also after a failure
  bool Succeeded() const { return ending == Ending::Finished && exitCode == 0; }
  // "exited with code 3", "ended by signal 11 (Segmentation fault)", "took longer than 12 s".
  std::string Describe() const;
};

// Runs the work in a forked child with an address-space limit, no core file
// and standard output and error silenced; the work writes what it has to say
// to the given descriptor and returns the exit code. An exception in the work
// ends the child with code 70 after writing its text. A child that outlives
// the wall time is killed. The calling process never shares the work's fate.
ChildOutcome RunInChildProcess(const std::function<int(int channel)>& work, const ChildLimits& limits);

// Several works side by side, each in a child of its own as RunInChildProcess
// runs one, all forked from the calling thread before any is waited for; the
// wall time holds for each. Their outcomes in order.
std::vector<ChildOutcome> RunInChildProcesses(const std::vector<std::function<int(int channel)>>& works,
                                              const ChildLimits& limits);

// Writes all of the text to the descriptor; false when it cannot.
bool WriteAll(int descriptor, const std::string& text);

}  // namespace forecast::platform
