// A sweep of the 40-zone demo region planned, run by the real program, killed, resumed and collected.
#include "mapping/sweep_bands.h"
#include "platform/checksum.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "sweeps/sweep_collect.h"
#include "sweeps/sweep_folder.h"
#include "sweeps/sweep_plan.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>

namespace forecast::sweeps {
namespace {

using platform::Database;

// Three members as CRLF-terminated CSV rows; empty impedance_years and constraints cells keep the
// region's defaults, and the growth factors rise LOW 0.5, MHR 1, HI 1.5, which the employment
// ordering in TheBandsHoldEveryMemberAndTheirPercentiles relies on.
constexpr const char* kMembers =
    "code,description,employment_growth,population_growth,impedance_years,constraints\r\n"
    "LOW,Low growth,0.5,0.5,,\r\n"
    "MHR,Middle growth with the ring road,1,1,2010;2020,\r\n"
    "HI,High growth,1.5,1.5,,\"1:Employee:2010\"\r\n";

// A file that cannot be read comes back as an empty string rather than failing, so callers compare
// contents only.
std::string ReadAll(const std::filesystem::path& file) { return platform::ReadFileBytes(file).value_or(""); }

// One finished run of the program; exitCode stays -1 unless the process exited normally, so a
// crash or kill cannot pass for a success code.
struct Ran {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Each word becomes one argument in order, with no shell in between, so paths holding spaces reach
// the program unsplit.
QStringList Arguments(const std::vector<std::string>& words) {
  QStringList arguments;
  for (const std::string& word : words) arguments << QString::fromStdString(word);
  return arguments;
}

// Blocks until the program ends or the wait runs out, then reads both streams whole; the output is
// read only after the wait, so it all arrives at once.
Ran RunForecast(const std::vector<std::string>& words) {
  QProcess process;
  process.start(FORECAST_PROGRAM, Arguments(words));
  // Ten minutes, because the reference run carries out three complete forecasts.
  process.waitForFinished(600000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// Every file of a folder with its checksum.
std::map<std::string, std::string> Checksums(const std::filesystem::path& folder) {
  // Keys are paths relative to the folder, so snapshots taken at different times compare by name,
  // and the map's ordering makes the comparison independent of the directory iteration order.
  std::map<std::string, std::string> sums;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      // A file whose checksum cannot be taken is recorded with an empty checksum rather than left
      // out.
      sums[entry.path().lexically_relative(folder).string()] = platform::FileChecksum(entry.path()).value_or("");
    }
  }
  return sums;
}

// One demo region and one uninterrupted reference sweep are built once and kept in static members,
// so every test compares against the same reference bands file.
class SweepFlowTest : public ::testing::Test {
 protected:
  // One region and one uninterrupted sweep for all tests: the reference every other way must match.
  static void SetUpTestSuite() {
    // Heap objects, because the suite outlives each test object; TearDownTestSuite deletes them.
    dir_ = new testing::TempDir;
    ASSERT_EQ(RunForecast({"make-demo", Region().string(), "--zones", "40"}).exitCode, 0);
    ASSERT_TRUE(platform::WriteFileAtomically(MembersCsv(), kMembers));
    // The template snapshot is taken after planning but before the run, so any file a member
    // writes into the template during the run shows up as a changed checksum.
    Plan(Reference());
    templateBefore_ = new std::map<std::string, std::string>(Checksums(TemplateRegion(Reference())));
    // Two jobs, so members run side by side and shared template files are exercised concurrently.
    const Ran ran = RunForecast({"sweep", "run", Reference().string(), "--jobs", "2"});
    ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    // The run's standard output is kept for the summary line checked in the first test.
    runOutput_ = new std::string(ran.out);
    // The bands file collected here is the byte-for-byte reference for the collecting, killed and
    // failing tests.
    ASSERT_EQ(Collect(Reference(), ReferenceBands()), 0);
  }
  static void TearDownTestSuite() {
    delete templateBefore_;
    delete runOutput_;
    delete dir_;
  }

