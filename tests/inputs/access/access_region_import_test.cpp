#include "inputs/access/access_region_import.h"

#include "access_test_files.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "support/region_fixture.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <map>

namespace forecast::inputs {
namespace {

// Every file below the folder with its checksum, to show nothing changed.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string relative = std::filesystem::relative(entry.path(), folder).string();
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

}  // namespace
}  // namespace forecast::inputs
