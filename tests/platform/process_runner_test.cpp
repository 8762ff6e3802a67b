/*
 * Exercises how model programs are found and run. ModelCommandLine splits the prefix words and
 * finds the program across the search folders without regard to case. ModelSearchFolders and
 * ProgramSourceFromEnvironment decide whether the region's folders are searched at all.
 * QtProcessRunner starts a program in a working folder and reports whether it started, its exit
 * code, its last error line and a crash. RunProgramAndWait must end its child when the wait
 * throws, and a runner's child must not outlive a killed parent. The tests run small shell scripts
 * named .EXE, marked executable.
 */
#include "platform/process_runner.h"
#include "platform/program_start.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace forecast::platform {
namespace {

TEST(ModelCommandLine, PrefixWordsThenTheProgramFoundFirstInTheWorkingFolder) {
  testing::TempDir work;
  testing::TempDir app;
  std::ofstream(app.Path() / "EMPALT.EXE") << "x";
  EXPECT_EQ(ModelCommandLine("", "EMPALT.EXE", {work.Path(), app.Path()}),
            std::vector<std::string>{(app.Path() / "EMPALT.EXE").string()});
  std::ofstream(work.Path() / "empalt.exe") << "x";
  // work is searched before app, so once work holds empalt.exe it wins over EMPALT.EXE in app. The
  // match ignores case and returns the file's own spelling, and the prefix is split on runs of
  // spaces.
  EXPECT_EQ(ModelCommandLine("  nice  -n 5 ", "EMPALT.EXE", {work.Path(), app.Path()}),
            (std::vector<std::string>{"nice", "-n", "5", (work.Path() / "empalt.exe").string()}));
  // Not found anywhere: the bare name, so that the start fails.
  EXPECT_EQ(ModelCommandLine("", "DRAMT.EXE", {work.Path()}), std::vector<std::string>{"DRAMT.EXE"});
}

// Installed, the programs have their own folder (/usr/libexec/forecast beside
// /usr/bin); in a build they lie beside forecast.
TEST(ProgramsFolderBeside, TheInstalledFolderWhenThereElseTheExecutablesOwn) {
  const testing::TempDir root;
  const std::filesystem::path bin = root.Path() / "usr" / "bin";
  std::filesystem::create_directories(bin);
  // Until a libexec/forecast folder exists beside bin under their shared parent, bin itself is
  // returned.
  EXPECT_EQ(ProgramsFolderBeside(bin), bin);
  std::filesystem::create_directories(root.Path() / "usr" / "libexec" / "forecast");
  EXPECT_EQ(ProgramsFolderBeside(bin), root.Path() / "usr" / "libexec" / "forecast");
}

// A region received from someone else may carry programs; only the installed
// ones run unless the user asks for the region's.
TEST(ModelSearchFolders, InstalledProgramsUnlessTheRegionsAreAskedFor) {
  const std::filesystem::path work = "/r/VORAN_SYS/forecasting", app = "/r", installed = "/opt/forecast/bin";
  // Installed searches only the installed folder. RegionFirst puts the working folder, then the
  // app folder, ahead of it.
  EXPECT_EQ(ModelSearchFolders(ProgramSource::Installed, work, app, installed),
            std::vector<std::filesystem::path>{installed});
  EXPECT_EQ(ModelSearchFolders(ProgramSource::RegionFirst, work, app, installed),
            (std::vector<std::filesystem::path>{work, app, installed}));

  // The variable is saved and restored afterwards, because setenv changes the environment for
  // every later test in this process.
  const char* before = std::getenv(kRegionProgramsVariable);
  const std::string saved = before ? before : "";
  // Only the exact value "1" selects RegionFirst. "0", empty, "yes" and an unset variable all give
  // Installed.
  for (const auto& [value, expected] : {std::pair{"1", ProgramSource::RegionFirst}, std::pair{"0", ProgramSource::Installed},
                                        std::pair{"", ProgramSource::Installed}, std::pair{"yes", ProgramSource::Installed}}) {
    ::setenv(kRegionProgramsVariable, value, 1);
    EXPECT_EQ(ProgramSourceFromEnvironment(), expected) << value;
  }
  ::unsetenv(kRegionProgramsVariable);
  EXPECT_EQ(ProgramSourceFromEnvironment(), ProgramSource::Installed);
  if (before) ::setenv(kRegionProgramsVariable, saved.c_str(), 1);

  // With the default, a program lying in the region is not found there.
  testing::TempDir region;
  std::ofstream(region.Path() / "STEP.EXE") << "#!/bin/sh\nexit 0\n";
  std::filesystem::permissions(region.Path() / "STEP.EXE", std::filesystem::perms::owner_all);
  // STEP.EXE lies in the region and is executable, yet a runner set to Installed does not search
  // there, so started is false.
  QtProcessRunner runner(region.Path(), ProgramSource::Installed);
  EXPECT_FALSE(runner.RunAndWait(region.Path(), "STEP.EXE", WindowStyle::Hidden).started);
}

TEST(QtProcessRunner, AMissingSiblingIsAFailedStart) {
  testing::TempDir app;
  QtProcessRunner runner(app.Path());
  EXPECT_FALSE(runner.StartSibling(app.Path(), "calib.exe"));
  std::ofstream(app.Path() / "calib.exe") << "not executable";
  // calib.exe now exists but was never made executable, so starting it still fails.
  EXPECT_FALSE(runner.StartSibling(app.Path(), "calib.exe"));
}

TEST(QtProcessRunner, AMissingOrEmptyDocumentIsNotOpened) {
  testing::TempDir app;
  QtProcessRunner runner(app.Path());
  // The first name refers to no file; the second file exists but holds zero bytes. Both give
  // false.
  EXPECT_FALSE(runner.OpenDocument(app.Path() / "7702-1_DATAPREP_v.1.xls"));
  std::ofstream(app.Path() / "empty.xls").flush();
  EXPECT_FALSE(runner.OpenDocument(app.Path() / "empty.xls"));
}

TEST(QtProcessRunner, RunsAProgramInItsWorkingFolderAndReportsItsExitCode) {
  testing::TempDir work;
  const auto script = work.Path() / "STEP.EXE";
  // The script records its current folder and exits with 3. This lets the test check both the
  // working folder and that the exit code comes through unchanged.
  std::ofstream(script) << "#!/bin/sh\npwd > where.txt\nexit 3\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  QtProcessRunner runner(work.Path(), ProgramSource::RegionFirst);
  const ProgramRun run = runner.RunAndWait(work.Path(), "STEP.EXE", WindowStyle::NormalNoFocus);
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.exitCode, 3);
  std::ifstream where(work.Path() / "where.txt");
  std::string line;
  std::getline(where, line);
  // The comparison uses the canonical folder, so a temporary folder reached through a link still
  // matches.
  EXPECT_EQ(std::filesystem::path(line), std::filesystem::canonical(work.Path()));

