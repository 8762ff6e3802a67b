/*
 * Checks that new-run and delete-run leave a run either whole or wholly gone, even when the
 * process dies partway, and that delete-run removes only the named run's projections table,
 * results database and per-period files. The fixture builds a fresh demo region and calls the
 * command-line entry points, sending their messages to a recording sink and their text to a string
 * stream. A forked child runs a command with a step hook that exits at a chosen step, as a kill
 * would. The parent then starts a session from the files on disk, checks the run's state, and runs
 * the command again to show it recovers.
 */
#include "session/startup.h"
#include "platform/database.h"
#include "policy/new_run/run_commands.h"
#include "policy/new_run/run_deletion.h"
#include "policy/new_run/whole_run.h"
#include "policy/projections/run_projections.h"
#include "results/result_files.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace forecast::policy {
namespace {

// Exit code of a child stopped by the hook. It differs from the 0 of a child that finished, so the
// parent can tell the two apart.
constexpr int kStoppedCode = 77;

// Makes the parent folders first, because outputs go into nested region folders that may not exist
// yet.
void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The error_code overload is used, so a path that cannot be checked counts as absent instead of
// throwing.
bool Exists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

// Runs `work` in a child process that ends at once, as a kill leaves a
// program, when it reaches its step number `stopAt` (counted from 0). True
// when it was stopped there; false when it finished before reaching it.
bool RunStoppedAtStep(const std::function<void(const StepHook&)>& work, int stopAt) {
  // The command runs in a copy of the process, so an exit in the middle leaves the parent able to
  // inspect whatever the child wrote to disk.
  const pid_t child = fork();
  if (child == 0) {
    int step = 0;
    // Post-increment means stopAt 0 exits at the first hook call, stopAt 1 at the second, and so
    // on.
    work([&](const std::string&) {
      if (step++ == stopAt) _exit(kStoppedCode);
    });
    // _exit skips atexit handlers and stream flushing, so the child does not run the parent's test
    // framework teardown.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal fails here and is reported as not stopped.
  EXPECT_TRUE(WIFEXITED(status));
  // The child exits 0 only when the hook was called fewer than stopAt + 1 times, so false means
  // the command ran to its end.
  return WIFEXITED(status) && WEXITSTATUS(status) == kStoppedCode;
}

// Each test sets region before calling any helper, since Line and Results read region->Path().
// messages gathers every message shown across calls.
class WholeRunTest : public ::testing::Test {
 public:
  // Builds the request both commands share: the region folder, the run code and a fixed
  // description.
  policy::RunRequest Line(const std::string& code) const {
    policy::RunRequest line;
    line.appFolder = region->Path();
    line.runCode = code;
    line.description = "Growth";
    return line;
  }
  // Adds the period text, which is empty by default, and the projections CSV path. That path stays
  // empty in tests that never set it. Returns the command's exit code.
  int NewRun(const std::string& code, const std::string& periods = "", const StepHook& hook = {}) {
    policy::RunRequest line = Line(code);
    line.periodsText = periods;
    line.projectionsFile = projections;
    return MakeNewRunFromCommandLine(line, out, messages, hook);
  }
  int DeleteRun(const std::string& code, const StepHook& hook = {}) {
    return DeleteRunFromCommandLine(Line(code), out, messages, hook);
  }
  // Text of the last message shown, or empty when none has been shown.
  std::string Message() const { return messages.shown.empty() ? "" : messages.shown.back().text; }
  std::filesystem::path Results(const std::string& code) const { return results::ResultDatabasePath(region->Path(), code); }
  // The outputs a forecast of the run would leave, in the three folders that hold per-period files.
  std::vector<std::filesystem::path> FakeOutputs(const std::string& code) const {
    return {region->File("VORAN_SYS\\FORECASTING\\EMPAL05" + code + ".out"),
            region->File("VORAN_SYS\\FORECASTING\\DRAM10" + code + ".out"),
            region->File("VORAN_SYS\\FORECASTING\\EMPAL10" + code + ".CRD"),
            region->File("VORAN_SYS\\FORECASTING\\FCSTIN05" + code + ".sum"),
            region->File("DATA\\IMPD15" + code + ".BIN"),
            region->File("GIS\\EMPFCST05" + code + ".TXT")};
  }
  // Also creates the run's results database with one table named after the run, so the results
  // file exists with content for delete-run to remove.
  void WriteOutputs(const std::string& code) const {
    for (const auto& file : FakeOutputs(code)) Write(file, "output of " + code);
    auto db = platform::Database::Open(Results(code), platform::Database::Mode::Create);
    db->Execute("CREATE TABLE \"EMP_2005_" + code + "\" (Zone INTEGER)");
  }
  // A session of the region as it stands.
  std::unique_ptr<SessionState> Started() const {
    auto session = std::make_unique<SessionState>();
    // EXPECT_NO_THROW records a failed startup but still hands back the session, so the caller's
    // checks run and report what is missing.
    EXPECT_NO_THROW(RunStartup(*session, region->Path()));
    return session;
  }
  // The run is either gone with everything of its own, or whole.
  void ExpectGoneOrWhole(const std::string& code, int periods, bool* gone) {
    auto session = Started();
    ASSERT_TRUE(session->inputDatabase);
    // A run index of 0 is taken below to mean that no run has this code.
    const int run = session->RunIndex(code);
    const bool hasTable = session->inputDatabase->TableExists(ProjectionsTableName(code));
    *gone = run == 0;
    if (*gone) {
      EXPECT_FALSE(hasTable);
      EXPECT_FALSE(Exists(Results(code)));
      EXPECT_TRUE(RunPeriodFiles(region->Path(), code).empty());
      // The region then holds only the baseline, which becomes current.
      EXPECT_EQ(session->runTypeCount, 1);
      EXPECT_EQ(session->CurrentRunCode(), "BL");
    } else {
      // Expected to throw when any part of the run is missing.
      EXPECT_NO_THROW(RequireWholeRun(*session, run));
      EXPECT_EQ(session->PeriodCount(run), periods);
    }
  }

  std::unique_ptr<testing::DemoRegionFolder> region;
  std::filesystem::path projections;
  platform::RecordingMessages messages;
  std::ostringstream out;
};

// The master projections as a CSV file, with the population of period 1 changed.
std::filesystem::path WriteProjectionsCsv(const testing::DemoRegionFolder& region) {
  auto db = platform::Database::Open(region.File("VORAN_SYS\\BL_FORCST_IN.mdb"), platform::Database::Mode::ReadOnly);
  const auto table = db->ReadTable("Projections");
  // Header names F1 to F11 for the columns. Lines end in CRLF.
  std::string csv = "F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11\r\n";
  for (size_t r = 0; r < table.rows.size(); ++r) {
    // Fields are joined with commas, with none before the first. Only the cell at zero-based row
    // 2, column 1 is replaced with 999999.
    for (size_t c = 0; c < table.rows[r].size(); ++c) csv += (c ? "," : "") + (r == 2 && c == 1 ? "999999" : table.rows[r][c].ToText());
    csv += "\r\n";
  }
  const auto file = region.Path() / "projections.csv";
  Write(file, csv);
  return file;
}

// new-run stopped after each of its steps in turn, and delete-run likewise:
// every stop leaves the run whole or gone, and the command run again finishes it.
TEST_F(WholeRunTest, AKillAtAnyStepLeavesTheRunWholeOrGone) {
  // finishedLeavesRun tells whether a command run to completion should leave the run present
  // (new-run) or removed (delete-run).
  struct Case {
    const char* command;
    std::function<void(WholeRunTest&)> before;
    std::function<int(WholeRunTest&, const StepHook&)> work;
    bool finishedLeavesRun;
  };
  const std::vector<Case> cases = {
      {"new-run", [](WholeRunTest&) {}, [](WholeRunTest& t, const StepHook& hook) { return t.NewRun("GRO", "4", hook); },
       true},
      {"delete-run",
       [](WholeRunTest& t) {
         ASSERT_EQ(t.NewRun("GRO", "4"), 0) << t.Message();
         t.WriteOutputs("GRO");
       },
       [](WholeRunTest& t, const StepHook& hook) { return t.DeleteRun("GRO", hook); }, false},
  };
  for (const Case& c : cases) {
    int stops = 0;
    // There is no upper bound: stopAt rises until the child finishes without being stopped. For a
    // command that calls the hook five times, stopAt 0 to 4 stop it and stopAt 5 lets it finish.
    // Each pass builds a fresh region, so earlier stops leave nothing behind.
    for (int stopAt = 0;; ++stopAt) {
      SCOPED_TRACE(std::string(c.command) + " stopped at step " + std::to_string(stopAt));
      region = std::make_unique<testing::DemoRegionFolder>();
      projections = WriteProjectionsCsv(*region);
      c.before(*this);
      // The child works on a copy of the fixture, so out and messages in the parent show nothing
      // of its work.
      const bool stopped = RunStoppedAtStep([&](const StepHook& hook) { c.work(*this, hook); }, stopAt);
      bool gone = false;
      ExpectGoneOrWhole("GRO", 4, &gone);
      // A finished command must leave the run whole after new-run and gone after delete-run.
      if (!stopped) {
        EXPECT_EQ(gone, !c.finishedLeavesRun);
        break;
      }
      ++stops;
      // Whatever was left, the command run again makes it as it should be.
      if (c.finishedLeavesRun && gone) {
        EXPECT_EQ(NewRun("GRO", "4"), 0) << Message();
      }
      if (!c.finishedLeavesRun && !gone) {
        EXPECT_EQ(DeleteRun("GRO"), 0) << Message();
      }
      ExpectGoneOrWhole("GRO", 4, &gone);
      EXPECT_EQ(gone, !c.finishedLeavesRun);
    }
    // At least four stops means each command calls the hook at least four times before it
    // finishes.
    EXPECT_GE(stops, 4) << c.command;
  }
}

TEST_F(WholeRunTest, DeleteRunRemovesTheRunItsTableResultsAndFilesOnly) {
  region = std::make_unique<testing::DemoRegionFolder>();
  // No projections file is set here, so the runs are made with an empty projections path.
  ASSERT_EQ(NewRun("GRO"), 0) << Message();
  ASSERT_EQ(NewRun("RO"), 0) << Message();
  ASSERT_EQ(NewRun("LOW"), 0) << Message();
  for (const char* code : {"BL", "GRO", "RO", "LOW"}) WriteOutputs(code);

  // The lower-case code still deletes GRO.
  ASSERT_EQ(DeleteRun("gro"), 0) << Message();
  // LOW, the last run made, stays current after another run is deleted.
  EXPECT_NE(out.str().find("the current run is LOW"), std::string::npos) << out.str();
  auto session = Started();
  // The remaining runs close up: RO moves from index 3 to 2 and LOW from 4 to 3.
  ASSERT_EQ(session->runTypeCount, 3);
  EXPECT_EQ(session->runTypeCodes[2], "RO");
  EXPECT_EQ(session->runTypeCodes[3], "LOW");
  EXPECT_FALSE(session->inputDatabase->TableExists("Projections_GRO"));
  EXPECT_TRUE(session->inputDatabase->TableExists("Projections_RO"));
  EXPECT_FALSE(Exists(Results("GRO")));
  for (const auto& file : FakeOutputs("GRO")) EXPECT_FALSE(Exists(file)) << file;
  // The baseline and the other runs keep their results and files.
  for (const char* code : {"BL", "RO", "LOW"}) {
    EXPECT_TRUE(Exists(Results(code))) << code;
    for (const auto& file : FakeOutputs(code)) EXPECT_TRUE(Exists(file)) << file;
  }
  session.reset();

  // The current run gone, the baseline becomes current.
  ASSERT_EQ(DeleteRun("LOW"), 0) << Message();
  session = Started();
  EXPECT_EQ(session->CurrentRunCode(), "BL");
  EXPECT_EQ(session->runTypeCount, 2);
}

TEST_F(WholeRunTest, DeleteRunRefusesTheBaselineUnknownRunsAndDatabasesInUse) {
  region = std::make_unique<testing::DemoRegionFolder>();
  ASSERT_EQ(NewRun("GRO"), 0) << Message();
  WriteOutputs("GRO");
  const auto input = region->File("VORAN_SYS\\BL_FORCST_IN.mdb");
  // The input database's modification time is kept, to show that refused deletes wrote nothing to
  // it.
  const auto stamp = std::filesystem::last_write_time(input);
  for (const auto& [code, message] : std::vector<std::pair<std::string, std::string>>{
           {"BL", kBaselineKeptMessage}, {"bl", kBaselineKeptMessage}, {"XYZ", "There is no run XYZ"}}) {
    // A refused request exits with 2, while a database held by another program exits with 1 below.
    EXPECT_EQ(DeleteRun(code), 2) << code;
    EXPECT_NE(Message().find(message), std::string::npos) << Message();
  }
  EXPECT_EQ(std::filesystem::last_write_time(input), stamp);

  // Another program reading the results or holding the input database: nothing goes.
  for (const auto& held : {Results("GRO"), input}) {
    auto other = platform::Database::Open(held);
    other->Execute("BEGIN EXCLUSIVE");
    EXPECT_EQ(DeleteRun("GRO"), 1) << held;
    EXPECT_NE(Message().find("in use by another program"), std::string::npos) << Message();
    // Rolling back releases the hold for the next pass.
    other->Execute("ROLLBACK");
    EXPECT_TRUE(Exists(Results("GRO")));
    for (const auto& file : FakeOutputs("GRO")) EXPECT_TRUE(Exists(file)) << file;
  }
  EXPECT_EQ(std::filesystem::last_write_time(input), stamp);
  // Once nothing is held, the same delete succeeds.
  EXPECT_EQ(DeleteRun("GRO"), 0) << Message();
}

}  // namespace
}  // namespace forecast::policy
