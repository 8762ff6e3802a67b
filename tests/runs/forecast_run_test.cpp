/*
 * Tests GO on the forecast page. RunForecast runs EMPALT.EXE, DRAMT.EXE and FCSTCNVT.EXE for each
 * period in the forecasting folder, files each period's outputs under per-period names, and feeds
 * each forecast into the next period's inputs. Most tests use RunRegion's fake models: the
 * behaviour hook makes one program fail in one period, and the recorded runs expose inputs and
 * outputs. ScriptedProgramsTest instead writes shell scripts and runs them through the real
 * QtProcessRunner. Each test prepares the region first, through PrepareForecast or the file check
 * and cards. It then checks the outcome, messages, program counts and FinishedPeriods.
 */
#include "run_region.h"

#include "platform/process_runner.h"
#include "platform/text_file.h"
#include "runs/file_check.h"
#include "runs/forecast_run.h"

#include <gtest/gtest.h>

#include <array>

namespace forecast::runs {
namespace {

namespace files = inputs::files;
using inputs::ModelFolder;
using inputs::PerPeriodFile;
using testing::Content;
using testing::FakeRun;
using testing::RunRegion;
using testing::WriteContent;

constexpr const char* kMissing = "<missing>";
// The per-period copies of the binary forecasts.
constexpr PerPeriodFile kPeriodEmpForecast{ModelFolder::Forecasting, "EMPFCST", ".bin"};
// Period p's copy of the binary forecasts in the forecasting folder, named from these stems and
// extension.
constexpr PerPeriodFile kPeriodDrmForecast{ModelFolder::Forecasting, "DRMFCST", ".bin"};

// Only this program fails, in this period, in this way, at most `times` times.
std::function<FakeRun(const std::string&, int)> Failing(const std::string& program, int period, FakeRun how,
                                                        int times = 99) {
  // The counter failures lives inside the lambda and counts only matching calls. With times 1, the
  // first period-2 call fails and the rerun gets Normal. Copying the returned function copies the
  // count too.
  return [=, failures = 0](const std::string& name, int p) mutable {
    return name == program && p == period && failures++ < times ? how : FakeRun::Normal;
  };
}

// Joins title and text, the form kProblem is written in, so whole message lists can be compared at
// once.
std::vector<std::string> Shown(const RunRegion& region) {
  std::vector<std::string> shown;
  for (const auto& message : region.app.messages.shown) shown.push_back(message.title + ": " + message.text);
  return shown;
}

// The run stopped in this period: the periods before are done, nothing of this
// one is filed as done and no later period ran.
void ExpectStoppedIn(const RunRegion& region, int period) {
  // FinishedPeriods must count only the periods before this one.
  EXPECT_EQ(FinishedPeriods(region.app.session), period - 1);
  EXPECT_FALSE(std::filesystem::exists(region.Period(files::kPeriodEmpalOut, period)));
  EXPECT_FALSE(std::filesystem::exists(region.Period(files::kPeriodDramOut, period)));
  // No EMPALT.EXE run may be recorded under a later period number.
  EXPECT_EQ(region.models.Count("EMPALT.EXE", period + 1), 0);
}

// Written as title, colon, text: the form Shown produces.
const std::string kProblem =
    "Troubleshooting: Error! You have experienced a Forecasting problem. Please exit VORAN and contact your VORAN "
    "representatives for assistance.";

// A region whose file check and cards are done, ready for GO on the forecast page.
class ForecastRunTest : public ::testing::Test {
 protected:
  void SetUp() override { r.PrepareForecast(); }
  RunRegion r;
};

TEST_F(ForecastRunTest, EveryPeriodRunsOnItsOwnFilesAndStartsFromThePreviousForecast) {
  std::vector<std::string> progress;
  ForecastProgress report;
  // Each start reports the period, the period count and the processing text for that period's
  // year: 2005, 2010 and 2015 here.
  report.periodStarted = [&](int p, int n, int year) {
    progress.push_back("start " + std::to_string(p) + "/" + std::to_string(n) + " " + ProcessingText(year));
  };
  report.periodFinished = [&](int p) { progress.push_back("done " + std::to_string(p)); };
  ASSERT_EQ(RunForecast(r.app.services, report), ForecastOutcome::Completed);
  EXPECT_TRUE(r.app.messages.shown.empty());
  EXPECT_EQ(progress, (std::vector<std::string>{"start 1/3 Processing Forecast Time Period: 2005", "done 1",
                                                "start 2/3 Processing Forecast Time Period: 2010", "done 2",
                                                "start 3/3 Processing Forecast Time Period: 2015", "done 3"}));

  const auto working = inputs::FolderPath(r.Path(), ModelFolder::Forecasting);
  // Three programs in three periods, in the order EMPALT, DRAMT, FCSTCNVT each period, all in the
  // forecasting folder.
  ASSERT_EQ(r.app.processes.runs.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(r.app.processes.runs[i].program, (std::array{"EMPALT.EXE", "DRAMT.EXE", "FCSTCNVT.EXE"}[i % 3]));
    EXPECT_EQ(r.app.processes.runs[i].folder, working);
  }
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE("period " + std::to_string(p));
    // Find gives the first run of the period, which is the only one since nothing fails here.
    const auto* empal = r.models.Find("EMPALT.EXE", p);
    const auto* dram = r.models.Find("DRAMT.EXE", p);
    ASSERT_TRUE(empal && dram);
    // The period's own files under the working names.
    EXPECT_EQ(empal->inputs.at("EMPAL.CRD"), Content(r.Period(files::kEmpalCard, p)));
    EXPECT_EQ(empal->inputs.at("IMPD.BIN"), Content(r.Period(files::kPeriodWorkingImpedance, p)));
    EXPECT_EQ(empal->inputs.at("EKFAC.BIN"), Content(r.Period(files::kPeriodEmpKFactors, p)));
    EXPECT_EQ(dram->inputs.at("DRAM.CRD"), Content(r.Period(files::kDramCard, p)));
    EXPECT_EQ(dram->inputs.at("DKFAC.BIN"), Content(r.Period(files::kPeriodResKFactors, p)));
    EXPECT_NE(empal->inputs.at("EMPAL.CRD"), kMissing);
    // The chain: the base period's data first, then the forecast of the period before.
    if (p == 1) {
      EXPECT_EQ(empal->inputs.at("DRMEMP.BIN"), Content(r.Period(files::kPeriodDrmEmp, 1)));
      EXPECT_EQ(empal->inputs.at("DRMDAT.BIN"), Content(r.Period(files::kPeriodDrmDat, 1)));
    } else {
      EXPECT_EQ(empal->inputs.at("DRMEMP.BIN"), Content(r.Period(kPeriodEmpForecast, p - 1)));
      EXPECT_EQ(empal->inputs.at("DRMDAT.BIN"), Content(r.Period(kPeriodDrmForecast, p - 1)));
      EXPECT_EQ(dram->inputs.at("DRMDAT.BIN"), Content(r.Period(kPeriodDrmForecast, p - 1)));
    }
    // DRAMT.EXE reads the employment forecast that EMPALT.EXE has just written in the same period.
    EXPECT_EQ(dram->inputs.at("EMPFCST.BIN"), Content(r.Period(kPeriodEmpForecast, p)));
    // Each output filed under the period's name, the text forecasts also in GIS.
    EXPECT_EQ(Content(r.Period(kPeriodEmpForecast, p)), empal->outputs.at("EMPFCST.BIN"));
    EXPECT_EQ(Content(r.Period(files::kPeriodEmpalOut, p)), empal->outputs.at("EMPAL.OUT"));
    EXPECT_EQ(Content(r.Period(kPeriodDrmForecast, p)), dram->outputs.at("DRMFCST.BIN"));
    EXPECT_EQ(Content(r.Period(files::kPeriodDramOut, p)), dram->outputs.at("DRAM.OUT"));
    // The text forecasts are expected in both folders, each in the fake's "text of" form of that
    // period's binary forecast.
    for (ModelFolder folder : {ModelFolder::Forecasting, ModelFolder::Gis}) {
      EXPECT_EQ(Content(r.Period(files::kPeriodEmpForecastText, p, folder)),
                "text of " + Content(r.Period(kPeriodEmpForecast, p)));
      EXPECT_EQ(Content(r.Period(files::kPeriodDrmForecastText, p, folder)),
                "text of " + Content(r.Period(kPeriodDrmForecast, p)));
    }
  }
  EXPECT_EQ(FinishedPeriods(r.app.session), 3);
}

// An empty output or an empty report filed before stops the run at once, without a rerun.
TEST(ForecastStopTest, AnEmptyOutputStopsTheRun) {
  struct Case {
    const char* name;
    const char* program;  // fails in period 2 with an empty binary output
    const PerPeriodFile* earlierEmpty;  // or this copy of period 2 is there and empty
  };
  // Two rows make a program write an empty binary in period 2. The other two leave an empty
  // period-2 report copy in place before the run.
  const Case cases[] = {
      {"empty EMPFCST.BIN", "EMPALT.EXE", nullptr},
      {"empty DRMFCST.BIN", "DRAMT.EXE", nullptr},
      {"empty earlier EMPAL report", nullptr, &files::kPeriodEmpalOut},
      {"empty earlier DRAM report", nullptr, &files::kPeriodDramOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunRegion region;
    region.PrepareForecast();
    if (c.program) {
      region.models.behaviour = Failing(c.program, 2, FakeRun::EmptyOutput);
    } else {
      WriteContent(region.Period(*c.earlierEmpty, 2), "");
    }
    EXPECT_EQ(RunForecast(region.app.services, {}), ForecastOutcome::Failed);
    EXPECT_EQ(Shown(region), std::vector<std::string>{kProblem});
    // A single EMPALT.EXE run in period 2 shows there was no rerun. For the report rows,
    // ExpectStoppedIn also expects the empty copy to be gone.
    EXPECT_EQ(region.models.Count("EMPALT.EXE", 2), 1);
    ExpectStoppedIn(region, 2);
  }
}

// A program that fails every time: its message, two more tries of the same
// period, then the troubleshooting message; the period is not filed as done,
// not even when an earlier forecast had done it.
TEST(ForecastStopTest, AFailingProgramIsRetriedTwiceMoreThenTheRunStops) {
  const std::string programFailed =
      "VORAN: An error occurred while running Forecasting. Please exit VORAN and please seek assistance from a VORAN "
      "representative.";
  // The not-started message names the year of the failing period: 2010 for period 2.
  const std::string notStarted =
      "Troubleshoot: There was an error in processing. Once you click OK, Forecasting will rerun. Forecast year: 2010";
  struct Case {
    const char* program;
    FakeRun how;
    std::string message;
  };
  // A program that says why it failed has its reason after the message.
  const Case cases[] = {
      {"EMPALT.EXE", FakeRun::EmptyReport, programFailed},
      {"EMPALT.EXE", FakeRun::NothingWritten, programFailed + "\n\nEMPALT.EXE: told to fail"},
      {"EMPALT.EXE", FakeRun::NotStarted, notStarted},
      {"DRAMT.EXE", FakeRun::EmptyReport, programFailed},
      {"DRAMT.EXE", FakeRun::NothingWritten, programFailed + "\n\nDRAMT.EXE: told to fail"},
      {"DRAMT.EXE", FakeRun::NotStarted, notStarted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + std::to_string(static_cast<int>(c.how)));
    RunRegion region;
    region.PrepareForecast();
    // After a forecast of every period: the new failure must undo the period's "done".
    ASSERT_EQ(RunForecast(region.app.services, {}), ForecastOutcome::Completed);
    // Runs are cleared so the counts below see only the second forecast.
    region.models.runs.clear();
    region.models.Restart();
    region.models.behaviour = Failing(c.program, 2, c.how);
    EXPECT_EQ(RunForecast(region.app.services, {}), ForecastOutcome::Failed);
    // Each of the three attempts shows the program's message, and then the run gives up with
    // kProblem.
    EXPECT_EQ(Shown(region), (std::vector<std::string>{c.message, c.message, c.message, kProblem}));
    // Three attempts in period 2 and no conversion, so period 2 is never finished.
    EXPECT_EQ(region.models.Count(c.program, 2), 3);
    EXPECT_EQ(region.models.Count("FCSTCNVT.EXE", 2), 0);
    ExpectStoppedIn(region, 2);
  }
}

TEST_F(ForecastRunTest, ARerunThatSucceedsCarriesOnWithTheSamePeriod) {
  // DRAMT.EXE fails once in period 2 with an empty report, and the rerun succeeds.
  r.models.behaviour = Failing("DRAMT.EXE", 2, FakeRun::EmptyReport, 1);
  ASSERT_EQ(RunForecast(r.app.services, {}), ForecastOutcome::Completed);
  ASSERT_EQ(r.app.messages.shown.size(), 1u);
  EXPECT_EQ(r.app.messages.shown[0].text, kProgramFailedMessage);
  // The rerun repeats the whole period from EMPALT.EXE, so both programs ran twice in period 2.
  EXPECT_EQ(r.models.Count("EMPALT.EXE", 2), 2);
  EXPECT_EQ(r.models.Count("DRAMT.EXE", 2), 2);
  // The rerun starts from the same inputs, and what it writes is what is filed.
  std::vector<const testing::FakeModels::Run*> empal, dram;
  for (const auto& run : r.models.runs) {
    if (run.period == 2 && run.program == "EMPALT.EXE") empal.push_back(&run);
    if (run.period == 2 && run.program == "DRAMT.EXE") dram.push_back(&run);
  }
  ASSERT_EQ(empal.size(), 2u);
  ASSERT_EQ(dram.size(), 2u);
  EXPECT_EQ(empal[0]->inputs, empal[1]->inputs);
  // The serial in each fake output tells the second attempt's files apart from the first's.
  EXPECT_EQ(Content(r.Period(kPeriodEmpForecast, 2)), empal[1]->outputs.at("EMPFCST.BIN"));
  EXPECT_EQ(Content(r.Period(files::kPeriodDramOut, 2)), dram[1]->outputs.at("DRAM.OUT"));
  EXPECT_EQ(FinishedPeriods(r.app.session), 3);
}

// A missing input or output is reported by name and stops the run.
TEST(ForecastStopTest, AMissingFileIsNamedAndStopsTheRun) {
  struct Case {
    const char* name;
    const PerPeriodFile* removed;  // the copy of this period is removed beforehand
    int period;
    const char* named;
    const char* program = nullptr;  // or this program writes no binary output in period 2
  };
  // The names combine two digits of the period's year with the run name: period 2 (2010) gives
  // DKFAC10BL.bin, and period 1 (2005) gives DRMDAT05BL.bin. The last two rows make a program
  // write no binary, which is then named by its working name.
  const Case cases[] = {
      {"impedances of period 2", &files::kPeriodWorkingImpedance, 2, "IMPD10BL.bin"},
      {"household K-factors of period 2", &files::kPeriodResKFactors, 2, "DKFAC10BL.bin"},
      {"DRAM card of period 2", &files::kDramCard, 2, "DRAM10BL.CRD"},
      {"base data of period 1", &files::kPeriodDrmDat, 1, "DRMDAT05BL.bin"},
      {"EMPFCST.BIN not written", nullptr, 2, "EMPFCST.BIN", "EMPALT.EXE"},
      {"DRMFCST.BIN not written", nullptr, 2, "DRMFCST.BIN", "DRAMT.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunRegion region;
    region.PrepareForecast();
    if (c.removed) std::filesystem::remove(region.Period(*c.removed, c.period));
    if (c.program) region.models.behaviour = Failing(c.program, 2, FakeRun::NoOutput);
    EXPECT_EQ(RunForecast(region.app.services, {}), ForecastOutcome::Failed);
    ASSERT_EQ(region.app.messages.shown.size(), 1u);
    EXPECT_NE(region.app.messages.shown[0].text.find(c.named), std::string::npos) << region.app.messages.shown[0].text;
    // At most one EMPALT.EXE run in the period, so a missing file is not retried.
    EXPECT_LE(region.models.Count("EMPALT.EXE", c.period), 1);
    ExpectStoppedIn(region, c.period);
  }
}

TEST(ForecastFlagTest, TheCalibrationFlagGoesOnlyWhenNotEmptyAndTheForecastIsComplete) {
  struct Case {
    const char* name;
    const char* flag;  // nullptr: no flag
    bool fails;
    bool stays;
  };
  // The flag goes only when it has text and every period completed. An empty flag stays, and so
  // does any flag after a failed run, each with its content kept.
  const Case cases[] = {
      {"no flag", nullptr, false, false},
      {"empty flag", "", false, true},
      {"flag with text", "1", false, false},
      {"flag with text, run failed", "1", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunRegion region;
    region.PrepareForecast();
    const auto flag = region.File(files::kCalibrationFlag);
    if (c.flag) WriteContent(flag, c.flag);
    // A failure in the last period still leaves the forecast incomplete.
    if (c.fails) region.models.behaviour = Failing("DRAMT.EXE", 3, FakeRun::EmptyOutput);
    EXPECT_EQ(RunForecast(region.app.services, {}), c.fails ? ForecastOutcome::Failed : ForecastOutcome::Completed);
    EXPECT_EQ(std::filesystem::exists(flag), c.stays);
    if (c.stays) {
      EXPECT_EQ(Content(flag), c.flag);
    }
  }
}

// Scripts standing in for the programs, run through the real process layer:
// asked for the region's programs, it finds them in the working folder before
// the real programs beside this test.
class ScriptedProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto forecasting = inputs::FolderPath(r.Path(), ModelFolder::Forecasting);
    // The script picks its output from the third field of the card's first line, as the fake does,
    // and writes how many lines EMPRES.TXT has.
    testing::WriteScript(inputs::FolderPath(r.Path(), ModelFolder::Atrmod), "ATRMODT.EXE",
                         "if [ \"$(awk 'NR == 1 { print $3 }' ATRMOD.CRD)\" = 0 ]; then out=EKFAC.BIN; else "
                         "out=DKFAC.BIN; fi\n"
                         "echo \"K-factors from $(wc -l < EMPRES.TXT) lines\" > $out\n"
                         "echo done > ATRMOD.OUT");
    // Each forecast script appends one line to its input data, so the chained forecasts grow by
    // one line per period.
    testing::WriteScript(forecasting, "EMPALT.EXE",
                         "cp DRMEMP.BIN EMPFCST.BIN && echo emp >> EMPFCST.BIN && cp EMPAL.CRD EMPAL.OUT");
    testing::WriteScript(forecasting, "DRAMT.EXE",
                         "cp DRMDAT.BIN DRMFCST.BIN && echo hh >> DRMFCST.BIN && cp DRAM.CRD DRAM.OUT");
    // The conversion writes the byte count of each binary forecast.
    testing::WriteScript(forecasting, "FCSTCNVT.EXE",
                         "wc -c < EMPFCST.BIN > EMPFCST.TXT\nwc -c < DRMFCST.BIN > DRMFCST.TXT");
  }

  RunRegion r;
  platform::QtProcessRunner runner{r.Path(), platform::ProgramSource::RegionFirst};
  // Shares the region's session, messages, clock and navigator, but starts programs through the
  // real runner above.
  AppServices services{r.app.session, r.app.messages, runner, r.app.clock, r.app.navigator};
};

TEST_F(ScriptedProgramsTest, TheFileCheckAndTheForecastRunTheScriptsPeriodByPeriod) {
  // Runs the preparing steps itself, with the scripts in place of the fake models.
  ASSERT_EQ(RunFileCheck(services, {}), FileCheckOutcome::Done);
  // Period 3's K-factors carry the script's text, so they came from the script.
  EXPECT_EQ(Content(r.Period(files::kPeriodEmpKFactors, 3)).rfind("K-factors from ", 0), 0u);
  EXPECT_NE(Content(r.File(files::kEmpKFactors)), kMissing);
  EXPECT_NE(Content(r.File(files::kResKFactors)), kMissing);
  WriteAllCards(services);
  ASSERT_TRUE(CopySettingsForModels(r.app.session));
  ASSERT_EQ(RunForecast(services, {}), ForecastOutcome::Completed);
  EXPECT_TRUE(r.app.messages.shown.empty());

  const std::string baseEmployment = Content(r.Period(files::kPeriodDrmEmp, 1));
  const std::string baseHouseholds = Content(r.Period(files::kPeriodDrmDat, 1));
  std::string employment = baseEmployment;
  std::string households = baseHouseholds;
  // Tracing the chain: after period p, each forecast is the base data plus p appended lines. For
  // example, period 2's employment forecast ends in "emp\nemp\n", because each period reads the
  // previous period's forecast.
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE("period " + std::to_string(p));
    employment += "emp\n";
    households += "hh\n";
    EXPECT_EQ(Content(r.Period(kPeriodEmpForecast, p)), employment);
    EXPECT_EQ(Content(r.Period(kPeriodDrmForecast, p)), households);
    EXPECT_EQ(Content(r.Period(files::kPeriodEmpalOut, p)), Content(r.Period(files::kEmpalCard, p)));
    EXPECT_EQ(Content(r.Period(files::kPeriodDramOut, p)), Content(r.Period(files::kDramCard, p)));
    // wc -c prints the byte count and a newline, so the GIS text is the forecast's size.
    EXPECT_EQ(Content(r.Period(files::kPeriodEmpForecastText, p, ModelFolder::Gis)),
              std::to_string(employment.size()) + "\n");
    EXPECT_EQ(Content(r.Period(files::kPeriodDrmForecastText, p, ModelFolder::Gis)),
              std::to_string(households.size()) + "\n");
  }
}

TEST_F(ScriptedProgramsTest, AScriptThatAlwaysFailsRunsThreeTimes) {
  // PrepareForecast takes the place of the file check and cards, and the scripts from SetUp then
  // run the forecast.
  r.PrepareForecast();
  // Period 1 succeeds; the program fails from period 2 on, leaving nothing behind.
  testing::WriteScript(inputs::FolderPath(r.Path(), ModelFolder::Forecasting), "DRAMT.EXE",
                       "echo run >> attempts.txt\n"
                       "if [ $(wc -l < attempts.txt) -gt 1 ]; then\n"
                       "  echo 'DRAMT: reading the card' >&2\n"
                       "  echo 'DRAMT: the exact value constraint has a negative value' >&2\n"
                       "  exit 1\n"
                       "fi\n"
                       "cp DRMDAT.BIN DRMFCST.BIN && echo hh >> DRMFCST.BIN && cp DRAM.CRD DRAM.OUT");
  EXPECT_EQ(RunForecast(services, {}), ForecastOutcome::Failed);
  // Four lines: period 1's success and the three attempts in period 2.
  EXPECT_EQ(testing::Content(inputs::FolderPath(r.Path(), ModelFolder::Forecasting) / "attempts.txt"),
            "run\nrun\nrun\nrun\n");
  ASSERT_EQ(r.app.messages.shown.size(), 4u);
  // The program's own last word on its failure follows the message.
  EXPECT_EQ(r.app.messages.shown[0].text,
            std::string(kProgramFailedMessage) + "\n\nDRAMT: the exact value constraint has a negative value");
  EXPECT_EQ(r.app.messages.shown[3].text, kForecastProblemMessage);
  EXPECT_EQ(FinishedPeriods(r.app.session), 1);
  // The failed period files no binary forecast.
  EXPECT_FALSE(std::filesystem::exists(r.Period(kPeriodDrmForecast, 2)));
}

TEST_F(ScriptedProgramsTest, TheModelsWarningsReachThePlannerOncePerRun) {
  r.PrepareForecast();
  // Every period's report carries the same warning about a switch, the last period's also one of its own.
  testing::WriteScript(inputs::FolderPath(r.Path(), ModelFolder::Forecasting), "DRAMT.EXE",
                       "cp DRMDAT.BIN DRMFCST.BIN && echo hh >> DRMFCST.BIN\n"
                       "echo run >> periods.txt\n"
                       "printf 'DRAM household allocation\\r\\nWARNING: DRAM.CRD sets ITRHH to 1.\\r\\n' > DRAM.OUT\n"
                       "if [ $(wc -l < periods.txt) -eq 3 ]; then echo 'WARNING: Persons per household move.' >> DRAM.OUT; fi");
  ASSERT_EQ(RunForecast(services, {}), ForecastOutcome::Completed);
  ASSERT_EQ(r.app.messages.shown.size(), 2u);
  // The warning repeated in every period is shown once, under the first period's year, with its
  // WARNING: prefix removed. The third period's own warning is shown under 2015.
  EXPECT_EQ(r.app.messages.shown[0].text, "Forecast of 2005: DRAM.CRD sets ITRHH to 1.");
  EXPECT_EQ(r.app.messages.shown[1].text, "Forecast of 2015: Persons per household move.");
  EXPECT_EQ(r.app.messages.shown[1].title, "VORAN");
}

}  // namespace
}  // namespace forecast::runs
