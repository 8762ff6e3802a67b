// Member jobs as child processes that die with their runner.
#include "sweeps/member_jobs.h"

#include "platform/process_runner.h"
#include "platform/text_file.h"
#include "sweeps/sweep_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace forecast::sweeps {

std::filesystem::path MemberJobOutput(const std::filesystem::path& sweep, const std::string& code) {
  return MemberFolder(sweep, code) / "run-output.txt";
}

void ProcessMemberJobs::Start(const std::string& code) {
  const std::string output = MemberJobOutput(sweep_, code).string();
  const std::string program = program_.string();
  const std::string sweep = sweep_.string();
  // The argument strings are built before fork, so the child only reads memory it inherited; argv
  // points into words, so words must live until execv.
  std::vector<std::string> words = {program, "sweep", "member", sweep, code};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The runner's id is taken before fork: if the runner dies between fork and prctl, the child is
  // reparented, getppid no longer matches, and the child exits instead of outliving it.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw Failure(std::string("cannot start a process: ") + std::strerror(errno));
  if (pid == 0) {
    // Only async-signal-safe calls here. The job ends when its runner does.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    // Truncating means a rerun starts a fresh output file; if the file cannot be opened, the job
    // writes to the runner's own output and error.
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::close(fd);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // Keyed by process id so WaitForOne can turn a reaped child back into its member code.
  running_[pid] = code;
}

MemberJobs::Ended ProcessMemberJobs::WaitForOne() {
  for (;;) {
    int status = 0;
    // Waiting on -1 reaps any child of this process; children not in running_ are skipped below,
    // and the error with no children left gives the "no job is running" result.
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      return {"", false, "no job is running"};
    }
    const auto found = running_.find(pid);
    if (found == running_.end()) continue;
    // Only a normal exit with code 0 counts as success; a signal or any other exit code is a
    // failure.
    Ended ended{found->second, WIFEXITED(status) && WEXITSTATUS(status) == 0, ""};
    running_.erase(found);
    std::ifstream in(MemberJobOutput(sweep_, ended.code), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The job's own last error line is preferred; without one, a failed job killed by SIGKILL, for
    // example, gets "ended by signal 9".
    ended.message = platform::LastErrorLine(text.str());
    if (ended.message.empty() && !ended.succeeded) {
      ended.message = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                          : "exited with code " + std::to_string(WEXITSTATUS(status));
    }
    return ended;
  }
}

}  // namespace forecast::sweeps
