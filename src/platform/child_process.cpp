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

constexpr int kExceptionExit = 70;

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
  ChildOutcome outcome;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return outcome;
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return outcome;
  }
  if (pid == 0) {
    close(pipeEnds[0]);
    RunChild(work, limits, pipeEnds[1]);
  }
  close(pipeEnds[1]);
  const auto deadline = std::chrono::steady_clock::now() + limits.wallTime;
  bool timedOut = false;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd wait{pipeEnds[0], POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the child closed its end: it has finished or died
    outcome.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  if (!timedOut) {
    // The channel closed; the child ends at once, yet not beyond the deadline.
    while (true) {
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) break;
      if (done < 0 && errno != EINTR) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        timedOut = true;
        break;
      }
      usleep(2000);
    }
  }
  if (timedOut) {
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.ending = ChildOutcome::Ending::TimedOut;
    return outcome;
  }
  if (WIFEXITED(status)) {
    outcome.ending = ChildOutcome::Ending::Finished;
    outcome.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.ending = ChildOutcome::Ending::Signalled;
    outcome.signal = WTERMSIG(status);
    // Over the processor-time limit counts as too slow, not as a crash.
    if (outcome.signal == SIGXCPU) outcome.ending = ChildOutcome::Ending::TimedOut;
  }
  return outcome;
}

}  // namespace forecast::platform
