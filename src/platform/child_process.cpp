// Work run in a child process under limits of time, processor and memory.
#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace forecast::platform {

namespace {

// The code stays at this value only when the work throws, because otherwise the work's own return
// value replaces it.
constexpr int kExceptionExit = 70;

// Runs only in the forked child and never returns. It limits itself, silences the standard
// streams, runs the work, closes the channel and ends with _exit. _exit skips the atexit handlers
// and static destructors copied from the parent.
void RunChild(const std::function<int(int)>& work, const ChildLimits& limits, int channel) {
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  const auto memory = static_cast<rlim_t>(limits.memoryBytes);
  rlimit address{memory, memory};
  setrlimit(RLIMIT_AS, &address);
  // A library that loops without end also meets a processor-time limit.
  const auto seconds = static_cast<rlim_t>(std::chrono::ceil<std::chrono::seconds>(limits.wallTime).count() + 1);
  rlimit cpu{seconds, seconds};
  setrlimit(RLIMIT_CPU, &cpu);
  if (const int null = open("/dev/null", O_RDWR); null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // When open returned 0, 1 or 2, the descriptor is itself one of the standard streams and must
    // stay open.
    if (null > STDERR_FILENO) close(null);
  }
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

}  // namespace

bool WriteAll(int descriptor, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(descriptor, text.data() + done, text.size() - done);
    // An interrupted write is retried. A write of zero bytes counts as a failure, so the loop
    // cannot spin without progress.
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
  return "could not be started";
}

ChildOutcome RunInChildProcess(const std::function<int(int)>& work, const ChildLimits& limits) {
  return RunInChildProcesses({work}, limits).front();
}

std::vector<ChildOutcome> RunInChildProcesses(const std::vector<std::function<int(int)>>& works,
                                              const ChildLimits& limits) {
  // status receives waitpid's report. A pid of -1 marks a work whose pipe or fork failed, and its
  // outcome stays NotStarted.
  struct Child {
    pid_t pid = -1;
    int channel = -1;  // the parent's end of the pipe; -1 once closed
    bool timedOut = false;
    int status = 0;
  };
  std::vector<ChildOutcome> outcomes(works.size());
  std::vector<Child> children(works.size());
  for (size_t i = 0; i < works.size(); ++i) {
    int pipeEnds[2];
    // A failed pipe or fork skips only this work; the others still start. O_CLOEXEC keeps both
    // ends out of any program the work executes.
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
      // RunChild ends with _exit, so the child never reaches the parent's code below.
      RunChild(works[i], limits, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    // The parent keeps only the read end. Once the child's write end closes, a read here returns
    // end of file.
    children[i] = {pid, pipeEnds[0]};
  }

  // One deadline serves every child, counted after all the forks.
  const auto deadline = std::chrono::steady_clock::now() + limits.wallTime;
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
    // Waits at most a second at a time and measures the time left each round: 2500 ms left gives
    // waits of 1000, 1000, then about 500.
    const int ready = poll(waits.data(), waits.size(), static_cast<int>(std::min<long long>(left.count(), 1000)));
    // Any error other than EINTR ends the reading. The children are still reaped below.
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    for (size_t w = 0; w < waits.size(); ++w) {
      if (waits[w].revents == 0) continue;
      Child& child = children[owners[w]];
      const ssize_t n = read(child.channel, buffer, sizeof buffer);
      // An interrupted read leaves the channel open, so it is polled again in the next round.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {  // the child closed its end: it has finished or died
        close(child.channel);
        child.channel = -1;
        continue;
      }
      outcomes[owners[w]].output.append(buffer, static_cast<std::size_t>(n));
    }
  }

  // Reaps every child that was started. A channel still open here means the deadline passed while
  // the child was writing or silent.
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
        // Polls every 2 ms instead of blocking, so a child that closed its channel but keeps
        // running is caught by the deadline.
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
      // The blocking wait after SIGKILL collects the killed child, so it does not linger as a
      // zombie.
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
  return outcomes;
}

}  // namespace forecast::platform
