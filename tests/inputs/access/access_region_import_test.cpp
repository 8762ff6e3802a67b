#include "inputs/access/access_region_import.h"

#include "access_test_files.h"
#include "platform/checksum.h"
#include "platform/database.h"
#include "platform/database_format.h"
#include "platform/kill_point.h"
#include "platform/temporary_file.h"
#include "platform/text_file.h"
#include "support/region_fixture.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace forecast::inputs {
namespace {

// Every file below the folder with its checksum, to show nothing changed.
// The region's files as they are; the writers' lock file is no part of its data.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string relative = std::filesystem::relative(entry.path(), folder).string();
    if (entry.path().filename() == "region.lock") continue;
    files[relative] = entry.is_regular_file() ? platform::FileChecksum(entry.path()).value_or("?") : "folder";
  }
  return files;
}

// A region as the Windows suite leaves it cannot be made here: a sample takes
// the place of one of its databases.
std::filesystem::path PutSample(const testing::DemoRegionFolder& region, const std::string& sample, const std::string& as) {
  std::filesystem::path existing = region.File("\\VORAN_SYS\\" + as);
  std::filesystem::remove(existing);
  const std::filesystem::path target = existing.parent_path() / as;
  std::filesystem::copy_file(testing::AccessSample(sample), target);
  return target;
}

TEST(AccessRegion, FindsTheAccessDatabasesWithoutRegardToCase) {
  testing::DemoRegionFolder region;
  EXPECT_TRUE(FindAccessDatabases(region.Path()).empty());
  const auto input = PutSample(region, "nwind.mdb", "BL_FORCST_IN.mdb");
  const auto result = PutSample(region, "DateTestDatabase.mdb", "bl_forcst_out.MDB");
  PutSample(region, "DateTestDatabase.mdb", "unrelated.mdb");
  const auto found = FindAccessDatabases(region.Path());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], input);
  EXPECT_EQ(found[1], result);
  EXPECT_NE(AccessRegionRefusal(region.Path(), found).find("forecast import-access --project " + region.Path().string()),
            std::string::npos);
}

