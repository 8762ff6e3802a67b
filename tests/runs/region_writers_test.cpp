// Two programs on one region, on a fixed schedule: the first writer is held at
// a named step (FORECAST_PAUSE_AT) while the second starts.
#include "platform/text_file.h"
#include "platform/database.h"
#include "platform/pause_point.h"
#include "results/result_files.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

namespace forecast {
namespace {

using platform::Database;

std::string ReadAll(const std::filesystem::path& file) { return platform::ReadFileBytes(file).value_or(""); }

struct Ran {
  int code = -1;
  std::string out;
  std::string err;
};

class RegionWritersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = QString::fromStdString(region.string());
    ASSERT_EQ(Run({"make-demo", folder, "--zones", "20"}).code, 0);
  }

  static QProcessEnvironment Environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
  }

  Ran Run(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(FORECAST_PROGRAM, arguments);
    process.waitForFinished(300000);
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
  }

  // Starts forecast and returns once it holds still at `step`.
  std::unique_ptr<QProcess> StartPaused(const QStringList& arguments, const char* step) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = Environment();
    environment.insert(platform::kPauseStepVariable, step);
    environment.insert(platform::kPauseFileVariable, QString::fromStdString(pauseFile.string()));
    process->setProcessEnvironment(environment);
    process->start(FORECAST_PROGRAM, arguments);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!std::filesystem::exists(pauseFile) && process->state() != QProcess::NotRunning &&
           std::chrono::steady_clock::now() < deadline) {
      process->waitForFinished(20);
    }
    EXPECT_TRUE(std::filesystem::exists(pauseFile)) << "never reached " << step << ": "
                                                   << process->readAllStandardError().toStdString();
    return process;
  }

  Ran Resume(QProcess& process) {
    std::filesystem::remove(pauseFile);
    process.waitForFinished(300000);
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
  }

  std::filesystem::path Results(const std::string& code) const { return results::ResultDatabasePath(region, code); }

  testing::TempDir dir;
  std::filesystem::path region = dir.Path() / "region";
  std::filesystem::path pauseFile = dir.Path() / "paused";
  QString folder;
};

// The cases the region once let through with every exit code 0: a second
// writer while batch forecasts a run, among them the deletion of that run.
TEST_F(RegionWritersTest, ASecondWriterDuringABatchIsRefusedAndTheBatchFinishesUndisturbed) {
  ASSERT_EQ(Run({"new-run", "--project", folder, "--code", "GRO", "--description", "growth", "--periods", "2"}).code, 0);
  const auto batch = StartPaused({"batch", "--project", folder, "--run", "GRO"}, "forecast periods");
  const std::string holder = "in use by forecast batch, process " + std::to_string(batch->processId()) + ".";

  struct Case {
    const char* what;
    QStringList arguments;
  };
  const Case cases[] = {
      {"new-run", {"new-run", "--project", folder, "--code", "NEW", "--description", "n", "--periods", "2"}},
      {"a second batch", {"batch", "--project", folder}},
      {"delete-run of the run being forecast", {"delete-run", "--project", folder, "--code", "GRO"}},
      {"map-prep", {"map-prep", "--project", folder}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ran refused = Run(c.arguments);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find(holder), std::string::npos) << refused.err;
  }
  // Readers go on meanwhile.
  const Ran listed = Run({"runs", "--project", folder});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_NE(listed.out.find("GRO   2        yes"), std::string::npos) << listed.out;

  const Ran finished = Resume(*batch);
  EXPECT_EQ(finished.code, 0) << finished.err;
  const Ran after = Run({"runs", "--project", folder});
  EXPECT_NE(after.out.find("GRO   2        yes      complete  growth"), std::string::npos) << after.out;
  EXPECT_EQ(after.out.find("NEW"), std::string::npos) << after.out;

  // What the batch wrote equals an undisturbed forecast of the same run.
  const auto table = [&] {
    std::vector<std::string> cells;
    for (const auto& row : Database::Open(Results("GRO"), Database::Mode::ReadOnly)->ReadTable("EMP_2010_GRO").rows) {
      for (const auto& value : row) cells.push_back(value.ToText());
    }
    return cells;
  };
  const auto disturbed = table();
  ASSERT_FALSE(disturbed.empty());
  ASSERT_EQ(Run({"batch", "--project", folder, "--run", "GRO"}).code, 0);
  EXPECT_EQ(table(), disturbed);
}

