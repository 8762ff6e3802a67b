// Running one member of a sweep, resumable after a kill.
#include "sweeps/sweep_member.h"

#include "platform/failure.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/process_runner.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "results/result_files.h"
#include "runs/batch_forecast.h"
#include "sweeps/sweep_folder.h"
#include "sweeps/sweep_members.h"
#include "sweeps/sweep_plan.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>

namespace forecast::sweeps {

namespace {

// The member's lock, held until the process ends (the system lets go of it even after a kill).
class MemberLockFile {
 public:
  // O_CREAT makes the lock file on first use. O_CLOEXEC keeps the descriptor, and so the lock, out
  // of programs the batch starts.
  explicit MemberLockFile(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
  ~MemberLockFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  MemberLockFile(const MemberLockFile&) = delete;
  MemberLockFile& operator=(const MemberLockFile&) = delete;
  // LOCK_NB makes a second runner fail at once instead of waiting. A lock file that could not be
  // opened counts as not taken.
  bool Take() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

 private:
  int fd_;
};

// The batch's messages, kept in the log and the last one remembered for the report.
class LoggedMessages : public platform::MessageSink {
 public:
  explicit LoggedMessages(std::ostream& log) : log_(log) {}
  // The second argument is ignored. Each message replaces last, so only the final one is kept.
  void Show(const std::string& text, const std::string&) override {
    log_ << text << '\n';
    last = text;
  }
  std::string last;

 private:
  std::ostream& log_;
};

// The error_code overload turns errors into false, so an unreadable path counts as absent.
bool Exists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

}  // namespace

bool MemberIsComplete(const std::filesystem::path& sweep, const std::string& code) {
  return Exists(MemberComplete(sweep, code));
}

int RunSweepMember(const std::filesystem::path& sweepFolder, const std::string& code, std::ostream& out,
                   std::ostream& err) {
  const std::filesystem::path sweep = std::filesystem::absolute(sweepFolder);
  std::vector<SweepMember> members;
  try {
    members = ReadSweepMembers(MembersFile(sweep));
  } catch (const Failure& failure) {
    err << "forecast: " << sweep.string() << " is not a planned sweep: " << failure.what() << '\n';
    return kMemberUnknown;
  }
  // Codes match ignoring case. From here on the file's own spelling, member->code, names every
  // path, so "a1" and "A1" reach the same folder.
  const auto member = std::find_if(members.begin(), members.end(),
                                   [&](const SweepMember& m) { return platform::EqualsNoCase(m.code, code); });
  if (member == members.end()) {
    err << "forecast: the sweep " << sweep.string() << " has no member " << code << ".\n";
    return kMemberUnknown;
  }
  // The lock comes before the complete check, so another process cannot finish or restart the
  // member while this one looks.
  MemberLockFile lock(MemberLock(sweep, member->code));
  if (!lock.Take()) {
    err << "forecast: member " << member->code << " is being run by another process.\n";
    return kMemberFailed;
  }
  if (MemberIsComplete(sweep, member->code)) {
    out << "member " << member->code << ": complete already" << std::endl;
    return kMemberSucceeded;
  }
  const auto start = std::chrono::steady_clock::now();
  std::ostringstream log;
  LoggedMessages messages(log);
  // fail saves the log gathered so far to member.log before reporting, so every failure after this
  // point leaves a log.
  const auto fail = [&](const std::string& why) {
    platform::WriteTextLines(MemberLog(sweep, member->code), platform::Split(log.str(), '\n'));
    err << "forecast: member " << member->code << " failed: " << why << '\n';
    return kMemberFailed;
  };
  try {
    // Reaching this line means complete.txt is absent. started.txt still present means an earlier
    // attempt ended midway, so its region is rebuilt before running again.
    if (Exists(MemberStarted(sweep, member->code))) {
      log << "An earlier attempt was interrupted: the region is made anew from the sweep's template.\n";
      MakeMemberRegion(sweep, *member);
    }
    // started.txt is never removed. After success both files exist, and the complete check above
    // takes precedence.
    if (!platform::WriteTextLines(MemberStarted(sweep, member->code), {"started"})) {
      return fail("cannot write " + MemberStarted(sweep, member->code).string() + ".");
    }
  } catch (const Failure& failure) {
    return fail(failure.what());
  }

  runs::BatchRequest line;
  line.appFolder = MemberRegion(sweep, member->code);
  line.runCode = member->code;
  line.constraints = member->constraints;
  line.impedanceYears = member->impedanceYears;
  platform::QtProcessRunner processes(line.appFolder);
  // Starting at kBatchFailed means a thrown Failure counts as a failure. Its text passes through
  // Show, so it reaches the log and becomes the reason reported.
  int code_ = runs::kBatchFailed;
  try {
    code_ = runs::RunBatchForecast(line, log, messages, processes);
  } catch (const Failure& failure) {
    messages.Show(failure.what(), "");
  }
  if (code_ != runs::kBatchSucceeded) return fail(messages.last.empty() ? "the batch forecast failed." : messages.last);
  const std::filesystem::path results = results::ResultDatabasePath(line.appFolder, member->code);
  // The log is saved before complete.txt, so a member marked complete always has its log.
  platform::WriteTextLines(MemberLog(sweep, member->code), platform::Split(log.str(), '\n'));
  // complete.txt is written last and records the result database path. Its presence is what
  // MemberIsComplete tests.
  if (!platform::WriteTextLines(MemberComplete(sweep, member->code), {"results: " + results.string()})) {
    return fail("cannot write " + MemberComplete(sweep, member->code).string() + ".");
  }
  // The time counted includes any rebuild of the region.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out << "member " << member->code << ": complete (" << platform::FormatFixed(seconds, 2) << " s)" << std::endl;
  return kMemberSucceeded;
}

}  // namespace forecast::sweeps