// The database layer never opens an Access file, not even to create over it.
TEST(AccessRegion, TheDatabaseLayerRefusesAnAccessFile) {
  testing::DemoRegionFolder region;
  const auto input = PutSample(region, "nwind.mdb", "BL_FORCST_IN.mdb");
  const std::string before = *platform::FileChecksum(input);
  for (auto mode : {platform::Database::Mode::ReadWrite, platform::Database::Mode::ReadOnly, platform::Database::Mode::Create}) {
    try {
      platform::Database::Open(input, mode);
      ADD_FAILURE() << "opened";
    } catch (const platform::DatabaseError& e) {
      EXPECT_EQ(e.Fault(), platform::DatabaseFault::AccessFile);
      EXPECT_NE(std::string(e.what()).find("BL_FORCST_IN.mdb"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Jet 3"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(*platform::FileChecksum(input), before);
}

// An input database without the tables the program needs fails the import,
// and the region stays byte for byte as it was, without a temporary file,
// also of the database converted before it.
TEST(AccessRegion, AFailedImportChangesNothing) {
  testing::DemoRegionFolder region;
  PutSample(region, "DateTestDatabase.mdb", "AA_FORCST_OUT.mdb");
  PutSample(region, "DateTestDatabase.mdb", "BL_FORCST_OUT.mdb");
  const auto input = PutSample(region, "nwind.mdb", "BL_FORCST_IN.mdb");
  const auto before = Snapshot(region.Path());
  try {
    ImportAccessRegion(region.Path());
    ADD_FAILURE() << "imported";
  } catch (const AccessImportFailure& failure) {
    const std::string error = failure.what();
    EXPECT_NE(error.find(input.string()), std::string::npos) << error;
    EXPECT_NE(error.find("that the program needs is missing"), std::string::npos) << error;
  }
  EXPECT_EQ(Snapshot(region.Path()), before);
}

TEST(AccessRegion, AnEarlierOriginalOfTheSameNameStopsTheImport) {
  testing::DemoRegionFolder region;
  PutSample(region, "DateTestDatabase.mdb", "BL_FORCST_OUT.mdb");
  const std::filesystem::path originals = region.File("\\VORAN_SYS") / kAccessOriginalsFolder;
  std::filesystem::create_directories(originals);
  platform::WriteTextLines(originals / "BL_FORCST_OUT.mdb", {"older"});
  const auto before = Snapshot(region.Path());
  try {
    ImportAccessRegion(region.Path());
    ADD_FAILURE() << "imported";
  } catch (const AccessImportFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("already holds"), std::string::npos) << failure.what();
  }
  EXPECT_EQ(Snapshot(region.Path()), before);
}

// An import stopped after it kept an original and before its copy took the
// place leaves the same bytes in both: the next import goes ahead.
TEST(AccessRegion, AnImportStoppedHalfWayCanBeginAgain) {
  testing::DemoRegionFolder region;
  const auto result = PutSample(region, "DateTestDatabase.mdb", "BL_FORCST_OUT.mdb");
  const std::string checksum = *platform::FileChecksum(result);
  const std::filesystem::path originals = region.File("\\VORAN_SYS") / kAccessOriginalsFolder;
  std::filesystem::create_directories(originals);
  std::filesystem::copy_file(result, originals / "BL_FORCST_OUT.mdb");
  ImportAccessRegion(region.Path());
  EXPECT_EQ(platform::FileChecksum(originals / "BL_FORCST_OUT.mdb"), checksum);
  EXPECT_EQ(platform::Database::Open(result)->ReadTable("DateTest").rows.size(), 6u);
}

// A result database converts: the original moves aside byte for byte, the
// copy takes its name and the report tells the tables.
TEST(AccessRegion, AnImportReplacesTheDatabasesAndKeepsTheOriginals) {
  testing::DemoRegionFolder region;
  const auto result = PutSample(region, "DateTestDatabase.mdb", "BL_FORCST_OUT.mdb");
  const std::string checksum = *platform::FileChecksum(result);
  const std::vector<std::string> imported = ImportAccessRegion(region.Path());
  const std::filesystem::path originals = region.File("\\VORAN_SYS") / kAccessOriginalsFolder;
  EXPECT_EQ(platform::FileChecksum(originals / "BL_FORCST_OUT.mdb"), checksum);
  EXPECT_EQ(platform::Database::Open(result)->ReadTable("DateTest").rows.size(), 6u);
  const auto report = platform::ReadTextLines(region.File("\\VORAN_SYS") / kAccessImportReportFile);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(*report, imported);
  std::string text;
  for (const std::string& line : *report) text += line + "\n";
  EXPECT_NE(text.find("DateTest: 6 rows"), std::string::npos) << text;
  EXPECT_TRUE(FindAccessDatabases(region.Path()).empty());
  // Only the copy, the originals' folder and the report are new.
  for (const auto& entry : std::filesystem::directory_iterator(region.File("\\VORAN_SYS"))) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// The commands that work on a region refuse one holding an Access database,
// name the file and the import command, and change nothing.
TEST(AccessRegion, EveryRegionCommandRefusesAnAccessRegion) {
  testing::DemoRegionFolder region;
  const auto input = PutSample(region, "nwind.mdb", "BL_FORCST_IN.mdb");
  const auto before = Snapshot(region.Path());
  const QString folder = QString::fromStdString(region.Path().string());
  const std::vector<QStringList> commands = {
      {"batch", "--project", folder},
      {"report", "--project", folder, "--run", "BL", "--period", "1"},
      {"runs", "--project", folder},
      {"new-run", "--project", folder, "--code", "ABC", "--description", "x"},
      {"map-prep", "--project", folder}};
  for (const QStringList& arguments : commands) {
    QProcess process;
    process.start(FORECAST_PROGRAM, arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    const std::string err = QString::fromUtf8(process.readAllStandardError()).toStdString();
    EXPECT_EQ(process.exitCode(), 1) << arguments.join(' ').toStdString();
    EXPECT_NE(err.find(input.string()), std::string::npos) << err;
    EXPECT_NE(err.find("forecast import-access --project " + region.Path().string()), std::string::npos) << err;
  }
  EXPECT_EQ(Snapshot(region.Path()), before);
}

// The two forms of the command as a user runs them.
TEST(AccessRegion, TheImportCommands) {
  testing::DemoRegionFolder region;
  PutSample(region, "ASampleDatabase.accdb", "BL_FORCST_OUT.mdb");
  const auto run = [](const QStringList& arguments, std::string* out) {
    QProcess process;
    process.start(FORECAST_PROGRAM, arguments);
    process.waitForFinished(60000);
    *out = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
    return process.exitCode();
  };
  std::string out;
  const std::filesystem::path single = region.Path() / "single.db";
  ASSERT_EQ(run({"import-access", QString::fromStdString(testing::AccessSample("nwind.mdb").string()), "--output",
                 QString::fromStdString(single.string())},
                &out),
            0)
      << out;
  EXPECT_NE(out.find("Umsätze: 830 rows"), std::string::npos) << out;
  EXPECT_EQ(run({"import-access", QString::fromStdString(testing::AccessSample("nwind.mdb").string()), "--output",
                 QString::fromStdString(single.string())},
                &out),
            1);
  EXPECT_NE(out.find("already exists"), std::string::npos) << out;
  ASSERT_EQ(run({"import-access", "--project", QString::fromStdString(region.Path().string())}, &out), 0) << out;
  EXPECT_NE(out.find("Asset Items: 65 rows"), std::string::npos) << out;
  EXPECT_EQ(run({"runs", "--project", QString::fromStdString(region.Path().string())}, &out), 0) << out;
}

// How forecast ended: killed by the hook, or its exit code, with what it said.
struct Ending {
  bool killed = false;
  int code = -1;
  std::string said;
};

// Runs forecast with FORECAST_KILL_AT=killAt (none when 0), its output in a file beside the region.
Ending RunForecast(const std::vector<std::string>& arguments, int killAt, const std::filesystem::path& output) {
  std::vector<std::string> words = {FORECAST_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> settings;
  for (char** e = environ; *e; ++e) {
    if (!std::string(*e).starts_with(std::string(platform::kKillPointVariable) + "=")) settings.push_back(*e);
  }
  if (killAt > 0) settings.push_back(std::string(platform::kKillPointVariable) + "=" + std::to_string(killAt));
  std::vector<char*> envp;
  for (std::string& setting : settings) envp.push_back(setting.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  Ending ending;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return ending;
  int status = 0;
  waitpid(pid, &status, 0);
  ending.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) ending.code = WEXITSTATUS(status);
  std::ifstream in(output);
  std::ostringstream text;
  text << in.rdbuf();
  ending.said = text.str();
  return ending;
}

// A region with three Access databases, as the kill tests use it.
struct ThreeDatabaseRegion {
  testing::DemoRegionFolder region;
  std::map<std::string, std::string> checksums;  // database name: the Access original's checksum

  ThreeDatabaseRegion() {
    for (const auto& [sample, name] : std::vector<std::pair<std::string, std::string>>{
             {"DateTestDatabase.mdb", "AA_FORCST_OUT.mdb"},
             {"ASampleDatabase.accdb", "BL_FORCST_OUT.mdb"},
             {"DateTestDatabase.mdb", "EmploymentWeightedDensity.mdb"}}) {
      checksums[name] = *platform::FileChecksum(PutSample(region, sample, name));
    }
  }
  std::filesystem::path VoranSys() const { return region.File("\\VORAN_SYS"); }

  // Every database converted or every one its original; no journal left; a
  // converted region has its originals, a whole report and no hidden copy.
  // (Copies a kill left before the import was decided go with the next
  // import, the only command such a region allows.) Returns whether it was converted.
  bool ExpectWhole(const std::string& when) const {
    int converted = 0;
    for (const auto& [name, checksum] : checksums) {
      const std::filesystem::path file = VoranSys() / name;
      if (platform::IsAccessFile(file)) {
        EXPECT_EQ(platform::FileChecksum(file), checksum) << when << ": " << name;
      } else {
        ++converted;
        EXPECT_EQ(platform::FileChecksum(VoranSys() / kAccessOriginalsFolder / name), checksum) << when << ": " << name;
      }
    }
    EXPECT_TRUE(converted == 0 || converted == 3) << when << ": " << converted << " of 3 converted";
    EXPECT_FALSE(std::filesystem::exists(VoranSys() / kAccessImportJournalFile)) << when;
    if (converted == 3) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(region.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with(".") && name.find(".tmp") != std::string::npos) << when << ": " << entry.path();
      }
      const auto report = platform::ReadTextLines(VoranSys() / kAccessImportReportFile);
      std::string text;
      for (const std::string& line : report.value_or(std::vector<std::string>{})) text += line + "\n";
      for (const auto& [name, checksum] : checksums) {
        EXPECT_NE(text.find("\n" + name + " ("), std::string::npos) << when << ": " << name << "\n" << text;
      }
      EXPECT_NE(text.find("Asset Items: 65 rows"), std::string::npos) << when << "\n" << text;
    }
    return converted == 3;
  }
};

// The import is killed at each of its steps in turn (the hook counts them):
// the next command's start-up settles the region whole, and the import run
// again converts every database, its report covering them all.
TEST(AccessRegion, AnImportKilledAtAnyStepIsSettledWhole) {
  int points = 0;
  for (int point = 1;; ++point) {
    ThreeDatabaseRegion region;
    const std::string folder = region.region.Path().string();
    const std::filesystem::path output = region.region.Path().parent_path() / (region.region.Path().filename().string() + ".out");
    const Ending first = RunForecast({"import-access", "--project", folder}, point, output);
    if (!first.killed) {
      ASSERT_EQ(first.code, 0) << first.said;
      region.ExpectWhole("an import not killed");
      break;
    }
    ++points;
    const std::string when = "killed at step " + std::to_string(point);
    RunForecast({"runs", "--project", folder}, 0, output);
    region.ExpectWhole(when + ", then runs");
    const Ending again = RunForecast({"import-access", "--project", folder}, 0, output);
    EXPECT_EQ(again.code, 0) << when << "\n" << again.said;
    EXPECT_TRUE(region.ExpectWhole(when + ", then the import again"));
    std::filesystem::remove(output);
  }
  // Two steps per database while it converts, the journal, two per database while they take their places, the report.
  EXPECT_EQ(points, 14);
}

// A kill while a stopped import is being finished leaves it for the next command in turn.
TEST(AccessRegion, AKillWhileAStoppedImportIsFinishedIsSettledToo) {
  for (int point = 1;; ++point) {
    ThreeDatabaseRegion region;
    const std::string folder = region.region.Path().string();
    const std::filesystem::path output = region.region.Path().parent_path() / (region.region.Path().filename().string() + ".out");
    // Stopped after the first database took its place: the region is half converted.
    ASSERT_TRUE(RunForecast({"import-access", "--project", folder}, 9, output).killed);
    const Ending settling = RunForecast({"runs", "--project", folder}, point, output);
    RunForecast({"runs", "--project", folder}, 0, output);
    EXPECT_TRUE(region.ExpectWhole("settling killed at step " + std::to_string(point)));
    std::filesystem::remove(output);
    if (!settling.killed) break;
  }
}

// A stopped import whose copy has gone cannot be finished: every database
// becomes its original again, the report says why, and the import can run anew.
TEST(AccessRegion, AStoppedImportMissingACopyIsUndone) {
  ThreeDatabaseRegion region;
  const std::string folder = region.region.Path().string();
  const std::filesystem::path output = region.region.Path().parent_path() / (region.region.Path().filename().string() + ".out");
  // Stopped after the first database took its place.
  ASSERT_TRUE(RunForecast({"import-access", "--project", folder}, 9, output).killed);
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(region.VoranSys())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".BL_FORCST_OUT.") && platform::TemporaryOwner(name) > 0) removed += std::filesystem::remove(entry.path());
  }
  ASSERT_EQ(removed, 1);
  const auto settled = FinishInterruptedAccessImport(region.region.Path());
  ASSERT_TRUE(settled.has_value());
  EXPECT_NE(settled->front().find("the converted copy of BL_FORCST_OUT.mdb is missing"), std::string::npos) << settled->front();
  EXPECT_FALSE(region.ExpectWhole("undone"));
  EXPECT_EQ(platform::ReadTextLines(region.VoranSys() / kAccessImportReportFile), *settled);
  EXPECT_EQ(RunForecast({"import-access", "--project", folder}, 0, output).code, 0);
  EXPECT_TRUE(region.ExpectWhole("imported again"));
  std::filesystem::remove(output);
}

// A journal is the region's own file, and may be anyone's: it never leads outside VORAN_SYS.
TEST(AccessRegion, AJournalNamingOtherFilesIsRefused) {
  ThreeDatabaseRegion region;
  const std::filesystem::path outside = region.region.Path() / "elsewhere.txt";
  platform::WriteTextLines(outside, {"keep"});
  platform::WriteTextLines(region.VoranSys() / kAccessImportJournalFile,
                           {"forecast access import", "process\t1", "database\t../elsewhere.txt\t.x.1.tmp", "report"});
  const auto before = Snapshot(region.region.Path());
  try {
    FinishInterruptedAccessImport(region.region.Path());
    ADD_FAILURE() << "finished";
  } catch (const AccessImportFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("cannot be read"), std::string::npos) << failure.what();
  }
  EXPECT_EQ(Snapshot(region.region.Path()), before);
}

}  // namespace
}  // namespace forecast::inputs
