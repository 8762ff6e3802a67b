// Work that runs in a child process of its own, within limits of time and memory.
#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace forecast::platform {

namespace {

constexpr int kExceptionExit = 70;
constexpr int kNotStartedExit = 127;

// The limits as the child sets them; worked out before the fork, so that the
// child only makes system calls.
struct ResourceLimits {
  rlimit core{0, 0};
  rlimit address{};
  rlimit processor{};
};

ResourceLimits ResourceLimitsOf(const ChildLimits& limits) {
  ResourceLimits set;
  const auto memory = static_cast<rlim_t>(limits.memoryBytes);
  set.address = {memory, memory};
  // A library that loops without end also meets a processor-time limit.
  const auto seconds = static_cast<rlim_t>(std::chrono::ceil<std::chrono::seconds>(limits.wallTime).count() + 1);
  set.processor = {seconds, seconds};
  return set;
}

void ApplyLimits(const ResourceLimits& set) {
  setrlimit(RLIMIT_CORE, &set.core);
  setrlimit(RLIMIT_AS, &set.address);
  setrlimit(RLIMIT_CPU, &set.processor);
}

// Standard input, output and error on /dev/null: what libraries print must
// not reach the caller's terminal.
void SilenceStandardStreams() {
  if (const int null = open("/dev/null", O_RDWR); null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (null > STDERR_FILENO) close(null);
  }
}

void RunChild(const std::function<int(int)>& work, const ResourceLimits& limits, int channel) {
  ApplyLimits(limits);
  SilenceStandardStreams();
  int code = kExceptionExit;
  try {
    code = work(channel);
  } catch (const std::exception& e) {
    WriteAll(channel, std::string("ERROR\t") + e.what() + "\n");
  } catch (...) {
    WriteAll(channel, "ERROR\tan unexpected error\n");
  }
  close(channel);
  _exit(code);
}

// How much of a program's standard error is kept: the end, where the reason is.
constexpr std::size_t kErrorOutputKept = 4096;

struct Child {
  pid_t pid = -1;
  int channel = -1;  // the parent's end of the pipe; -1 once closed
  int errors = -1;   // the parent's end of a program's standard error, if any; -1 once closed
  bool timedOut = false;
  int status = 0;
};

void CloseDescriptor(int& descriptor) {
  if (descriptor >= 0) close(descriptor);
  descriptor = -1;
}

// Reads the children's channels (and errors) until each has closed or the
// deadline has passed, then waits for each child (killing those past the
// deadline) and fills in its outcome. Children that were not started keep theirs.
void AwaitChildren(std::vector<Child>& children, std::vector<ChildOutcome>& outcomes,
                   std::chrono::steady_clock::time_point deadline) {
  char buffer[4096];
  for (;;) {
    std::vector<pollfd> waits;
    struct Source {
      size_t child;
      bool errors;
    };
    std::vector<Source> sources;
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i].channel >= 0) {
        waits.push_back({children[i].channel, POLLIN, 0});
        sources.push_back({i, false});
      }
      if (children[i].errors >= 0) {
        waits.push_back({children[i].errors, POLLIN, 0});
        sources.push_back({i, true});
      }
    }
    if (waits.empty()) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      for (const Source& source : sources) children[source.child].timedOut = true;
      break;
    }
    const int ready = poll(waits.data(), waits.size(), static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    for (size_t w = 0; w < waits.size(); ++w) {
      if (waits[w].revents == 0) continue;
      Child& child = children[sources[w].child];
      int& descriptor = sources[w].errors ? child.errors : child.channel;
      const ssize_t n = read(descriptor, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {  // the child closed its end: it has finished or died
        CloseDescriptor(descriptor);
        continue;
      }
      ChildOutcome& outcome = outcomes[sources[w].child];
      if (!sources[w].errors) {
        outcome.output.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      outcome.errorOutput.append(buffer, static_cast<std::size_t>(n));
      if (outcome.errorOutput.size() > kErrorOutputKept) {
        outcome.errorOutput.erase(0, outcome.errorOutput.size() - kErrorOutputKept);
      }
    }
  }

  for (size_t i = 0; i < children.size(); ++i) {
    Child& child = children[i];
    if (child.pid < 0) continue;
    CloseDescriptor(child.channel);
    CloseDescriptor(child.errors);
    if (!child.timedOut) {
      // The channel closed; the child ends at once, yet not beyond the deadline.
      while (true) {
        const pid_t done = waitpid(child.pid, &child.status, WNOHANG);
        if (done == child.pid) break;
        if (done < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= deadline) {
          child.timedOut = true;
          break;
        }
        usleep(2000);
      }
    }
    ChildOutcome& outcome = outcomes[i];
    if (child.timedOut) {
      kill(child.pid, SIGKILL);
      while (waitpid(child.pid, &child.status, 0) < 0 && errno == EINTR) {
      }
      outcome.ending = ChildOutcome::Ending::TimedOut;
      continue;
    }
    if (WIFEXITED(child.status)) {
      outcome.ending = ChildOutcome::Ending::Finished;
      outcome.exitCode = WEXITSTATUS(child.status);
    } else if (WIFSIGNALED(child.status)) {
      outcome.ending = ChildOutcome::Ending::Signalled;
      outcome.signal = WTERMSIG(child.status);
      // Over the processor-time limit counts as too slow, not as a crash.
      if (outcome.signal == SIGXCPU) outcome.ending = ChildOutcome::Ending::TimedOut;
    }
  }
}

// A descriptor moved to a number above the standard ones and the program's
// channel, close-on-exec; -1 when it cannot be.
int MoveAboveChannel(int descriptor) {
  const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, kChildChannel + 1);
  close(descriptor);
  return moved;
}