  // Every path lives under dir_ and is valid only between SetUpTestSuite and TearDownTestSuite.
  static std::filesystem::path Region() { return dir_->Path() / "region"; }
  static std::filesystem::path MembersCsv() { return dir_->Path() / "members.csv"; }
  static std::filesystem::path Reference() { return dir_->Path() / "reference"; }
  static std::filesystem::path ReferenceBands() { return dir_->Path() / "reference.gpkg"; }

  // Plans in-process without starting the program; CheckPlan validates the region, members file,
  // sweep folder and program, and the text WritePlan reports is discarded.
  static void Plan(const std::filesystem::path& sweep) {
    std::ostringstream out;
    WritePlan(CheckPlan({Region(), MembersCsv(), sweep, FORECAST_PROGRAM}), out);
  }
  // Returns CollectSweep's code, where 0 means the bands file was written; the messages are thrown
  // away.
  static int Collect(const std::filesystem::path& sweep, const std::filesystem::path& file) {
    std::ostringstream out, err;
    return CollectSweep(sweep, file, out, err);
  }

  static testing::TempDir* dir_;
  static std::map<std::string, std::string>* templateBefore_;
  static std::string* runOutput_;
};

testing::TempDir* SweepFlowTest::dir_ = nullptr;
std::map<std::string, std::string>* SweepFlowTest::templateBefore_ = nullptr;
std::string* SweepFlowTest::runOutput_ = nullptr;

// The job list has one line per member in members-file order, so the second line belongs to MHR.
TEST_F(SweepFlowTest, APlanGivesEachMemberItsOwnRegionAndTheJobLists) {
  const std::vector<std::string> jobs = platform::ReadTextLines(JobsFile(Reference())).value();
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[1], JobLine(FORECAST_PROGRAM, Reference(), "MHR"));
  // The batch script's array covers exactly the three members.
  EXPECT_NE(ReadAll(SlurmScript(Reference())).find("#SBATCH --array=1-3\n"), std::string::npos);
  // The forecast-year impedances are shared; everything a forecast writes is the member's own.
  const std::filesystem::path shared = TemplateRegion(Reference()) / "DATA" / "IMPD10.TXT";
  // equivalent is true only when both paths lead to one file, so the member's forecast-year
  // impedance is shared with the template rather than copied.
  EXPECT_TRUE(std::filesystem::equivalent(shared, MemberRegion(Reference(), "LOW") / "DATA" / "IMPD10.TXT"));
  // IMPD.TXT is written by a forecast, so each member must have its own copy.
  EXPECT_FALSE(std::filesystem::equivalent(TemplateRegion(Reference()) / "DATA" / "IMPD.TXT",
                                           MemberRegion(Reference(), "LOW") / "DATA" / "IMPD.TXT"));
  // Compared with the snapshot taken before the run, this catches any member that wrote through a
  // shared file.
  EXPECT_EQ(Checksums(TemplateRegion(Reference())), *templateBefore_) << "a member wrote into the template";
  EXPECT_NE(runOutput_->find("sweep: 3 of 3 complete, 0 running, 0 failed"), std::string::npos) << *runOutput_;
}

// The third row, X, has an empty description; the plan must fail with exit code 2 and leave no
// sweep folder behind.
TEST_F(SweepFlowTest, APlanIsRefusedBeforeAnythingIsWritten) {
  const std::filesystem::path bad = dir_->Path() / "bad.csv";
  ASSERT_TRUE(platform::WriteFileAtomically(bad, "code,description,impedance_years\r\nLOW,Low,2010\r\nX,,\r\n"));
  const std::filesystem::path sweep = dir_->Path() / "refused";
  const Ran ran = RunForecast({"sweep", "plan", "--project", Region().string(), "--members", bad.string(), "--out",
                               sweep.string()});
  EXPECT_EQ(ran.exitCode, 2);
  EXPECT_NE(ran.err.find("bad.csv, row 3, column description"), std::string::npos) << ran.err;
  EXPECT_FALSE(std::filesystem::exists(sweep));
}

TEST_F(SweepFlowTest, TheBandsHoldEveryMemberAndTheirPercentiles) {
  auto db = Database::Open(ReferenceBands(), Database::Mode::ReadOnly);
  EXPECT_TRUE(db->TableExists("zones")) << "the demo's zone layer makes it a GeoPackage";
  // Only members marked included count; all three completed in the reference run.
  EXPECT_EQ(db->Query("SELECT COUNT(*) FROM sweep_members WHERE included = 1").rows[0][0].ToInteger(), 3);
  // Counts band rows whose statistics are out of order or whose member count is not 3; zero means
  // every row is ordered min ≤ p10 ≤ median ≤ p90 ≤ max.
  EXPECT_EQ(db->Query("SELECT COUNT(*) FROM sweep_bands WHERE NOT (min <= p10 AND p10 <= median AND median <= p90 "
                      "AND p90 <= max) OR members <> 3")
                .rows[0][0]
                .ToInteger(),
            0);
  // Regional employment in the last year follows the growth factors.
  const auto totals = db->Query(
      "SELECT SUM(member_LOW), SUM(member_MHR), SUM(member_HI) FROM sweep_bands WHERE variable = 'TOT_EMP' "
      "AND year = (SELECT MAX(year) FROM sweep_bands)");
  // Employment totals in the last year must follow the growth factors 0.5 < 1 < 1.5.
  EXPECT_LT(totals.rows[0][0].ToDouble(), totals.rows[0][1].ToDouble());
  EXPECT_LT(totals.rows[0][1].ToDouble(), totals.rows[0][2].ToDouble());
  // 40 demo zones with 6 rows each for the one variable.
  EXPECT_EQ(db->Query("SELECT COUNT(*) FROM sweep_bands WHERE variable = 'TOT_EMP'").rows[0][0].ToInteger(), 40 * 6);
}

// Byte equality means collection writes nothing that varies between runs.
TEST_F(SweepFlowTest, CollectingTwiceGivesTheSameBytes) {
  const std::filesystem::path again = dir_->Path() / "again.gpkg";
  ASSERT_EQ(Collect(Reference(), again), 0);
  EXPECT_EQ(ReadAll(again), ReadAll(ReferenceBands()));
}

// Run again without --jobs; complete members are detected and none is forecast again.
TEST_F(SweepFlowTest, ARunAgainSkipsCompleteMembers) {
  const Ran ran = RunForecast({"sweep", "run", Reference().string()});
  EXPECT_EQ(ran.exitCode, 0);
  EXPECT_NE(ran.out.find("3 of 3 members are complete already"), std::string::npos) << ran.out;
}

TEST_F(SweepFlowTest, AKilledRunRunAgainEndsAsAnUninterruptedOne) {
  const std::filesystem::path sweep = dir_->Path() / "killed";
  Plan(sweep);
  QProcess run;
  // With one job the members run one after another, so MHR's start marker means LOW has finished;
  // the loop polls every 20 ms until that marker appears or the run ends.
  run.start(FORECAST_PROGRAM, Arguments({"sweep", "run", sweep.string(), "--jobs", "1"}));
  // Killed once the second member is under way, the first one complete.
  while (!std::filesystem::exists(MemberStarted(sweep, "MHR")) && !run.waitForFinished(20)) {
  }
  // If the run already finished there is nothing to interrupt, and the test would prove nothing.
  ASSERT_EQ(run.state(), QProcess::Running) << "the run ended before it could be killed";
  run.kill();
  run.waitForFinished();
  // HI not complete confirms the kill came before the sweep's end.
  EXPECT_FALSE(std::filesystem::exists(MemberComplete(sweep, "HI")));

  // The resumed run uses two jobs, and its result must still equal the reference bytes, so the
  // half-run MHR is redone and the job count does not change the results.
  const Ran again = RunForecast({"sweep", "run", sweep.string(), "--jobs", "2"});
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  const std::filesystem::path bands = dir_->Path() / "killed.gpkg";
  ASSERT_EQ(Collect(sweep, bands), 0);
  EXPECT_EQ(ReadAll(bands), ReadAll(ReferenceBands()));
}

TEST_F(SweepFlowTest, AFailedMemberIsNamedLeftOutAndRetriedWithoutStoppingTheOthers) {
  const std::filesystem::path sweep = dir_->Path() / "failing";
  Plan(sweep);
  // A member whose region lost its settings fails at its start-up.
  std::filesystem::remove(MemberRegion(sweep, "MHR") / "VORAN_SYS" / "settings.txt");
  const Ran ran = RunForecast({"sweep", "run", sweep.string()});
  // Exit code 1 marks a run with failed members, unlike the 2 of a refused plan.
  EXPECT_EQ(ran.exitCode, 1);
  EXPECT_NE(ran.err.find("member MHR failed: "), std::string::npos) << ran.err;
  EXPECT_NE(ran.err.find("settings"), std::string::npos) << ran.err;
  EXPECT_TRUE(std::filesystem::exists(MemberComplete(sweep, "LOW")));
  EXPECT_TRUE(std::filesystem::exists(MemberComplete(sweep, "HI")));

  const std::filesystem::path partial = dir_->Path() / "partial.sqlite";
  std::ostringstream out, err;
  // Collection still succeeds with one member missing and names it on the error stream.
  ASSERT_EQ(CollectSweep(sweep, partial, out, err), 0);
  EXPECT_NE(err.str().find("member MHR left out: not complete"), std::string::npos) << err.str();
  auto db = Database::Open(partial, Database::Mode::ReadOnly);
  // MHR stays listed but excluded: it has no column, and no band row counts more than two members.
  EXPECT_EQ(db->Query("SELECT included FROM sweep_members WHERE member = 'MHR'").rows[0][0].ToInteger(), 0);
  EXPECT_FALSE(db->ColumnExists("sweep_bands", "member_MHR"));
  EXPECT_EQ(db->Query("SELECT MAX(members) FROM sweep_bands").rows[0][0].ToInteger(), 2);

  // The failed attempt is made anew from the template the next time, and then succeeds.
  const Ran again = RunForecast({"sweep", "run", sweep.string()});
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  const std::filesystem::path bands = dir_->Path() / "failing.gpkg";
  ASSERT_EQ(Collect(sweep, bands), 0);
  EXPECT_EQ(ReadAll(bands), ReadAll(ReferenceBands()));
}

TEST_F(SweepFlowTest, TheMapOfASweepDrawsItsMedianAndSpread) {
  // The empty measure adds no argument and draws the median; "--spread" draws the spread, each
  // into its own file.
  for (const char* measure : {"", "--spread"}) {
    const std::filesystem::path png = dir_->Path() / (std::string("map") + measure + ".png");
    std::vector<std::string> words = {"map",  "--sweep", ReferenceBands().string(), "--year", "2030",
                                      "--variable", "TOT_EMP", "--png", png.string()};
    if (*measure) words.push_back(measure);
    const Ran ran = RunForecast(words);
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    // More than 1000 bytes shows an image was drawn, not just an empty file created.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
  }
  // Named as the region's maps name them, by the table each variable came from.
  const mapping::SweepContents contents = mapping::ReadSweepContents(ReferenceBands());
  // Each variable's caption and unit come from the table it was read from, for example Basic as
  // employment and HH_Basic as land use.
  for (const auto& [variable, caption, unit] : std::vector<std::array<std::string, 3>>{
           {"TOT_EMP", "Total employment", "jobs"},
           {"Total_HHs", "Total households", "households"},
           {"Usable", "Usable land (acres)", "acres"},
           {"HH_Basic", "Land use: Basic (acres)", "acres"},
           {"Basic", "Employment: Basic", "jobs"}}) {
    EXPECT_EQ(mapping::SweepVariableCaption(contents, {}, variable), caption) << variable;
    EXPECT_EQ(mapping::SweepVariableUnit(contents, {}, variable), unit) << variable;
  }
  // An unknown variable fails with exit code 1 and lists the variables the file has.
  const Ran unknown = RunForecast({"map", "--sweep", ReferenceBands().string(), "--year", "2030", "--variable",
                                   "NOPE", "--png", (dir_->Path() / "x.png").string()});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("Its variables: "), std::string::npos) << unknown.err;
}

}  // namespace
}  // namespace forecast::sweeps
