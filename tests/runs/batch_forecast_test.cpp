/*
 * Tests the batch forecast and the forecast program's subcommands against a demo region, each test
 * on a fresh copy of its own. Some tests call RunBatchForecast in process through Batch, then read
 * the result and input databases with Query or open the wizard's pages on the same session. Others
 * start the built program FORECAST_PROGRAM with QProcess and check its exit codes (0 done, 1 run
 * not completed or failed, 2 bad arguments) and the text it writes. The staleness tests forecast
 * first, then change an input row or a file time, and expect the review, report and map commands
 * to refuse the run, say what changed and name the command that mends it.
 */
#include "wizard/pages/wizard_window.h"
#include "session/startup.h"
#include "inputs/data_file_catalogue.h"
#include "inputs/period_inputs.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "inputs/constraint_calendar.h"
#include "inputs/constraint_selection.h"
#include "policy/new_run/run_commands.h"
#include "impedance/impedance_chain.h"
#include "results/pages/results_pages.h"
#include "results/results_flow.h"
#include "runs/file_check.h"
#include "results/report_text.h"
#include "results/result_files.h"
#include "results/review_report.h"
#include "runs/batch_forecast.h"
#include "runs/forecast_run.h"
#include "support/fakes.h"
#include "support/region_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

namespace forecast::runs {
namespace {

// Reads the file's bytes in binary mode, so two reads can be compared byte for byte.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

using platform::Database;
using platform::Value;

// Sets only the region folder. With every other field left at its default, the batch forecasts run
// BL with no constraints and no archive, as the first test's checks of the BL result database
// show.
runs::BatchRequest BatchLine(const std::filesystem::path& folder) {
  runs::BatchRequest line;
  line.appFolder = folder;
  return line;
}

// Runs the batch in this process with a real process runner rooted at the region folder. What the
// command prints is kept in a string and handed back only when output is given. The batch's exit
// code is returned unchanged.
int Batch(const runs::BatchRequest& line, platform::RecordingMessages& messages, std::string* output = nullptr) {
  std::ostringstream out;
  platform::QtProcessRunner processes(line.appFolder);
  const int code = RunBatchForecast(line, out, messages, processes);
  if (output) *output = out.str();
  return code;
}

// Opens the database read-only, so a check cannot change what it checks. Only the first column of
// the first row is read, so the SQL must yield a single value, such as a count(*) or a sum.
double Query(const std::filesystem::path& file, const std::string& sql) {
  return Database::Open(file, Database::Mode::ReadOnly)->Query(sql).rows.at(0).at(0).ToDouble();
}

TEST(BatchForecast, RunsTheWholeRoadAndTheReportEqualsThePages) {
  testing::DemoRegionFolder region;
  platform::RecordingMessages messages;
  std::string output;
  // The command's printed output is shown when the batch does not succeed.
  ASSERT_EQ(Batch(BatchLine(region.Path()), messages, &output), kBatchSucceeded) << output;
  EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
  // Finding the sixth period, 2030, in the output shows the chain ran through to the last period.
  EXPECT_NE(output.find("period 6 (2030)"), std::string::npos) << output;
  EXPECT_NE(output.find("Result database: "), std::string::npos);
  const auto results = results::ResultDatabasePath(region.Path(), "BL");
  // The demo region's employment table for the last year holds 12 rows in the result database.
  EXPECT_EQ(Query(results, "SELECT count(*) FROM EMP_2030_BL"), 12);

  // The report for period 2, as the command prints it and as the wizard's pages show it.
  SessionState session;
  // Loads the session from the region folder, as the program does when it starts, so the review
  // reads the results the batch just built.
  ASSERT_NO_THROW(RunStartup(session, region.Path()));
  // Going by the case table below, ShowingFailure yields true when period 2's review is chosen
  // without any message being shown.
  ASSERT_TRUE(platform::ShowingFailure(messages, [&] { results::ChooseReviewByCode(session, "BL", 2); }));
  results::CategoryChangePage page1;
  results::ComputeCategoryChangePage(session, &page1);
  // ReportText builds the lines the report command prints, from the same three computed pages, so
  // the lines can be compared with the wizard's boxes.
  const std::vector<std::string> text = results::ReportText(session, page1, results::ComputeTotalsChangePage(session),
                                                            results::ComputeRatiosPage(session));
  // True only when a single report line holds both the label and the box's text, so a figure
  // printed next to the wrong label does not count.
  const auto has = [&](const std::string& label, const QString& value) {
    for (const std::string& line : text) {
      if (line.find(label) != std::string::npos && line.find(value.toStdString()) != std::string::npos) return true;
    }
    return false;
  };
  // The fake processes, clock and navigator let the pages be built on the real session without
  // starting anything.
  testing::FakeApp fake;
  AppServices app{session, messages, fake.processes, fake.clock, fake.navigator};
  std::unique_ptr<pages::Page> first(pages::CreateCategoryChangePage(app));
  // The category page's boxes txtReport(9) and txtReport(19) must match the Retail and HighInc
  // lines of the report.
  EXPECT_TRUE(has("Retail", first->findChild<QLineEdit*>("txtReport(9)")->text()));
  EXPECT_TRUE(has("HighInc", first->findChild<QLineEdit*>("txtReport(19)")->text()));
  std::unique_ptr<pages::Page> second(pages::CreateTotalsChangePage(app));
  // Box i of the totals page is checked against the i-th totals row label, e.g. box 0 against the
  // first label, so both the order and the values must agree.
  for (int box = 0; box < 5; ++box) {
    const QString shown = second->findChild<QLineEdit*>(QString("txtReport(%1)").arg(box))->text();
    EXPECT_TRUE(has(results::TotalsRowLabels()[static_cast<size_t>(box)], shown)) << box;
  }
  std::unique_ptr<pages::Page> third(pages::CreateRatiosPage(app));
  // The ratios page's first two boxes are checked against the two ratio lines.
  EXPECT_TRUE(has("Population per Household:", third->findChild<QLineEdit*>("txtReport(0)")->text()));
  EXPECT_TRUE(has("Population per Employee:", third->findChild<QLineEdit*>("txtReport(1)")->text()));
}

namespace {

void ChangeSecondProjection(SessionState& session) {
  // F1 holds the year as text, so the second period's forecast year is passed as a string. Its F2
  // becomes 999999.
  session.inputDatabase->Execute("UPDATE \"Projections_BL\" SET \"F2\" = '999999' WHERE \"F1\" = ?",
                                 {Value(std::to_string(session.ForecastYear(session.currentRunIndex, 2)))});
}

void AddFirstPeriodConstraint(SessionState& session) {
  // Adds a row for the first period's year and zone 3 with value 40, then selects the Employee
  // group, so the row takes effect only once the cards are written again.
  session.inputDatabase->Execute(
      "INSERT INTO \"const\" (\"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\") "
      "VALUES (?, 1, 'Employee', 3, 1, 40)",
      {Value(session.ForecastYear(session.currentRunIndex, 1))});
  policy::SetConstraintSelected(session, 1, 1, policy::ConstraintGroup::Employee, true);
}

// Each period's record as it is kept when the input database is closed: the files alone.
void KeepRecordsOfCardsAndFilesOnly(SessionState& session) {
  // Works on the current run, which the caller must have set before this is called.
  const int run = session.currentRunIndex;
  for (int p = 1; p <= session.PeriodCount(run); ++p) {
    const auto record = inputs::PeriodInputsRecordPath(session, run, session.ForecastYear(run, p));
    auto lines = platform::ReadTextLines(record);
    ASSERT_TRUE(lines) << record;
    // Checks that exactly three lines were dropped from each record, so every record held one line
    // of each of the three kinds, and the rest is written back.
    const auto before = lines->size();
    std::erase_if(*lines, [](const std::string& line) {
      return line.starts_with("projections ") || line.starts_with("region-projections ") ||
             line.starts_with("constraints ");
    });
    ASSERT_EQ(lines->size(), before - 3) << record;
    ASSERT_TRUE(platform::WriteTextLines(record, *lines));
  }
}

}  // namespace

// Results built from forecasts whose inputs changed since (or older than the
// period outputs) are not offered for review, and the database stays. A change
// to the database rows the cards are made from counts before the cards are
// written again.
TEST(BatchForecast, ResultsOfChangedInputsAreNotShownAsCurrent) {
  // name labels the trace. change is applied after the first forecast. writeCards says whether the
  // cards are written again afterwards. current is whether the review should still be offered.
  // says is a part of the refusal message, used only when current is false.
  struct Case {
    const char* name;
    std::function<void(SessionState&)> change;
    bool writeCards;
    bool current;
    const char* says = "";
  };
  // Only some kinds of change count. A constraint row matters once the cards are rewritten, and a
  // row for a year outside the run does not matter. A projection change made after the records
  // were cut to the files alone goes unseen. An output file newer than the results does count.
  const Case cases[] = {
      {"nothing changed", [](SessionState&) {}, true, true},
      {"nothing changed, cards not written again", [](SessionState&) {}, false, true},
      {"a projection of the second period", ChangeSecondProjection, true, false, "The projections of 2010"},
      {"a projection of the second period, cards not written again", ChangeSecondProjection, false, false,
       "The projections of 2010 changed after period 2 (2010) was forecast."},
      {"a constraint of the first period", AddFirstPeriodConstraint, true, false,
       "The constraints in force in 2005 and the EMPAL card of 2005 changed after period 1 (2005) was forecast."},
      // Only the cards carry the choice of constraint types: until they are written again, a
      // new row of a type not in force changes nothing the models would read.
      {"a constraint of the first period, cards not written again", AddFirstPeriodConstraint, false, true},
      {"a constraint of a year outside the run, cards not written again",
       [](SessionState& session) {
         // No period of the run has the year 1900, so this row is none of any period's inputs.
         session.inputDatabase->Execute(
             "INSERT INTO \"const\" (\"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\") "
             "VALUES (1900, 1, 'Employee', 3, 1, 40)");
       },
       false, true},
      {"a projection changed after a forecast recorded without the database rows",
       [](SessionState& session) {
         // The records are cut first. When the projection then changes, the records no longer list
         // any projections to compare it with.
         KeepRecordsOfCardsAndFilesOnly(session);
         ChangeSecondProjection(session);
       },
       false, true},
      {"a period forecast again after the database was built",
       [](SessionState& session) {
         // Moves the third period's DRAM output file one hour later than it was, so it is newer
         // than the result database built from it.
         const auto out = inputs::PerPeriodPath(session.appFolder, inputs::files::kPeriodDramOut,
                                                session.ForecastYear(session.currentRunIndex, 3), "BL");
         std::filesystem::last_write_time(out, std::filesystem::last_write_time(out) + std::chrono::hours(1));
       },
       true, false, "Period 3 (2015) was forecast again after its results were built."},
  };
  // Each case gets a fresh region and a fresh forecast, so no change carries over into the next
  // case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::DemoRegionFolder region;
    platform::RecordingMessages messages;
    ASSERT_EQ(Batch(BatchLine(region.Path()), messages), kBatchSucceeded);
    SessionState session;
    ASSERT_NO_THROW(RunStartup(session, region.Path()));
    // The first review must be offered before the change. This shows that any refusal below comes
    // from the change alone.
    ASSERT_TRUE(platform::ShowingFailure(messages, [&] { results::ChooseReviewByCode(session, "BL", 1); }));
    // The change as the planner makes it, then, where the planner takes the way to the forecast
    // page, the cards written again; otherwise straight to the review.
    session.currentRunIndex = session.RunIndex("BL");
    // Applied on the BL run, which is set as the current run just above.
    c.change(session);
    if (c.writeCards) {
      testing::FakeApp fake;
      AppServices app{session, messages, fake.processes, fake.clock, fake.navigator};
      // Writes the cards as the forecast page would, through the fake services.
      WriteAllCards(app);
    }
    // Cleared so the checks below see only what the second review choice shows.
    messages.shown.clear();
    EXPECT_EQ(platform::ShowingFailure(messages, [&] { results::ChooseReviewByCode(session, "BL", 1); }), c.current);
    if (!c.current) {
      // Exactly one message: the refusal itself.
      ASSERT_EQ(messages.shown.size(), 1u);
      // The message says what changed and the command that mends it.
      EXPECT_TRUE(messages.shown[0].text.starts_with(results::kRunNotCompletedMessage)) << messages.shown[0].text;
      EXPECT_NE(messages.shown[0].text.find(c.says), std::string::npos) << messages.shown[0].text;
      EXPECT_NE(messages.shown[0].text.find("forecast batch --project "), std::string::npos);
    }
    // Whether or not the results are current, the result database is kept in every case.
    EXPECT_TRUE(std::filesystem::exists(results::ResultDatabasePath(region.Path(), "BL")));
  }
}

TEST(BatchForecast, AnExactConstraintIsHeldAndTheTotalsStillFollowTheProjections) {
  testing::DemoRegionFolder region;
  // Adds a 2010 row for zone 3 with value 1234 to the baseline's input database.
  Database::Open(region.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"))
      ->Execute("INSERT INTO \"const\" (\"year\", contype, emphh, zone, \"type\", \"value\") VALUES (2010, 1, 'Employee', 3, 2, 1234)");
  runs::BatchRequest line = BatchLine(region.Path());
  // Chooses the Employee group's constraints for 2010 only. The "1" is passed as it stands.
  line.constraints = {{1, "Employee", 2010}};
  platform::RecordingMessages messages;
  std::string output;
  ASSERT_EQ(Batch(line, messages, &output), kBatchSucceeded) << output;

  const auto results = results::ResultDatabasePath(region.Path(), "BL");
  // Zone 3's Retail in 2010 must equal the row's value exactly.
  EXPECT_EQ(Query(results, "SELECT Retail FROM EMP_2010_BL WHERE Zone = 3"), 1234);
  // Not chosen for 2015: the zone is free again.
  EXPECT_NE(Query(results, "SELECT Retail FROM EMP_2015_BL WHERE Zone = 3"), 1234);
  const auto input = region.File("\\VORAN_SYS\\BL_FORCST_IN.mdb");
  for (const char* year : {"2010", "2015"}) {
    const double projected = Query(input, std::string("SELECT F4 FROM Projections WHERE F1 = '") + year + "'");
    // The tolerance is relative: a projected total of 50000 allows a difference of 0.05, so the
    // constrained zone must not push the region's total off its projection.
    EXPECT_NEAR(Query(results, std::string("SELECT sum(Retail) FROM EMP_") + year + "_BL"), projected, 1e-6 * projected);
  }
}

TEST(BatchForecast, BadArgumentsAndFailuresHaveTheirExitCodes) {
  testing::DemoRegionFolder region;
  platform::RecordingMessages messages;
  runs::BatchRequest unknownRun = BatchLine(region.Path());
  unknownRun.runCode = "ZZ";
  // The run code ZZ is not in the region.
  EXPECT_EQ(Batch(unknownRun, messages), kBatchBadArguments);
  runs::BatchRequest offYear = BatchLine(region.Path());
  offYear.constraints = {{1, "Employee", 2012}};
  // The demo's forecast years go in steps of five from 2005, so 2012 is not a forecast year, and
  // the request is refused before any forecasting.
  EXPECT_EQ(Batch(offYear, messages), kBatchBadArguments);

  // No forecast periods: refused with a message, the baseline row untouched.
  {
    testing::DemoRegionFolder zero;
    auto lines = zero.ReadLines("\\VORAN_SYS\\settings.txt");
    // Replaces the settings line at index 16 (the seventeenth line) with a period count of zero.
    lines[16] = "The number of forecast time periods: 0";
    zero.WriteLines("\\VORAN_SYS\\settings.txt", lines);
    messages.shown.clear();
    EXPECT_EQ(Batch(BatchLine(zero.Path()), messages), kBatchFailed);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(messages.shown.back().text.find("forecast time periods"), std::string::npos) << messages.shown.back().text;
    auto db = platform::Database::Open(zero.File("\\VORAN_SYS\\BL_FORCST_IN.mdb"));
    // The runtype row still says 6, so the refused batch wrote nothing back to the input database.
    EXPECT_EQ(db->Query("SELECT run_type_num_fcst_yrs FROM runtype WHERE run_type = 'BL'").rows[0][0].ToInteger(), 6);
  }

  // Without the calibration data there is no base period to start the chain from.
  std::filesystem::remove(region.File("\\VORAN_SYS\\CALIB\\DATA\\DRMDAT.BIN"));
  messages.shown.clear();
  // Removing DRMDAT.BIN makes the batch fail, not refuse, and the last message names the
  // per-period file that could not be made.
  EXPECT_EQ(Batch(BatchLine(region.Path()), messages), kBatchFailed);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_NE(messages.shown.back().text.find("DRMDAT05BL.bin"), std::string::npos) << messages.shown.back().text;
}

TEST(BatchForecast, MessagesOnATerminalNameTheCommandNotAButton) {
  platform::RecordingMessages shown;
  // CommandLineMessages passes each text on to the recording, so the check reads exactly what a
  // terminal user would see.
  CommandLineMessages messages(shown);
  for (const char* text : {kDiskFullCause, results::kForecastFailedMessage, impedance::kRestoreFailedMessage,
                           kStartFailedMessage}) {
    messages.Show(text, "VORAN");
    const std::string& said = shown.shown.back().text;
    // No wording of the four messages may point at a button or a key.
    for (const char* button : {"press", "click", "Continue", "GO"}) {
      EXPECT_EQ(said.find(button), std::string::npos) << said;
    }
  }
  // The first text shown, the disk-full cause, tells the user to rerun the batch command.
  EXPECT_NE(shown.shown[0].text.find("run forecast batch again"), std::string::npos) << shown.shown[0].text;
}

TEST(BatchForecast, ARunCutToFewerPeriodsTakesConstraintsOnlyForItsOwnYears) {
  testing::DemoRegionFolder region;
  platform::RecordingMessages messages;
  policy::RunRequest newRun;
  newRun.appFolder = region.Path();
  newRun.runCode = "ABC";
  newRun.description = "Four periods";
  // Four periods from 2005 in steps of five end at 2020, so the constraint years 2025 and 2030
  // fall outside this run.
  newRun.periodsText = "4";
  std::ostringstream out;
  // Makes run ABC as the new-run subcommand would. Zero means it was made.
  ASSERT_EQ(policy::MakeNewRunFromCommandLine(newRun, out, messages), 0);
  for (const int year : {2025, 2030}) {
    runs::BatchRequest line = BatchLine(region.Path());
    line.runCode = "ABC";
    line.constraints = {{1, "Employee", year}};
    messages.shown.clear();
    // Each year is refused as a bad argument, and the message names the year and the run.
    EXPECT_EQ(Batch(line, messages), kBatchBadArguments) << year;
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(messages.shown.back().text.find(std::to_string(year) + " is not a forecast year of run ABC"),
              std::string::npos)
        << messages.shown.back().text;
  }
  // A refused year moves no output away either.
  runs::BatchRequest archived = BatchLine(region.Path());
  archived.runCode = "ABC";
  archived.archiveName = "old1";
  archived.constraints = {{1, "Employee", 2030}};
  EXPECT_EQ(Batch(archived, messages), kBatchBadArguments);
  // The refusal comes before any output is moved, so no archive folder old1 is made.
  EXPECT_FALSE(std::filesystem::exists(region.Path() / "old1"));
  // The pages offer the same years.
  SessionState session;
  ASSERT_NO_THROW(RunStartup(session, region.Path()));
  session.currentRunIndex = session.RunIndex("ABC");
  // The calendar behind the pages gives the same four periods the command checks against.
  EXPECT_EQ(policy::CalendarOfCurrentRun(session).periodCount, 4);
}

// The two subcommands as a user runs them, on a machine without a display.
TEST(ForecastProgram, BatchThenReportWithoutADisplay) {
  // Each test makes its own temporary folder. make-demo creates the region inside it.
  testing::TempDir dir;
  const QString folder = QString::fromStdString((dir.Path() / "region").string());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With no display variables and no platform forced, the program must run its subcommands without
  // a display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
  const auto run = [&](const QStringList& arguments, QString* out) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(FORECAST_PROGRAM, arguments);
    // Waits up to 120000 ms, two minutes, for each subcommand. The exit code and output are read
    // afterwards.
    process.waitForFinished(120000);
    if (out) *out = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitCode();
  };
  // 20 zones keeps the demo region small enough for the timeout.
  ASSERT_EQ(run({"make-demo", folder, "--zones", "20"}, nullptr), 0);
  ASSERT_EQ(run({"batch", "--project", folder}, nullptr), 0);
  QString report;
  const QString pdf = QString::fromStdString((dir.Path() / "report.pdf").string());
  // The report for period 2 goes both to standard output, kept in report, and to the PDF file.
  ASSERT_EQ(run({"report", "--project", folder, "--run", "BL", "--period", "2", "--pdf", pdf}, &report), 0);
  // Period 2 spans the years 2005 to 2010.
  EXPECT_TRUE(report.contains("Forecast Time Periods: 2005-2010")) << report.toStdString();
  EXPECT_TRUE(report.contains("Regional Percentage Change in Vacant Land"));
  // The PDF holds the report as text: the region, run and periods on every sheet, every figure and the whole zone list.
  std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
  ASSERT_TRUE(document);
  QString printed;
  for (int i = 0; i < document->numPages(); ++i) {
    // An empty rectangle takes the whole page's text. simplified collapses line breaks and runs of
    // spaces, so phrases split across lines still match.
    const QString sheet = document->page(i)->text(QRectF()).simplified();
    EXPECT_TRUE(sheet.contains(QRegularExpression("Region: .+ Baseline Run: BL Forecast Time Periods: 2005-2010"))) << i;
    printed += sheet + " ";
  }
  const QStringList lines = report.split('\n');
  ASSERT_GT(lines.size(), 2);
  // The report's second line, the region line, must appear in the PDF.
  EXPECT_TRUE(printed.contains(lines[1].simplified())) << "the region line";
  int figures = 0;
  // Matches integers, decimals and exponents, such as 12, -3.5 or 4e-05. Each figure in the
  // printed report must also appear in the PDF's text.
  QRegularExpressionMatchIterator numbers = QRegularExpression("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?").globalMatch(report);
  while (numbers.hasNext()) {
    const QString figure = numbers.next().captured(0);
    EXPECT_TRUE(printed.contains(figure)) << figure.toStdString();
    ++figures;
  }
  // More than 20 figures must be found, so the check cannot pass on a report with nothing in it.
  EXPECT_GT(figures, 20);
  for (const QString& line : lines) {
    // Zone lines and region summary lines must appear whole in the PDF, not just their numbers.
    if (line.startsWith("  Zone ") || line.contains("the region (the region's")) {
      EXPECT_TRUE(printed.contains(line.simplified())) << line.toStdString();
    }
  }
  // A report without --period is a bad argument, exit code 2.
  EXPECT_EQ(run({"report", "--project", folder, "--run", "BL"}, nullptr), 2);
  // A period the run does not have is a bad argument.
  EXPECT_EQ(run({"report", "--project", folder, "--run", "BL", "--period", "9"}, nullptr), 2);

  // A report only reads: the input database stays byte for byte as it was,
  // though the baseline row no longer agrees with the settings.
  const std::filesystem::path input = dir.Path() / "region" / "VORAN_SYS" / "BL_FORCST_IN.mdb";
  // The baseline row now says 5 periods, no longer the 6 in the settings. A report that wrote
  // anything back would change the file's bytes.
  platform::Database::Open(input)->Execute("UPDATE runtype SET run_type_num_fcst_yrs = 5 WHERE run_type = 'BL'");
  const std::string before = ReadAll(input);
  ASSERT_EQ(run({"report", "--project", folder, "--run", "BL", "--period", "2"}, nullptr), 0);
  // The whole file must be byte for byte unchanged after the report.
  EXPECT_TRUE(ReadAll(input) == before);
  // A run code too long for a file name is a run not completed, not an abort.
  platform::Database::Open(input)->Execute("INSERT INTO runtype VALUES (2, ?, 'long', 6, 0)",
                                           {platform::Value(std::string(241, 'L'))});
  EXPECT_EQ(run({"report", "--project", folder, "--run", QString(241, 'L'), "--period", "1"}, nullptr), 1);
}

// A policy run made, listed and forecast from the command line, and a rerun of
// the baseline that first moves its old outputs aside.
TEST(ForecastProgram, APolicyRunAndARerunWithoutTheWizard) {
  testing::TempDir dir;
  const QString folder = QString::fromStdString((dir.Path() / "region").string());
  // Unlike the headless test, this runner keeps the display variables and can capture standard
  // error.
  const auto run = [&](const QStringList& arguments, QString* out = nullptr, QString* err = nullptr) {
    QProcess process;
    process.start(FORECAST_PROGRAM, arguments);
    process.waitForFinished(120000);
    if (out) *out = QString::fromUtf8(process.readAllStandardOutput());
    if (err) *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
  };
  ASSERT_EQ(run({"make-demo", folder, "--zones", "20"}), 0);
  ASSERT_EQ(run({"batch", "--project", folder}), 0);
  // Makes policy run ABC with four periods. The next line forecasts it.
  ASSERT_EQ(run({"new-run", "--project", folder, "--code", "ABC", "--description", "Faster growth", "--periods", "4"}), 0);
  ASSERT_EQ(run({"batch", "--project", folder, "--run", "ABC"}), 0);
  QString listed;
  ASSERT_EQ(run({"runs", "--project", folder}, &listed), 0);
  // The listing's columns hold the code, the period count, a yes column, the standing and the
  // description. In these tests, yes marks the run forecast last.
  EXPECT_TRUE(listed.contains("BL    6                 complete  Baseline forecast")) << listed.toStdString();
  EXPECT_TRUE(listed.contains("ABC   4        yes      complete  Faster growth")) << listed.toStdString();

  QString err;
  // The code abc is refused as a duplicate of ABC, so codes are compared without regard to case.
  EXPECT_EQ(run({"new-run", "--project", folder, "--code", "abc", "--description", "again"}, nullptr, &err), 2);
  EXPECT_TRUE(err.contains("You have already used this name for another forecast run.")) << err.toStdString();

  // A rerun of the baseline with --archive moves the old outputs into region/old1 first. The
  // folder then holds 12 entries.
  ASSERT_EQ(run({"batch", "--project", folder, "--run", "BL", "--archive", "old1"}), 0);
  const auto archived = std::distance(std::filesystem::directory_iterator(dir.Path() / "region" / "old1"), {});
  EXPECT_EQ(archived, 12);
  // Reusing the folder name old1 is refused with exit code 2.
  EXPECT_EQ(run({"batch", "--project", folder, "--run", "BL", "--archive", "old1"}, nullptr, &err), 2);
  EXPECT_TRUE(err.contains("You have already used this name for a folder.")) << err.toStdString();
  // An empty or overlong folder name is refused as such, before anything runs.
  for (const auto& [name, says] : {std::pair{QString(""), "Please enter a name for the directory folder"},
                                   std::pair{QString(256, 'a'), "This folder name is too long."}}) {
    EXPECT_EQ(run({"batch", "--project", folder, "--run", "BL", "--archive", name}, nullptr, &err), 2);
    EXPECT_TRUE(err.contains(says)) << err.toStdString();
  }
  // An empty --periods is refused and the message shows the expected form.
  EXPECT_EQ(run({"new-run", "--project", folder, "--code", "XY", "--description", "d", "--periods", ""}, nullptr, &err),
            2);
  EXPECT_TRUE(err.contains("You must give a value for the new time periods: --periods N")) << err.toStdString();

  // Deleting ABC removes it from the listing and removes its output database.
  ASSERT_EQ(run({"delete-run", "--project", folder, "--code", "ABC"}), 0);
  ASSERT_EQ(run({"runs", "--project", folder}, &listed), 0);
  EXPECT_FALSE(listed.contains("ABC")) << listed.toStdString();
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "region" / "VORAN_SYS" / "ABC_FORCST_OUT.mdb"));
}

