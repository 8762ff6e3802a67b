#pragma once
// Work run in a child process under limits of time, processor and memory.

#include <chrono>
#include <cstdint>
#include <filesystem>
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
  std::string errorOutput;  // a started program's standard error, its last 4 KB
  std::string notStartedReason;  // NotStarted: why, where known ("No such file or directory")
  bool Succeeded() const { return ending == Ending::Finished && exitCode == 0; }
  // "exited with code 3", "was ended by signal 11 (Segmentation fault)",
  // "took longer than its time limit", "could not be started: No such file or directory".
  std::string Describe() const;
};

// Runs the work in a forked child with an address-space limit, no core file
// and standard output and error silenced; the work writes what it has to say
// to the given descriptor and returns the exit code. An exception in the work
// ends the child with code 70 after writing its text. A child that outlives
// the wall time is killed. The calling process never shares the work's fate.
// The child is a copy of the caller that does not start afresh: a lock that
// another thread of the caller holds at the fork (in malloc, iconv, Qt) stays
// held in the child for ever. Only a caller without other threads may use it;
// any other runs its work as a program with RunProgramInChildProcess.
ChildOutcome RunInChildProcess(const std::function<int(int channel)>& work, const ChildLimits& limits);

// Several works side by side, each in a child of its own as RunInChildProcess
// runs one, all forked from the calling thread before any is waited for; the
// wall time holds for each. Their outcomes in order.
std::vector<ChildOutcome> RunInChildProcesses(const std::vector<std::function<int(int channel)>>& works,
                                              const ChildLimits& limits);

// The descriptor on which a program started by RunProgramInChildProcess
// writes what it has to say.
inline constexpr int kChildChannel = 3;

// Starts the program (a path; nothing is searched, no shell reads the
// arguments) with the arguments as a fresh process under the same limits as
// RunInChildProcess: address space, processor time, wall time, no core file,
// standard input and output on /dev/null, the end of standard error kept in
// errorOutput (where the system says why a program could not be loaded). The
// program writes its report to descriptor kChildChannel and ends with its
// exit code. Between the fork and
// the start of the program the child calls nothing that takes a lock, so the
// caller's other threads cannot stall it. A program that cannot be started
// comes back NotStarted with the reason.
ChildOutcome RunProgramInChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                      const ChildLimits& limits);

// Writes all of the text to the descriptor; false when it cannot.
bool WriteAll(int descriptor, const std::string& text);

}  // namespace forecast::platform
