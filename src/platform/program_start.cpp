// Running a program and waiting for its end.
#include "platform/program_start.h"

#include "platform/process_runner.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace forecast::platform {

namespace {

// A descriptor closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

struct Pipe {
  Descriptor read;
  Descriptor write;
};

bool OpenPipe(Pipe& pipe) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  pipe.read.Reset(ends[0]);
  pipe.write.Reset(ends[1]);
  return true;
}

// What the child does between vfork and exec. It shares this process's memory
// until then, so it only makes system calls: no allocation, no lock.
[[noreturn]] void BecomeProgram(char* const* argv, const char* folder, int input, int errorOutput, int startReport,
                                pid_t parent, const sigset_t& mask) {
  // Handlers of this process mean nothing to the program; its own table of
  // them is already separate from this process's.
  for (int number = 1; number < NSIG; ++number) {
    struct sigaction current {};
    if (::sigaction(number, nullptr, &current) != 0) continue;
    if (current.sa_handler != SIG_DFL && (current.sa_handler != SIG_IGN || number == SIGPIPE)) ::signal(number, SIG_DFL);
  }
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before the call above.
  if (::getppid() != parent) ::_exit(127);
  if (::chdir(folder) == 0 && ::dup2(input, STDIN_FILENO) >= 0 && ::dup2(errorOutput, STDERR_FILENO) >= 0) {
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    ::execvp(argv[0], argv);
  }
  const int failure = errno;
  [[maybe_unused]] const ssize_t written = ::write(startReport, &failure, sizeof failure);
  ::_exit(127);
}

// Passes on and keeps what the program wrote to its error output; false once it is closed.
bool TakeErrors(int fd, std::string& kept) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      std::fwrite(buffer, 1, static_cast<size_t>(got), stderr);
      kept.append(buffer, static_cast<size_t>(got));
      // Only the end matters; a chatty program must not fill the memory.
      if (kept.size() > 65536) kept.erase(0, kept.size() - 4096);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace

ProgramRun RunProgramAndWait(const std::vector<std::string>& words, const std::filesystem::path& workingFolder,
                             const std::string& name, const std::function<void()>& serve) {
  ProgramRun run;
  if (words.empty() || words.front().empty()) {
    run.error = "No program was named.";
    return run;
  }
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const std::string folder = workingFolder.string();
  Pipe errors, start;
  Descriptor input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (input.fd() < 0 || !OpenPipe(errors) || !OpenPipe(start)) {
    run.error = std::string("The program cannot be started: ") + std::strerror(errno);
    return run;
  }
  // Should this process have had no input or error output, the new descriptors
  // are 0 or 2 themselves, which dup2 leaves closing at the exec.
  if (input.fd() == STDIN_FILENO) ::fcntl(STDIN_FILENO, F_SETFD, 0);
  if (errors.write.fd() == STDERR_FILENO) ::fcntl(STDERR_FILENO, F_SETFD, 0);

  // No signal handler of this process may run in the child while it shares the memory.
  sigset_t all, mask;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &mask);
  const pid_t parent = ::getpid();
  const pid_t pid = ::vfork();
  if (pid == 0) BecomeProgram(argv.data(), folder.c_str(), input.fd(), errors.write.fd(), start.write.fd(), parent, mask);
  const int forkError = errno;
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  errors.write.Close();
  start.write.Close();
  if (pid < 0) {
    run.error = std::string("The program cannot be started: ") + std::strerror(forkError);
    return run;
  }
  // The child has run its program or given up by now: the report pipe holds
  // the reason of a failed start, or nothing once the exec has closed it.
  int startFailure = 0;
  ssize_t got;
  do {
    got = ::read(start.read.fd(), &startFailure, sizeof startFailure);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof startFailure)) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    run.error = words.front() + " cannot be started: " + std::strerror(startFailure);
    return run;
  }
  run.started = true;

  ::fcntl(errors.read.fd(), F_SETFL, O_NONBLOCK);
  // Readable when the program has ended, where the system offers it.
  Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  std::string kept;
  bool errorsOpen = true;
  int status = 0;
  for (;;) {
    pollfd watched[2];
    nfds_t count = 0;
    if (errorsOpen) watched[count++] = {errors.read.fd(), POLLIN, 0};
    if (ended.fd() >= 0) watched[count++] = {ended.fd(), POLLIN, 0};
    // With neither to wait on, a short sleep between looks.
    ::poll(watched, count, count == 0 ? 2 : 50);
    if (errorsOpen) errorsOpen = TakeErrors(errors.read.fd(), kept);
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      run.error = "The program " + name + " could not be waited for: " + std::strerror(errno);
      return run;
    }
    if (!serve) continue;
    try {
      serve();
    } catch (...) {
      // Whatever stops the waiting ends the program with it, as its owner would.
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      throw;
    }
  }
  if (errorsOpen) TakeErrors(errors.read.fd(), kept);
  run.reason = LastErrorLine(kept);
  if (WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
  } else {
    run.error = "The program " + name + " ended abnormally.";
    run.exitCode = -1;
  }
  return run;
}

}  // namespace forecast::platform