  // A name found in no search folder gives started false rather than an exception.
  EXPECT_FALSE(runner.RunAndWait(work.Path(), "NOSUCH.EXE", WindowStyle::Hidden).started);
}

// What a program says on its error output, and how it ended, reach the caller.
TEST(QtProcessRunner, KeepsTheLastErrorLineAndTellsACrashFromAnExitCode) {
  testing::TempDir work;
  struct Case {
    const char* script;
    bool crashed;
    int exitCode;
    const char* reason;
  };
  // In the first case the reason is the last non-empty error line, so the trailing blank echo is
  // passed over. In the second, input is empty, so read returns at once with an empty line. In the
  // third, the shell kills itself with SIGSEGV: exitCode is -1, error holds a fixed text, and the
  // last error line is still kept as the reason.
  const Case cases[] = {
      {"#!/bin/sh\necho first >&2\necho 'the card is short' >&2\necho '' >&2\nexit 2\n", false, 2, "the card is short"},
      // Its input is empty: a program that reads it does not wait for a terminal.
      {"#!/bin/sh\nread line\necho \"read [$line]\" >&2\n", false, 0, "read []"},
      {"#!/bin/sh\necho dying >&2\nkill -SEGV $$\n", true, -1, "dying"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto script = work.Path() / "STEP.EXE";
    std::ofstream(script) << c.script;
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    QtProcessRunner runner(work.Path(), ProgramSource::RegionFirst);
    const ProgramRun run = runner.RunAndWait(work.Path(), "STEP.EXE", WindowStyle::Hidden);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.reason, c.reason);
    EXPECT_EQ(run.error, c.crashed ? "The program STEP.EXE ended abnormally." : "");
  }
}