// One judge of whether a run's results stand: runs, report, map-prep and map
// agree, say why and name the command that mends it. A policy run's own
// constraint leaves the baseline current; a change of the region's projections
// after the baseline's forecast makes it out of date everywhere.
TEST(ForecastProgram, EveryCommandTellsTheSameStandingOfARun) {
  testing::TempDir dir;
  const QString folder = QString::fromStdString((dir.Path() / "region").string());
  struct Result {
    int code;
    std::string out, err;
  };
  const auto run = [&](const QStringList& arguments) {
    QProcess process;
    process.start(FORECAST_PROGRAM, arguments);
    process.waitForFinished(120000);
    return Result{process.exitCode(), process.readAllStandardOutput().toStdString(),
                  process.readAllStandardError().toStdString()};
  };
  const auto has = [](const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; };
  ASSERT_EQ(run({"make-demo", folder, "--zones", "20"}).code, 0);
  ASSERT_EQ(run({"batch", "--project", folder}).code, 0);
  // FG has three periods, so 2010 is one of its years.
  ASSERT_EQ(run({"new-run", "--project", folder, "--code", "FG", "--description", "Firm growth", "--periods", "3"}).code,
            0);
  const std::filesystem::path input = dir.Path() / "region" / "VORAN_SYS" / "BL_FORCST_IN.mdb";
  // Adds a 2010 constraint row for zone 5 to the input database. Only FG's batch chooses it.
  platform::Database::Open(input)->Execute(
      "INSERT INTO \"const\" (\"year\", contype, emphh, zone, \"type\", \"value\") VALUES (2010, 1, 'Employee', 5, 2, 1500)");
  // The 1:Employee:2010 text carries the same three parts as the in-process constraint lists
  // above.
  ASSERT_EQ(run({"batch", "--project", folder, "--run", "FG", "--constraints", "1:Employee:2010"}).code, 0);

  // The baseline was forecast without constraints: the policy run's row is none of its inputs.
  Result listed = run({"runs", "--project", folder});
  // Forecast without constraints, BL stays complete despite the new row, while FG is the last run
  // forecast.
  EXPECT_TRUE(has(listed.out, "BL    6                 complete")) << listed.out;
  EXPECT_TRUE(has(listed.out, "FG    3        yes      complete")) << listed.out;
  EXPECT_EQ(run({"report", "--project", folder, "--run", "BL", "--period", "2"}).code, 0);
  Result prep = run({"map-prep", "--project", folder, "--zone-field", "ZONE"});
  EXPECT_EQ(prep.code, 0) << prep.err;
  // map-prep counts both runs as mappable.
  EXPECT_TRUE(has(prep.out, "run list (2 runs)")) << prep.out;
  const QString gpkg = QString::fromStdString((dir.Path() / "zones.gpkg").string());
  EXPECT_EQ(run({"map", "--project", folder, "--gpkg", gpkg}).code, 0);

  // The region's projections change after the baseline's forecast; no command has started for writing since.
  platform::Database::Open(input)->Execute("UPDATE \"Projections\" SET \"F2\" = '999999' WHERE CAST(\"F1\" AS INTEGER) = 2010");
  // The reason text and the mending command, which every command below must repeat.
  const std::string why = "The region's projections (table Projections) of 2010 changed after period 2 (2010) was forecast.";
  const std::string mend = "forecast batch --project " + folder.toStdString() + " --run BL";
  listed = run({"runs", "--project", folder});
  // Once the projections change, BL's standing becomes outdated in the listing.
  EXPECT_TRUE(has(listed.out, "BL    6                 outdated")) << listed.out;
  // The listing adds a line naming the run, why it is outdated and the command to rerun.
  EXPECT_TRUE(has(listed.out, "BL: " + why + " Forecast it again: " + mend)) << listed.out;
  const Result report = run({"report", "--project", folder, "--run", "BL", "--period", "2"});
  // The report refuses with exit code 1, the run-not-completed message, the reason and the
  // command.
  EXPECT_EQ(report.code, 1);
  EXPECT_TRUE(has(report.err, results::kRunNotCompletedMessage)) << report.err;
  EXPECT_TRUE(has(report.err, why) && has(report.err, mend)) << report.err;
  prep = run({"map-prep", "--project", folder});
  EXPECT_EQ(prep.code, 0) << prep.err;
  // map-prep still succeeds, but it leaves BL out and explains why on standard error.
  EXPECT_TRUE(has(prep.out, "run list (1 run, 1 left out)")) << prep.out;
  EXPECT_TRUE(has(prep.err, "run BL is left off the map. " + why)) << prep.err;
  const Result exported = run({"map", "--project", folder, "--gpkg", gpkg});
  // The map export fails with exit code 1 while a run is left off.
  EXPECT_EQ(exported.code, 1);
  EXPECT_TRUE(has(exported.err, "run BL is left off the map. " + why)) << exported.err;
  const Result drawn = run({"map", "--project", folder, "--run", "BL", "--year", "2010", "--variable", "TOTAL_HHS",
                            "--png", QString::fromStdString((dir.Path() / "bl.png").string())});
  // Drawing BL alone also fails with exit code 1, with its own wording.
  EXPECT_EQ(drawn.code, 1);
  EXPECT_TRUE(has(drawn.err, "run BL cannot be mapped. " + why)) << drawn.err;

  // Messages that say what to do: the folder that holds no region, the folder that is not empty,
  // and how a shell sets the variable whose name holds a dot.
  const std::string nowhere = (dir.Path() / "nowhere").string();
  const Result missing = run({"runs", "--project", QString::fromStdString(nowhere)});
  EXPECT_EQ(missing.code, 1);
  // A folder with no settings.txt is reported with its path and exit code 1.
  EXPECT_TRUE(has(missing.err, "settings.txt is missing or cannot be read in the folder " + nowhere)) << missing.err;
  const Result taken = run({"make-demo", folder});
  // make-demo into the existing region folder is refused with exit code 2.
  EXPECT_EQ(taken.code, 2);
  EXPECT_TRUE(has(taken.err, "already holds files")) << taken.err;
  // Period 7 is beyond BL's six periods, so it is a bad argument.
  EXPECT_EQ(run({"report", "--project", folder, "--run", "BL", "--period", "7"}).code, 2);
  // The help text shows how to set a variable whose name holds a dot, through env.
  EXPECT_TRUE(has(run({"--help"}).out, "env 'COMMAND.com=nice -n 10' forecast batch --project DIR"));

  // Forecast again, the baseline is current everywhere once more.
  ASSERT_EQ(run({"batch", "--project", folder, "--run", "BL"}).code, 0);
  // After the rerun the yes column moves from FG to BL, and both runs are complete.
  listed = run({"runs", "--project", folder});
  EXPECT_TRUE(has(listed.out, "BL    6        yes      complete")) << listed.out;
  EXPECT_TRUE(has(listed.out, "FG    3                 complete")) << listed.out;
  // The report of period 2 succeeds again.
  EXPECT_EQ(run({"report", "--project", folder, "--run", "BL", "--period", "2"}).code, 0);
}

}  // namespace
}  // namespace forecast::runs