// The new result database takes the old one's place in one rename: a reader
// meanwhile finds the old database whole, then the new one.
TEST_F(RegionWritersTest, AReaderDuringABatchFindsTheOldResultDatabaseWholeThenTheNewOne) {
  ASSERT_EQ(Run({"batch", "--project", folder}).code, 0);
  const QStringList report = {"report", "--project", folder, "--run", "BL", "--period", "2"};
  const Ran before = Run(report);
  ASSERT_EQ(before.code, 0) << before.err;
  // A mark in the old database tells it from the new one.
  Database::Open(Results("BL"))->Execute("CREATE TABLE old_mark (x INTEGER)");
  const std::string old = ReadAll(Results("BL"));

  const auto batch = StartPaused({"batch", "--project", folder}, "result database loaded");
  EXPECT_EQ(ReadAll(Results("BL")), old);
  EXPECT_EQ(Run({"runs", "--project", folder}).code, 0);
  EXPECT_EQ(Resume(*batch).code, 0);

  EXPECT_FALSE(Database::Open(Results("BL"), Database::Mode::ReadOnly)->TableExists("old_mark"));
  const Ran after = Run(report);
  EXPECT_EQ(after.code, 0) << after.err;
  EXPECT_EQ(after.out, before.out);
  // No temporary or journal is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(region / "VORAN_SYS")) {
    EXPECT_EQ(entry.path().filename().string().find(".BL_FORCST_OUT"), std::string::npos) << entry.path();
  }
}

// Another program holds the result database with a write lock: its change
// would be lost if batch put a new file in its place.
TEST_F(RegionWritersTest, ABatchDoesNotReplaceAResultDatabaseThatAnotherProgramIsWriting) {
  ASSERT_EQ(Run({"batch", "--project", folder}).code, 0);
  auto writer = Database::Open(Results("BL"));
  writer->Execute("BEGIN IMMEDIATE");
  writer->Execute("CREATE TABLE planner_notes (note TEXT)");
  writer->Execute("INSERT INTO planner_notes VALUES ('kept')");

  const Ran refused = Run({"batch", "--project", folder});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("The result database " + Results("BL").string() + " is in use by another program"),
            std::string::npos)
      << refused.err;
  ASSERT_NO_THROW(writer->Execute("COMMIT"));
  writer.reset();
  EXPECT_EQ(Database::Open(Results("BL"), Database::Mode::ReadOnly)->ReadTable("planner_notes").rows.size(), 1u);
}

// The lock is the kernel's: a writer killed while it holds the region leaves
// it free at once, and the wizard is refused and named like any writer.
TEST_F(RegionWritersTest, AKilledWriterLeavesTheRegionFreeAndTheWizardHoldsItLikeACommand) {
  const QStringList newRun = {"new-run", "--project", folder, "--code", "NEW", "--description", "n", "--periods", "2"};
  const auto killed = StartPaused({"batch", "--project", folder}, "forecast periods");
  killed->kill();  // SIGKILL
  killed->waitForFinished();
  std::filesystem::remove(pauseFile);
  const Ran made = Run(newRun);
  EXPECT_EQ(made.code, 0) << made.err;

  const auto wizard = StartPaused({"--project", folder}, "region held");
  const Ran refused = Run({"delete-run", "--project", folder, "--code", "NEW"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("in use by the forecast wizard, process " + std::to_string(wizard->processId())),
            std::string::npos)
      << refused.err;
  wizard->kill();
  wizard->waitForFinished();
  EXPECT_EQ(Run({"delete-run", "--project", folder, "--code", "NEW"}).code, 0);
}

}  // namespace
}  // namespace forecast