TEST(QtProcessRunner, AProgramThatCannotBeExecutedIsNotStarted) {
  testing::TempDir work;
  const auto notExecutable = work.Path() / "PLAIN.EXE";
  // The file is found by name but lacks execute permission, so the start fails and error carries
  // the system's "Permission denied" text.
  std::ofstream(notExecutable) << "text";
  QtProcessRunner runner(work.Path(), ProgramSource::RegionFirst);
  const ProgramRun run = runner.RunAndWait(work.Path(), "PLAIN.EXE", WindowStyle::Hidden);
  EXPECT_FALSE(run.started);
  EXPECT_NE(run.error.find("Permission denied"), std::string::npos) << run.error;
}

// A failure while the program is waited for ends the program; nothing is left running.
TEST(RunProgramAndWait, AFailureWhileWaitingEndsTheProgram) {
  testing::TempDir work;
  const auto script = work.Path() / "LONG.EXE";
  std::ofstream(script) << "#!/bin/sh\nexec sleep 60\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // The 30-second bound shows the 60-second sleep was cut short rather than waited out. The
  // callback, run while the program is awaited, throws at once.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(RunProgramAndWait({script.string()}, work.Path(), "LONG.EXE", [] { throw std::runtime_error("window gone"); }),
               std::runtime_error);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  // waitpid with -1 and WNOHANG returns -1 only when this process has no child at all, running or
  // unreaped.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child was left behind";
}

// A missing /proc stat file means the process is gone and reaped. A state of Z right after the
// command name means it died but is unreaped. The last ')' is used because the command name may
// itself contain parentheses.
bool ProcessGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// kill -9 of forecast takes the model program it was running with it.
TEST(QtProcessRunner, AProgramEndsWithItsParent) {
  testing::TempDir work;
  const auto script = work.Path() / "LONG.EXE";
  // The script writes its pid to pid.tmp and renames it, so pid.txt is never read half-written.
  // exec then makes that pid the sleeping program itself.
  std::ofstream(script) << "#!/bin/sh\necho $$ > pid.tmp\nmv pid.tmp pid.txt\nexec sleep 60\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // The runner lives in a forked child, so SIGKILL on that child stands for forecast being killed
  // without ending the test process.
  const pid_t parent = ::fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    QtProcessRunner runner(work.Path(), ProgramSource::RegionFirst);
    runner.RunAndWait(work.Path(), "LONG.EXE", WindowStyle::Hidden);
    ::_exit(0);
  }
  pid_t program = 0;
  // Polls the pid file up to 200 times at 50 ms intervals, about 10 seconds in all.
  for (int i = 0; i < 200 && program == 0; ++i) {
    std::ifstream in(work.Path() / "pid.txt");
    if (!(in >> program)) program = 0;
    if (program == 0) ::usleep(50000);
  }
  ::kill(parent, SIGKILL);
  ::waitpid(parent, nullptr, 0);
  // The parent is killed and reaped before this assertion, so a program that never started leaves
  // nothing running.
  ASSERT_NE(program, 0) << "the program never started";
  bool gone = false;
  // Waits up to 100 times 50 ms, about 5 seconds, for the program to die. If it survives, it is
  // killed so the sleep does not outlast the test.
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = ProcessGone(program);
    if (!gone) ::usleep(50000);
  }
  EXPECT_TRUE(gone) << "the program outlived its parent";
  if (!gone) ::kill(program, SIGKILL);
}

}  // namespace
}  // namespace forecast::platform