// The child's side of RunProgramInChildProcess, from the fork to the exec:
// system calls only (no allocation, no lock). On failure it writes errno to
// the error descriptor.
[[noreturn]] void StartProgram(const char* program, char* const* argv, const ResourceLimits& limits, int channel,
                               int errors, int error, pid_t parent) {
  // The program does not outlive the thread that waits for it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(kNotStartedExit);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  ApplyLimits(limits);
  SilenceStandardStreams();
  // Both lie above kChildChannel, so dup2 leaves the copies open across exec.
  if (dup2(errors, STDERR_FILENO) == STDERR_FILENO && dup2(channel, kChildChannel) == kChildChannel) {
    // Descriptors the caller opened without close-on-exec stay behind too.
    close_range(kChildChannel + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    execv(program, argv);
  }
  const int why = errno;
  ssize_t written;
  do {
    written = write(error, &why, sizeof why);
  } while (written < 0 && errno == EINTR);
  _exit(kNotStartedExit);
}

}  // namespace

bool WriteAll(int descriptor, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(descriptor, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ChildOutcome::Describe() const {
  switch (ending) {
    case Ending::Finished: return "exited with code " + std::to_string(exitCode);
    case Ending::Signalled: return "was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    case Ending::TimedOut: return "took longer than its time limit";
    case Ending::NotStarted: break;
  }
  return "could not be started" + (notStartedReason.empty() ? std::string() : ": " + notStartedReason);
}

ChildOutcome RunInChildProcess(const std::function<int(int)>& work, const ChildLimits& limits) {
  return RunInChildProcesses({work}, limits).front();
}

std::vector<ChildOutcome> RunInChildProcesses(const std::vector<std::function<int(int)>>& works,
                                              const ChildLimits& limits) {
  const ResourceLimits resources = ResourceLimitsOf(limits);
  std::vector<ChildOutcome> outcomes(works.size());
  std::vector<Child> children(works.size());
  for (size_t i = 0; i < works.size(); ++i) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) continue;
    const pid_t pid = fork();
    if (pid < 0) {
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      continue;
    }
    if (pid == 0) {
      close(pipeEnds[0]);
      // The channels of the children forked before stay with the parent alone.
      for (size_t j = 0; j < i; ++j) {
        if (children[j].channel >= 0) close(children[j].channel);
      }
      RunChild(works[i], resources, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    children[i] = {pid, pipeEnds[0]};
  }
  AwaitChildren(children, outcomes, std::chrono::steady_clock::now() + limits.wallTime);
  return outcomes;
}

ChildOutcome RunProgramInChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                      const ChildLimits& limits) {
  std::vector<ChildOutcome> outcomes(1);
  ChildOutcome& outcome = outcomes.front();
  const auto notStarted = [&](int why) {
    outcome.ending = ChildOutcome::Ending::NotStarted;
    outcome.notStartedReason = std::system_category().message(why);
    return outcome;
  };
  // Everything the child needs is ready before the fork.
  const ResourceLimits resources = ResourceLimitsOf(limits);
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // Three pipes: the report, the program's standard error, and the errno of a
  // failed exec. The child's ends lie above the descriptors it sets up.
  int channel[2] = {-1, -1};
  int errors[2] = {-1, -1};
  int execError[2] = {-1, -1};
  const auto closeAll = [&] {
    for (int* ends : {channel, errors, execError}) {
      CloseDescriptor(ends[0]);
      CloseDescriptor(ends[1]);
    }
  };
  for (int* ends : {channel, errors, execError}) {
    if (pipe2(ends, O_CLOEXEC) != 0 || (ends[1] = MoveAboveChannel(ends[1])) < 0) {
      const int why = errno;
      closeAll();
      return notStarted(why);
    }
  }
  const pid_t parent = getpid();
  // _Fork, unlike fork, runs no handlers of other libraries in the child.
  const pid_t pid = _Fork();
  if (pid < 0) {
    const int why = errno;
    closeAll();
    return notStarted(why);
  }
  if (pid == 0) StartProgram(argv[0], argv.data(), resources, channel[1], errors[1], execError[1], parent);
  CloseDescriptor(channel[1]);
  CloseDescriptor(errors[1]);
  CloseDescriptor(execError[1]);

  // Nothing comes on the exec pipe once the program has started: exec closes it.
  int why = 0;
  ssize_t got;
  do {
    got = read(execError[0], &why, sizeof why);
  } while (got < 0 && errno == EINTR);
  CloseDescriptor(execError[0]);
  if (got == static_cast<ssize_t>(sizeof why)) {
    closeAll();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return notStarted(why);
  }
  std::vector<Child> children{{pid, channel[0], errors[0]}};
  AwaitChildren(children, outcomes, std::chrono::steady_clock::now() + limits.wallTime);
  return outcome;
}

}  // namespace forecast::platform
