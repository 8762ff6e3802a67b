/*
 * Tests the file check that prepares a forecast, including its ATRMODT.EXE step, against a
 * RunRegion whose fake models record every program call. Each test damages one thing: an input
 * file, the run's tables, or the fake programs' behaviour. It then checks the outcome of
 * RunFileCheck, GatherForecastFiles or RunAttractivenessModification, the messages shown, which
 * programs ran and which files were copied. Most tests build a fresh region per case. The
 * impedance test shares one region and rewrites every file it depends on before each case.
 */
#include "run_region.h"

#include "models/household_table.h"
#include "platform/text_file.h"
#include "policy/new_run/new_run.h"
#include "runs/file_check.h"
#include "runs/forecast_run.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace forecast::runs {
namespace {

namespace files = inputs::files;
using inputs::ModelFolder;
using testing::Content;
using testing::FakeRun;
using testing::RunRegion;
using testing::WriteContent;

// The marker Content returns for a file that cannot be opened.
constexpr const char* kMissing = "<missing>";

// A run left half-made (or with years that would overwrite another period's
// files) is not forecast: GO says so and names the command that removes it.
TEST(FileCheckTest, ARunThatIsNotWholeIsNotForecast) {
  // Each case damages the new run's copy of the projections in its own way. The field says holds a
  // piece that the message must contain.
  const struct {
    const char* what;
    const char* sql;
    const char* says;
  } cases[] = {
      {"no projections table", "DROP TABLE Projections_GRO", "Projections_GRO is missing"},
      {"a period row short", "DELETE FROM Projections_GRO WHERE F1 = '2015'", "holds 2"},
      {"a year of another century", "UPDATE Projections_GRO SET F1 = '2105' WHERE F1 = '2015'", "The year 2105"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh region per case, so one case's damage cannot reach the next.
    RunRegion r;
    SessionState& session = r.app.session;
    policy::AddNewRun(session, "GRO", "Growth");
    // The run GRO starts as a whole copy of the baseline projections, so only the SQL below makes
    // it incomplete.
    session.inputDatabase->CopyTable("Projections", "Projections_GRO");
    session.inputDatabase->Execute(c.sql);
    // Both the file check and the forecast refuse the run, each showing one message, which is why
    // two messages are expected.
    EXPECT_EQ(RunFileCheck(r.app.services, {}), FileCheckOutcome::RunNotWhole);
    EXPECT_EQ(RunForecast(r.app.services, {}), ForecastOutcome::Failed);
    ASSERT_EQ(r.app.messages.shown.size(), 2u);
    for (const auto& shown : r.app.messages.shown) {
      EXPECT_NE(shown.text.find("The forecast run GRO cannot be forecast"), std::string::npos) << shown.text;
      EXPECT_NE(shown.text.find(c.says), std::string::npos) << shown.text;
      EXPECT_NE(shown.text.find("forecast delete-run --project"), std::string::npos) << shown.text;
    }
    // The refusal comes before any model program is started.
    EXPECT_TRUE(r.app.processes.runs.empty());
  }
  // The baseline short of a period: the region's tables are to be mended, not the run deleted.
  RunRegion r;
  // Removing a period row from the baseline's own table makes the baseline run incomplete.
  r.app.session.inputDatabase->Execute("DELETE FROM Projections_BL WHERE F1 = '2015'");
  EXPECT_EQ(RunFileCheck(r.app.services, {}), FileCheckOutcome::RunNotWhole);
  ASSERT_EQ(r.app.messages.shown.size(), 1u);
  EXPECT_NE(r.app.messages.shown[0].text.find("The forecast run BL cannot be forecast"), std::string::npos);
  // For the baseline, the message must not offer the delete-run command.
  EXPECT_EQ(r.app.messages.shown[0].text.find("delete-run"), std::string::npos) << r.app.messages.shown[0].text;
}

// Land that does not add up would be carried into every period; GO names the zone instead.
TEST(FileCheckTest, BaseYearLandThatDoesNotAddUpIsRefusedNamingTheZone) {
  RunRegion r;
  const auto file = r.region.File("\\VORAN_SYS\\CALIB\\DATA\\DRMDAT.BIN");
  // The untouched demo table passes, so the failure below comes only from the edited zone.
  EXPECT_NO_THROW(CheckBaseYearLand(r.app.session));
  auto table = models::ReadHouseholdTable(file.parent_path(), file.filename().string());
  // Entry 6 is the seventh zone. The message must name it by its zone number, which need not be 6.
  table.zones.at(6).land.totalArea += 50;
  models::WriteHouseholdTable(file, table);
  EXPECT_EQ(RunFileCheck(r.app.services, {}), FileCheckOutcome::ReadError);
  ASSERT_EQ(r.app.messages.shown.size(), 1u);
  const std::string& text = r.app.messages.shown[0].text;
  // rfind at position 0 tests that the text starts with the read-error message.
  EXPECT_EQ(text.rfind(kReadErrorMessage, 0), 0u) << text;
  EXPECT_NE(text.find("the total area of zone " + std::to_string(table.zones[6].number) + " ("), std::string::npos)
      << text;
  EXPECT_TRUE(r.app.processes.runs.empty());
}

// A run killed before left hidden temporary files behind; the next one clears them.
TEST(FileCheckTest, StaleTemporaryFilesAreRemovedWhenARunStarts) {
  RunRegion r;
  // The child exits at once and is reaped, so its process id belongs to no running process. A
  // temporary file named with that id looks like one left by a killed run.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const auto stale = r.region.File("\\GIS\\.DRMFCST05BL.TXT." + std::to_string(child) + ".80.tmp");
  WriteContent(stale, "half");
  // Done, with the file gone, shows that the check removes the file itself and does not fail over
  // it.
  ASSERT_EQ(RunFileCheck(r.app.services, {}), FileCheckOutcome::Done);
  EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST(FileCheckTest, GathersEveryInputPerPeriodAndRunsAtrmodForBothSides) {
  RunRegion r;
  const auto& settings = r.app.session.regionSettings;
  // On an untouched region, the check completes without any message.
  ASSERT_EQ(RunFileCheck(r.app.services, {}), FileCheckOutcome::Done);
  EXPECT_TRUE(r.app.messages.shown.empty());

  // Each employment calibration category from 1 to empCategoryCount is copied under the
  // ATRMODT.EXE name with the same content.
  for (int k = 1; k <= settings.empCategoryCount; ++k) {
    EXPECT_EQ(Content(inputs::PerCategoryPath(r.Path(), files::kAtrmodEmpCalibration, k)),
              Content(inputs::PerCategoryPath(r.Path(), files::kEmpCalibration, k)))
        << k;
  }
  for (int k = 1; k <= settings.hhCategoryCount; ++k) {
    EXPECT_EQ(Content(inputs::PerCategoryPath(r.Path(), files::kAtrmodResCalibration, k)),
              Content(inputs::PerCategoryPath(r.Path(), files::kResCalibration, k)))
        << k;
  }

  // ATRMODT.EXE ran in its own folder, employment first, each time on the card of its side.
  const auto atrmodFolder = inputs::FolderPath(r.Path(), ModelFolder::Atrmod);
  // Two runs, one per side, both started in the Atrmod folder.
  ASSERT_EQ(r.app.processes.runs.size(), 2u);
  for (const auto& run : r.app.processes.runs) {
    EXPECT_EQ(run.program, "ATRMODT.EXE");
    EXPECT_EQ(run.folder, atrmodFolder);
  }
  ASSERT_EQ(r.models.runs.size(), 2u);
  // Employment first, then households, as the fake reads from the third number of each card.
  EXPECT_EQ(r.models.runs[0].side, "EMP");
  EXPECT_EQ(r.models.runs[1].side, "RES");
  // The employment run reads category 1 of each calibration set under the fixed names EMPRES.TXT
  // and DRMRES.TXT.
  EXPECT_EQ(r.models.runs[0].inputs.at("EMPRES.TXT"), Content(inputs::PerCategoryPath(r.Path(), files::kEmpCalibration, 1)));
  EXPECT_EQ(r.models.runs[0].inputs.at("DRMRES.TXT"), Content(inputs::PerCategoryPath(r.Path(), files::kResCalibration, 1)));

  // Each source file is expected both under its working name and as a per-period copy.
  struct Filed {
    std::filesystem::path source;
    inputs::ModelFile working;
    inputs::PerPeriodFile perPeriod;
  };
  const Filed filed[] = {
      {r.File(files::kCalibDrmEmp), files::kDrmEmp, files::kPeriodDrmEmp},
      {r.File(files::kCalibDrmDat), files::kDrmDat, files::kPeriodDrmDat},
      {r.File(files::kImpedance), files::kWorkingImpedance, files::kPeriodWorkingImpedance},
      {r.File(files::kAtrmodEmpKFactors), files::kEmpKFactors, files::kPeriodEmpKFactors},
      {r.File(files::kAtrmodResKFactors), files::kResKFactors, files::kPeriodResKFactors},
  };
  for (const Filed& f : filed) {
    const std::string source = Content(f.source);
    // A missing source would read as the marker, and so would its missing copies, letting the
    // equality checks below pass. So the source is required to exist and be non-empty first.
    ASSERT_NE(source, kMissing) << f.source;
    ASSERT_FALSE(source.empty()) << f.source;
    EXPECT_EQ(Content(r.File(f.working)), source) << f.working.name;
    // The demo region has three periods.
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(Content(r.Period(f.perPeriod, p)), source) << r.Period(f.perPeriod, p);
  }
  // The working K-factor files hold exactly what each side's run wrote. For example, runs[1] is
  // the household side and wrote DKFAC.BIN.
  EXPECT_EQ(Content(r.File(files::kEmpKFactors)), r.models.runs[0].outputs.at("EKFAC.BIN"));
  EXPECT_EQ(Content(r.File(files::kResKFactors)), r.models.runs[1].outputs.at("DKFAC.BIN"));
}

// Which impedance file each period gets when forecast-year files were taken in.
TEST(FileCheckTest, PeriodImpedancesFallBackToTheLastOwnFileTheOriginalOrTheBaseYearFile) {
  enum Own { Present, Empty, Absent };
  struct Case {
    const char* name;
    Own own[3];  // DATA\IMPD yy BL.BIN of periods 1 to 3
    bool original;  // DATA\IMPD_ORIG.BIN
    std::optional<std::array<const char*, 3>> expected;  // nothing: the check fails
  };
  // Each row sets which own impedance files exist for periods 1 to 3 and whether the original is
  // there. The rows show that period 1 without an own file takes the original, or the base file
  // when there is no original. An empty period-1 file with no original makes the check fail with
  // NotFound instead of falling back.
  const Case cases[] = {
      {"files for the first two years, with the original", {Present, Present, Absent}, true, {{"own 1", "own 2", "own 2"}}},
      {"files for the first two years, without the original", {Present, Present, Absent}, false, {{"own 1", "own 2", "base"}}},
      {"first year absent, with the original", {Absent, Present, Absent}, true, {{"original", "own 2", "own 2"}}},
      {"first year absent, without the original", {Absent, Present, Absent}, false, {{"base", "own 2", "base"}}},
      {"empty after an own file", {Present, Empty, Absent}, true, {{"own 1", "own 1", "own 1"}}},
      {"empty after an own file, without the original", {Present, Empty, Absent}, false, {{"own 1", "own 1", "base"}}},
      {"empty first, with the original", {Empty, Present, Empty}, true, {{"original", "own 2", "own 2"}}},
      {"empty first, without the original", {Empty, Present, Absent}, false, std::nullopt},
      {"all own files", {Present, Present, Present}, false, {{"own 1", "own 2", "own 3"}}},
  };
  RunRegion r;
  // Two forecast-year files were taken in. The row "all own files" shows that a third own file is
  // still used.
  r.app.session.impedanceFileCount = 2;
  // The distinct contents "base", "original" and "own p" let each period's copy be traced back to
  // its source.
  WriteContent(r.File(files::kImpedance), "base");
  // All cases share one region, so each case rewrites or removes every file it depends on and
  // clears the previous case's outputs.
  for (const Case& c : cases) {
    if (c.original) {
      WriteContent(r.File(files::kOriginalImpedance), "original");
    } else {
      platform::RemoveFileIfExists(r.File(files::kOriginalImpedance));
    }
    for (int p = 1; p <= 3; ++p) {
      const auto own = r.Period(files::kPeriodImpedance, p);
      switch (c.own[p - 1]) {
        case Present: WriteContent(own, "own " + std::to_string(p)); break;
        case Empty: WriteContent(own, ""); break;
        case Absent: platform::RemoveFileIfExists(own); break;
      }
      platform::RemoveFileIfExists(r.Period(files::kPeriodWorkingImpedance, p));
    }
    // Cleared so the check below can tell whether this case wrote it.
    platform::RemoveFileIfExists(r.File(files::kWorkingImpedance));

    const FileCheckOutcome outcome = GatherForecastFiles(r.app.session);
    // A row with no expectation must fail.
    if (!c.expected) {
      EXPECT_EQ(outcome, FileCheckOutcome::NotFound) << c.name;
      continue;
    }
    ASSERT_EQ(outcome, FileCheckOutcome::Done) << c.name;
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(Content(r.Period(files::kPeriodWorkingImpedance, p)), (*c.expected)[static_cast<size_t>(p - 1)])
          << c.name << ", period " << p;
    }
    // The working name is left to the forecast, which copies each period's file to it.
    EXPECT_FALSE(std::filesystem::exists(r.File(files::kWorkingImpedance))) << c.name;
  }
}

TEST(FileCheckTest, WithoutForecastYearFilesEveryPeriodGetsTheBaseYearFile) {
  RunRegion r;
  // With no forecast-year files, own files are ignored, even the one written for period 2.
  r.app.session.impedanceFileCount = 0;
  WriteContent(r.File(files::kImpedance), "base");
  WriteContent(r.Period(files::kPeriodImpedance, 2), "own 2");  // not looked at
  ASSERT_EQ(GatherForecastFiles(r.app.session), FileCheckOutcome::Done);
  // Unlike the case with forecast-year files, here the working name itself is filled with the base
  // file.
  EXPECT_EQ(Content(r.File(files::kWorkingImpedance)), "base");
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(Content(r.Period(files::kPeriodWorkingImpedance, p)), "base") << p;
}

// A missing input is skipped without a word; an empty one stops GO before ATRMODT.EXE runs.
TEST(FileCheckTest, MissingInputsAreSkippedAndEmptyOnesStopTheCheck) {
  struct Case {
    const char* name;
    const char* file;  // below the application folder
    bool empty;        // else removed
    bool stops;
  };
  // This region has 5 employment and 4 household categories, so emprese6 and drmresh5 lie beyond
  // them and an empty one does not stop the check.
  const Case cases[] = {
      {"missing calibration file", "\\VORAN_SYS\\CALIB\\emprese2.txt", false, false},
      {"empty calibration file", "\\VORAN_SYS\\CALIB\\emprese2.txt", true, true},
      {"empty household calibration file", "\\VORAN_SYS\\CALIB\\drmresh1.txt", true, true},
      {"empty file beyond the employment categories", "\\VORAN_SYS\\CALIB\\emprese6.txt", true, false},
      {"empty file beyond the household categories", "\\VORAN_SYS\\CALIB\\drmresh5.txt", true, false},
      {"missing DRMEMP.BIN", "\\VORAN_SYS\\calib\\DATA\\DRMEMP.BIN", false, false},
      {"empty DRMEMP.BIN", "\\VORAN_SYS\\calib\\DATA\\DRMEMP.BIN", true, true},
      {"empty DRMDAT.BIN", "\\VORAN_SYS\\CALIB\\DATA\\DRMDAT.BIN", true, true},
      {"empty base-year impedances", "\\DATA\\IMPD.BIN", true, true},
  };
  for (const Case& c : cases) {
    RunRegion r;
    // These counts are what give the beyond-the-categories rows their meaning.
    ASSERT_EQ(r.app.session.regionSettings.empCategoryCount, 5);
    ASSERT_EQ(r.app.session.regionSettings.hhCategoryCount, 4);
    // What an earlier check left in the forecasting folder.
    WriteContent(r.File(files::kDrmEmp), "earlier");
    WriteContent(r.Period(files::kPeriodDrmEmp, 1), "earlier");
    const auto file = r.region.File(c.file);
    if (c.empty) {
      WriteContent(file, "");
    } else {
      // A removed file must exist first, or a missing-file row would test nothing.
      ASSERT_TRUE(std::filesystem::exists(file)) << c.name;
      std::filesystem::remove(file);
    }

    const FileCheckOutcome outcome = RunFileCheck(r.app.services, {});
    if (c.stops) {
      // An empty input stops the check with the read-error message before ATRMODT.EXE starts, so
      // no K-factors are filed for period 1.
      EXPECT_EQ(outcome, FileCheckOutcome::ReadError) << c.name;
      ASSERT_EQ(r.app.messages.shown.size(), 1u) << c.name;
      EXPECT_EQ(r.app.messages.shown[0].text, "Error! VORAN is unable to read your files for forecasting.");
      EXPECT_EQ(r.app.messages.shown[0].title, "Troubleshoot");
      EXPECT_TRUE(r.app.processes.runs.empty()) << c.name;
      EXPECT_FALSE(std::filesystem::exists(r.Period(files::kPeriodEmpKFactors, 1))) << c.name;
    } else {
      // A missing input is skipped: the check ends Done, shows nothing, and runs ATRMODT.EXE for
      // both sides.
      EXPECT_EQ(outcome, FileCheckOutcome::Done) << c.name;
      EXPECT_TRUE(r.app.messages.shown.empty()) << c.name;
      EXPECT_EQ(r.app.processes.runs.size(), 2u) << c.name;
    }
    // Only category 2 is left out; category 3 is still copied.
    if (std::string(c.name) == "missing calibration file") {
      EXPECT_FALSE(std::filesystem::exists(inputs::PerCategoryPath(r.Path(), files::kAtrmodEmpCalibration, 2)));
      EXPECT_TRUE(platform::IsUsableFile(inputs::PerCategoryPath(r.Path(), files::kAtrmodEmpCalibration, 3)));
    }
    // A missing source leaves the earlier copies untouched and creates no new per-period copy, so
    // period 2 stays missing.
    if (std::string(c.name) == "missing DRMEMP.BIN") {
      EXPECT_EQ(Content(r.File(files::kDrmEmp)), "earlier");
      EXPECT_EQ(Content(r.Period(files::kPeriodDrmEmp, 1)), "earlier");
      EXPECT_EQ(Content(r.Period(files::kPeriodDrmEmp, 2)), kMissing);
    }
  }
}

// ATRMODT.EXE failing in any way ends the check with the system failure, even
// when an earlier check left its outputs behind.
TEST(FileCheckTest, AtrmodFailuresEndTheCheck) {
  struct Case {
    const char* name;
    const char* side;
    FakeRun how;
    bool earlierOutputs;
  };
  // Each row fails one side's ATRMODT.EXE run in one way.
  const Case cases[] = {
      {"empty employment K-factors", "EMP", FakeRun::EmptyOutput, false},
      {"empty report of the household run", "RES", FakeRun::EmptyReport, false},
      {"household K-factors never written", "RES", FakeRun::NoOutput, false},
      {"not started", "EMP", FakeRun::NotStarted, false},
      {"nothing written over an earlier check's outputs", "EMP", FakeRun::NothingWritten, true},
      {"household run writes nothing over an earlier check's outputs", "RES", FakeRun::NothingWritten, true},
  };
  for (const Case& c : cases) {
    RunRegion r;
    // Non-empty outputs from an earlier check must not be taken as this run's results.
    if (c.earlierOutputs) {
      WriteContent(r.File(files::kAtrmodOut), "earlier report");
      WriteContent(r.File(files::kAtrmodEmpKFactors), "earlier");
      WriteContent(r.File(files::kAtrmodResKFactors), "earlier");
    }
    int served = 0;
    int atrmodRuns = 0;
    // The first call is taken as the employment run, and only the named side gets the failure.
    r.models.behaviour = [&](const std::string&, int) {
      const bool employment = atrmodRuns++ == 0;
      return employment == (std::string(c.side) == "EMP") ? c.how : FakeRun::Normal;
    };
    // The files are gathered first so that only the ATRMODT.EXE step can fail.
    ASSERT_EQ(GatherForecastFiles(r.app.session), FileCheckOutcome::Done);
    EXPECT_EQ(RunAttractivenessModification(r.app.services, [&] { ++served; }, 200).outcome,
              FileCheckOutcome::SystemFailure)
        << c.name;
    // An employment failure stops before the household run, giving one call. A household failure
    // follows a good employment run, giving two.
    EXPECT_EQ(atrmodRuns, std::string(c.side) == "EMP" ? 1 : 2) << c.name;
    if (c.how == FakeRun::NoOutput) {
      // When the binary is never written, the callback passed in has been called at least once
      // before the failure.
      EXPECT_GT(served, 0) << c.name;
    }
    // A failed side files nothing for the forecast.
    const auto& failed = std::string(c.side) == "EMP" ? files::kPeriodEmpKFactors : files::kPeriodResKFactors;
    EXPECT_FALSE(std::filesystem::exists(r.Period(failed, 1))) << c.name;
  }
}

TEST(FileCheckTest, AtrmodFailureIsShownAsSystemFailure) {
  const struct {
    FakeRun how;
    std::string message;
  } cases[] = {
      {FakeRun::EmptyOutput, "SYSTEM FAILURE. Please exit the VORAN System."},
      // The program's own reason follows the message.
      {FakeRun::NothingWritten, "SYSTEM FAILURE. Please exit the VORAN System.\n\nATRMODT.EXE: told to fail"},
  };
  for (const auto& c : cases) {
    RunRegion r;
    // Every ATRMODT.EXE call fails, so the employment run is the one that ends the check.
    r.models.behaviour = [&](const std::string&, int) { return c.how; };
    EXPECT_EQ(RunFileCheck(r.app.services, {}), FileCheckOutcome::SystemFailure);
    ASSERT_EQ(r.app.messages.shown.size(), 1u);
    EXPECT_EQ(r.app.messages.shown[0].text, c.message);
    EXPECT_EQ(r.app.messages.shown[0].title, "Troubleshoot");
  }
}

}  // namespace
}  // namespace forecast::runs
