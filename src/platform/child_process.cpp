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

struct Child {
  pid_t pid = -1;
  int channel = -1;  // the parent's end of the pipe; -1 once closed
  bool timedOut = false;
  int status = 0;
};

// Reads the children's channels until each has closed or the deadline has
// passed, then waits for each child (killing those past the deadline) and
// fills in its outcome. Children that were not started keep theirs.
void AwaitChildren(std::vector<Child>& children, std::vector<ChildOutcome>& outcomes,
                   std::chrono::steady_clock::time_point deadline) {
  char buffer[4096];
  for (;;) {
    std::vector<pollfd> waits;
    std::vector<size_t> owners;
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i].channel >= 0) {
        waits.push_back({children[i].channel, POLLIN, 0});
        owners.push_back(i);
      }
    }
    if (waits.empty()) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      for (const size_t i : owners) children[i].timedOut = true;
      break;
    }
    const int ready = poll(waits.data(), waits.size(), static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    for (size_t w = 0; w < waits.size(); ++w) {
      if (waits[w].revents == 0) continue;
      Child& child = children[owners[w]];
      const ssize_t n = read(child.channel, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {  // the child closed its end: it has finished or died
        close(child.channel);
        child.channel = -1;
        continue;
      }
      outcomes[owners[w]].output.append(buffer, static_cast<std::size_t>(n));
    }
  }

  for (size_t i = 0; i < children.size(); ++i) {
    Child& child = children[i];
    if (child.pid < 0) continue;
    if (child.channel >= 0) {
      close(child.channel);
      child.channel = -1;
    }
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
                               int error, pid_t parent) {
  // The program does not outlive the thread that waits for it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(kNotStartedExit);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  ApplyLimits(limits);
  SilenceStandardStreams();
  // The channel is above kChildChannel, so dup2 leaves the copy open across exec.
  if (dup2(channel, kChildChannel) == kChildChannel) {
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

  int channelEnds[2];
  if (pipe2(channelEnds, O_CLOEXEC) != 0) return notStarted(errno);
  int errorEnds[2];
  if (pipe2(errorEnds, O_CLOEXEC) != 0) {
    const int why = errno;
    close(channelEnds[0]);
    close(channelEnds[1]);
    return notStarted(why);
  }
  const int childChannel = MoveAboveChannel(channelEnds[1]);
  const int childError = MoveAboveChannel(errorEnds[1]);
  const auto closeAll = [&] {
    close(channelEnds[0]);
    close(errorEnds[0]);
    if (childChannel >= 0) close(childChannel);
    if (childError >= 0) close(childError);
  };
  if (childChannel < 0 || childError < 0) {
    const int why = errno;
    closeAll();
    return notStarted(why);
  }
  const pid_t parent = getpid();
  // _Fork, unlike fork, runs no handlers of other libraries in the child.
  const pid_t pid = _Fork();
  if (pid < 0) {
    const int why = errno;
    closeAll();
    return notStarted(why);
  }
  if (pid == 0) StartProgram(argv[0], argv.data(), resources, childChannel, childError, parent);
  close(childChannel);
  close(childError);

  // Nothing comes on the error pipe once the program has started: exec closes it.
  int why = 0;
  ssize_t got;
  do {
    got = read(errorEnds[0], &why, sizeof why);
  } while (got < 0 && errno == EINTR);
  close(errorEnds[0]);
  if (got == static_cast<ssize_t>(sizeof why)) {
    close(channelEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return notStarted(why);
  }
  std::vector<Child> children{{pid, channelEnds[0]}};
  AwaitChildren(children, outcomes, std::chrono::steady_clock::now() + limits.wallTime);
  return outcome;
}

}  // namespace forecast::platform
