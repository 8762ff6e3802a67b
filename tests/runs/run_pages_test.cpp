#include "run_region.h"

#include "session/handoff_files.h"
#include "wizard/pages/busy_notice.h"
#include "wizard/pages/end_pages.h"
#include "wizard/pages/wizard_window.h"
#include "platform/process_runner.h"
#include "platform/text_file.h"
#include "inputs/constraint_selection.h"
#include "runs/forecast_run.h"
#include "runs/pages/run_pages.h"
#include "support/held_programs.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace forecast::pages {
namespace {

namespace files = inputs::files;
using inputs::ModelFolder;
using testing::FakeRun;
using testing::RunRegion;
using testing::WriteContent;

// The run pages in the wizard's window, on the demo region.
class RunPagesTest : public ::testing::Test {
 protected:
  // The demo region with this many periods; the programs are the stand-ins
  // unless another runner is given.
  void Open(int periods, platform::ProcessRunner* runner = nullptr) {
    // Each call replaces the region, window and services, so a test that loops over cases gets a
    // fresh region for each case. The pages are registered before the window is built from the
    // factories.
    r = std::make_unique<RunRegion>(periods);
    RegisterEndPages(factories);
    RegisterRunPages(factories);
    window = std::make_unique<WizardWindow>(factories);
    services = std::make_unique<AppServices>(AppServices{r->app.session, r->app.messages,
                                                         runner ? *runner : r->app.processes, r->app.clock, *window});
    window->SetServices(services.get());
    window->resize(1280, 800);
    window->show();
  }
  void Show(const char* page) {
    window->ShowPage(page);
    QCoreApplication::processEvents();
  }
  void Click(const char* name) {
    QCoreApplication::processEvents();
    ASSERT_NE(Page(), nullptr) << "no page to press " << name << " on";
    auto* button = Page()->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    // Fails the test instead of pressing a hidden or disabled button, and names the current form
    // so the page reached instead is visible.
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name << " on " << Form();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  pages::Page* Page() const { return window->CurrentPage(); }
  std::string Form() const { return Page()->FormName().toStdString(); }
  bool Enabled(const char* button) const { return Page()->findChild<QPushButton*>(button)->isEnabled(); }
  // Which check marks of the forecast page are shown, as "1 2 ...".
  std::string Marks() const {
    std::string shown;
    // Looks at Image1(0) through Image1(5) and numbers the visible ones from 1. With marks 0 and 1
    // visible, the result is "1 2". A label that does not exist is skipped.
    for (int p = 0; p < 6; ++p) {
      auto* mark = Page()->findChild<QLabel*>(QString("Image1(%1)").arg(p));
      if (mark && mark->isVisibleTo(Page())) shown += (shown.empty() ? "" : " ") + std::to_string(p + 1);
    }
    return shown;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    // "title: text" for each message, printed when a check fails.
    for (const auto& message : r->app.messages.shown) shown.push_back(message.title + ": " + message.text);
    return shown;
  }

  std::unique_ptr<RunRegion> r;
  PageFactories factories;
  std::unique_ptr<WizardWindow> window;
  std::unique_ptr<AppServices> services;
};

TEST_F(RunPagesTest, TheDemoBaselineIsForecastWithTheRealPrograms) {
  Open(6);
  platform::QtProcessRunner real{r->Path()};
  services = std::make_unique<AppServices>(
      AppServices{r->app.session, r->app.messages, real, r->app.clock, *window});
  window->SetServices(services.get());
  const int periods = 6;
  ASSERT_EQ(runs::RunPeriodCount(r->app.session), periods);

  Show("P7_3");
  ASSERT_EQ(Form(), "P7_3");
  Click("cmdGO");
  // GO on the file check leads to p7_4 for the run BL; a failure prints every message shown on the
  // way.
  ASSERT_EQ(Form(), "p7_4") << ::testing::PrintToString(Shown());
  EXPECT_EQ(Page()->findChild<QLabel*>("lblRun")->text(), "BL");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_7");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_8");
  EXPECT_TRUE(Enabled("cmdGO"));
  EXPECT_FALSE(Enabled("cmdContinue"));
  EXPECT_EQ(Marks(), "");
  // Label p-1 shows the year of period p.
  for (int p = 1; p <= periods; ++p) {
    EXPECT_EQ(Page()->findChild<QLabel*>(QString("lblForecast(%1)").arg(p - 1))->text().toStdString(),
              std::to_string(r->Year(p)));
  }
  Click("cmdGO");
  EXPECT_TRUE(r->app.messages.shown.empty()) << ::testing::PrintToString(Shown());
  EXPECT_EQ(Marks(), "1 2 3 4 5 6");
  EXPECT_TRUE(Enabled("cmdContinue"));
  EXPECT_FALSE(Enabled("cmdGO"));

  // Every period must have each card, input, binary forecast, report and text forecast. The two
  // .bin files are given as folder, name and extension.
  const inputs::PerPeriodFile perPeriod[] = {
      files::kEmpalCard,        files::kDramCard,           files::kPeriodDrmDat,
      files::kPeriodDrmEmp,     files::kPeriodWorkingImpedance, files::kPeriodEmpKFactors,
      files::kPeriodResKFactors, {ModelFolder::Forecasting, "EMPFCST", ".bin"},
      {ModelFolder::Forecasting, "DRMFCST", ".bin"}, files::kPeriodEmpalOut,
      files::kPeriodDramOut,    files::kPeriodEmpForecastText, files::kPeriodDrmForecastText,
  };
  for (int p = 1; p <= periods; ++p) {
    for (const auto& file : perPeriod) EXPECT_TRUE(platform::IsUsableFile(r->Period(file, p))) << r->Period(file, p);
    // Each text forecast also goes to the GIS folder with the same content.
    for (const auto& text : {files::kPeriodEmpForecastText, files::kPeriodDrmForecastText}) {
      EXPECT_EQ(testing::Content(r->Period(text, p, ModelFolder::Gis)), testing::Content(r->Period(text, p)));
    }
  }

  // Back on the page later: the forecast is there to continue with.
  Show("P7_8");
  EXPECT_EQ(Marks(), "1 2 3 4 5 6");
  EXPECT_TRUE(Enabled("cmdContinue"));
  EXPECT_FALSE(Enabled("cmdGO"));

  // A run whose later periods are missing asks for GO again.
  std::filesystem::remove(r->Period(files::kPeriodDramOut, 5));
  std::filesystem::remove(r->Period(files::kPeriodDramOut, 6));
  Show("P7_8");
  EXPECT_EQ(Marks(), "1 2 3 4");
  EXPECT_FALSE(Enabled("cmdContinue"));
  EXPECT_TRUE(Enabled("cmdGO"));
  Click("cmdGO");
  EXPECT_EQ(Marks(), "1 2 3 4 5 6");
  EXPECT_TRUE(Enabled("cmdContinue"));
  EXPECT_TRUE(r->app.messages.shown.empty()) << ::testing::PrintToString(Shown());
}

TEST_F(RunPagesTest, OnLoadTheMarksShowThePeriodsDoneFromTheFirst) {
  struct Case {
    const char* name;
    const char* empal;  // which periods have their EMPAL report: "1" .. "3", "e" for an empty one
    const char* dram;
    const char* marks;
    bool complete;
  };
  // Each flag string gives periods 1 to 3: '1' writes a report, '0' removes it and 'e' writes an
  // empty one. Marks count from period 1 and stop at the first period that lacks either report.
  // "101" gives "1", and "only the EMPAL report" gives none because period 1 has no DRAM report.
  // Only "1 2 3" completes the run.
  const Case cases[] = {
      {"all done", "111", "111", "1 2 3", true},
      {"first two done", "110", "110", "1 2", false},
      {"none done", "000", "000", "", false},
      {"a gap", "101", "101", "1", false},
      {"only the EMPAL report", "111", "011", "", false},
      {"an empty report counts as missing", "111", "11e", "1 2", false},
  };
  Open(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int p = 1; p <= 3; ++p) {
      for (const auto& [report, flags] : {std::pair{files::kPeriodEmpalOut, c.empal}, std::pair{files::kPeriodDramOut, c.dram}}) {
        const char flag = flags[p - 1];
        const auto file = r->Period(report, p);
        // The files persist from case to case, so each case writes or removes every report of
        // every period.
        if (flag == '0') {
          platform::RemoveFileIfExists(file);
        } else {
          WriteContent(file, flag == 'e' ? "" : "report");
        }
      }
    }
    Show("P7_8");
    ASSERT_EQ(Form(), "P7_8");
    EXPECT_EQ(Marks(), c.marks);
    EXPECT_EQ(Enabled("cmdContinue"), c.complete);
    EXPECT_EQ(Enabled("cmdGO"), !c.complete);
  }
  // The models read the region settings from their own folder.
  EXPECT_EQ(testing::Content(r->File(files::kSettingsCopy)),
            testing::Content(r->region.File("\\VORAN_SYS\\settings.txt")));
}

TEST_F(RunPagesTest, WhileTheProgramsRunTheNoticeNamesThePeriodAndTheButtonsAreDisabled) {
  Open(3);
  r->PrepareForecast();
  std::vector<std::string> seen;
  auto program = r->app.processes.onRun;
  // On each EMPALT.EXE run, records the busy notice text, the progress bar text and its value. It
  // adds a flag when the notice overlaps a period label or mark, when another top-level window is
  // visible, or when any of the four buttons is enabled. A clean run records only the three notice
  // parts.
  r->app.processes.onRun = [&](const std::filesystem::path& folder, const std::string& name) {
    std::string notice = "no notice";
    auto* busy = dynamic_cast<BusyPanel*>(Page()->findChild<QWidget*>("Processing"));
    if (busy && busy->isVisible()) {
      const auto* bar = busy->findChild<QProgressBar*>();
      notice = busy->Text()->text().toStdString() + " | " + bar->text().toStdString() + " | " +
               std::to_string(bar->value()) + " done";
      // The notice hides none of the periods and check marks it reports on.
      const QRect shown(busy->mapTo(Page(), QPoint(0, 0)), busy->size());
      for (QLabel* label : Page()->findChildren<QLabel*>()) {
        if (!label->objectName().startsWith("lblForecast") && !label->objectName().startsWith("Image1")) continue;
        if (shown.intersects(QRect(label->mapTo(Page(), QPoint(0, 0)), label->size()))) notice += " | covers a period";
      }
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible() && widget != window.get()) notice += " | a window over the page";
    }
    bool anyEnabled = false;
    for (const char* button : {"cmdGO", "cmdBack", "cmdContinue", "cmdExit"}) anyEnabled |= Enabled(button);
    if (name == "EMPALT.EXE") seen.push_back(notice + (anyEnabled ? " | a button enabled" : ""));
    return program(folder, name);
  };
  Show("P7_8");
  Click("cmdGO");
  // There is one notice for each period, carrying that period's year, "Period p of 3", and p-1
  // periods done.
  EXPECT_EQ(seen, (std::vector<std::string>{"Processing Forecast Time Period: 2005 | Period 1 of 3 | 0 done",
                                            "Processing Forecast Time Period: 2010 | Period 2 of 3 | 1 done",
                                            "Processing Forecast Time Period: 2015 | Period 3 of 3 | 2 done"}));
  EXPECT_EQ(Marks(), "1 2 3");
  EXPECT_TRUE(Enabled("cmdContinue") && Enabled("cmdBack") && Enabled("cmdExit"));
  EXPECT_FALSE(Enabled("cmdGO"));
  EXPECT_FALSE(Page()->findChild<QWidget*>("Processing")->isVisible());
}

TEST_F(RunPagesTest, AFailedForecastLeavesGoForAnotherTry) {
  Open(3);
  r->PrepareForecast();
  // Only the EMPALT.EXE run of period 2 writes an empty report, so period 1 finishes and the
  // forecast stops in period 2.
  r->models.behaviour = [](const std::string& name, int p) {
    return name == "EMPALT.EXE" && p == 2 ? FakeRun::EmptyReport : FakeRun::Normal;
  };
  Show("P7_8");
  Click("cmdGO");
  // Four messages are shown, ending with Troubleshooting. The page stays on P7_8 with GO offered
  // again and Continue disabled.
  ASSERT_EQ(r->app.messages.shown.size(), 4u);
  EXPECT_EQ(r->app.messages.shown.back().title, "Troubleshooting");
  EXPECT_EQ(Form(), "P7_8");
  EXPECT_EQ(Marks(), "1");
  EXPECT_TRUE(Enabled("cmdGO") && Enabled("cmdBack") && Enabled("cmdExit"));
  EXPECT_FALSE(Enabled("cmdContinue"));

  // The program works again: GO forecasts the whole run.
  r->models.behaviour = nullptr;
  r->models.Restart();
  r->app.messages.shown.clear();
  Click("cmdGO");
  EXPECT_TRUE(r->app.messages.shown.empty());
  EXPECT_EQ(Marks(), "1 2 3");
  EXPECT_TRUE(Enabled("cmdContinue"));
}

// Residual files that do not hold the region: the file check says so once and
// offers the fit; on yes it fits the region and gathers the files again.
TEST_F(RunPagesTest, AnUnheldRegionIsOfferedTheFitAfterTheFileCheck) {
  Open(3);
  platform::QtProcessRunner real{r->Path()};
  services = std::make_unique<AppServices>(AppServices{r->app.session, r->app.messages, real, r->app.clock, *window});
  window->SetServices(services.get());
  // Estimates far from what was observed in every other zone.
  for (int k = 1; k <= r->app.session.regionSettings.empCategoryCount; ++k) {
    const auto file = inputs::PerCategoryPath(r->Path(), files::kEmpCalibration, k);
    std::vector<std::string> lines = platform::ReadTextLines(file).value();
    for (size_t i = 0; i < lines.size(); i += 2) {
      std::istringstream row(lines[i]);
      std::string zone, observed;
      row >> zone >> observed;
      lines[i] = zone + " " + observed + " " + std::to_string(std::stod(observed) * 3 + 1) + " 0 0";
    }
    ASSERT_TRUE(platform::WriteTextLines(file, lines));
  }
  std::vector<std::string> asked;
  // Answers yes to the fit and records each question. It is unset after the click so no later test
  // reuses it.
  SetFitQuestion([&](const std::string& text) {
    asked.push_back(text);
    return true;
  });
  Show("P7_3");
  Click("cmdGO");
  SetFitQuestion({});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("The models do not hold this region's base year"), std::string::npos) << asked[0];
  EXPECT_NE(asked[0].find("Fit the models to the region now?"), std::string::npos) << asked[0];
  ASSERT_EQ(r->app.messages.shown.size(), 1u) << ::testing::PrintToString(Shown());
  EXPECT_NE(r->app.messages.shown[0].text.find("With the fitted residual files: largest zone move"), std::string::npos);
  EXPECT_EQ(Form(), "p7_4");
  // The fit kept the region's own residual files in this folder.
  EXPECT_TRUE(std::filesystem::is_directory(inputs::FolderPath(r->Path(), ModelFolder::Calib) / "REGION_RESIDUALS"));
}

TEST_F(RunPagesTest, AFailedFileCheckKeepsGoDisabledOnThePage) {
  Open(3);
  // An empty emprese2.txt makes the file check fail. It shows one troubleshooting message, keeps
  // the page on P7_3 with GO disabled, and runs no program.
  WriteContent(r->region.File("\\VORAN_SYS\\CALIB\\emprese2.txt"), "");
  Show("P7_3");
  Click("cmdGO");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Troubleshoot: Error! VORAN is unable to read your files for forecasting."});
  EXPECT_EQ(Form(), "P7_3");
  EXPECT_FALSE(Enabled("cmdGO"));
  EXPECT_TRUE(Enabled("cmdBack") && Enabled("cmdExit"));
  EXPECT_TRUE(r->app.processes.runs.empty());
}

TEST_F(RunPagesTest, ACardThatCannotBeWrittenKeepsTheWarningPage) {
  Open(3);
  r->PrepareForecast();
  // Removing the 2015 row of Projections_BL means the cards for that period cannot be written. The
  // message names the table and the year, the page stays on p7_7, and no program runs.
  r->app.session.inputDatabase->Execute("DELETE FROM \"Projections_BL\" WHERE \"F1\" = '2015'");
  Show("P7_7");
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_7");
  ASSERT_EQ(r->app.messages.shown.size(), 1u);
  EXPECT_NE(r->app.messages.shown[0].text.find("Projections_BL"), std::string::npos) << r->app.messages.shown[0].text;
  EXPECT_NE(r->app.messages.shown[0].text.find("2015"), std::string::npos) << r->app.messages.shown[0].text;
  EXPECT_TRUE(Enabled("cmdContinue"));
  EXPECT_TRUE(r->app.processes.runs.empty());
}

TEST_F(RunPagesTest, TheTroubleshootingPageOffersOnlyPrintAndExit) {
  Open(3);
  // ShowForm opens the troubleshooting form directly. A button that is absent or hidden counts as
  // not offered.
  window->ShowForm("P7_3a");
  QCoreApplication::processEvents();
  ASSERT_EQ(Form(), "P7_3a");
  for (const char* button : {"cmdGO", "cmdBack", "cmdContinue"}) {
    auto* found = Page()->findChild<QPushButton*>(button);
    EXPECT_TRUE(!found || !found->isVisible()) << button;
  }
  for (const char* button : {"cmdPrint", "cmdExit"}) {
    auto* found = Page()->findChild<QPushButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    EXPECT_TRUE(found->isVisible()) << button;
  }
}

// Presses a button as a user would, whether or not it is enabled: a disabled one takes no click.
void PressAnyway(pages::Page* page, const char* name) {
  // A null page or a missing button presses nothing.
  if (auto* button = page ? page->findChild<QPushButton*>(name) : nullptr) QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(RunPagesTest, BackExitAndCloseWhileAPageWorksNeitherEndNorLeaveIt) {
  struct Case {
    const char* page;
    const char* program;  // pressed while this program runs
    int finished;         // periods forecast after it
  };
  // Buttons are pressed during ATRMODT.EXE in the file check, after which no period is forecast,
  // and during EMPALT.EXE in the forecast, where all 3 periods still finish.
  const Case cases[] = {{"P7_3", "ATRMODT.EXE", 0}, {"P7_8", "EMPALT.EXE", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Open(3);
    r->PrepareForecast();
    std::vector<QString> asked;
    window->SetCloseQuestion([&](const QString& work) {
      asked.push_back(work);
      return false;
    });
    std::vector<std::string> seen;
    auto program = r->app.processes.onRun;
    r->app.processes.onRun = [&](const std::filesystem::path& folder, const std::string& name) {
      // Acts only on the first run of the program. Any enabled button it records makes seen differ
      // from the single expected entry.
      if (name == c.program && seen.empty()) {
        pages::Page* working = Page();
        for (const char* button : {"cmdBack", "cmdExit", "cmdContinue", "cmdGO"}) {
          auto* found = working->findChild<QPushButton*>(button);
          if (found && found->isEnabled()) seen.push_back(std::string(button) + " enabled");
          PressAnyway(working, button);
        }
        // Closing asks the close question, which answers no, so the window must not end.
        window->close();
        QCoreApplication::processEvents();
        // Whatever a handler asks for meanwhile, the working page stays alive.
        window->ShowPage("P7_4");
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        seen.push_back("pressed on " + working->FormName().toStdString());
      }
      return program(folder, name);
    };
    Show(c.page);
    Click("cmdGO");
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // Exactly one close question was asked, and no button was found enabled while the page worked.
    EXPECT_EQ(seen, std::vector<std::string>{std::string("pressed on ") + c.page});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].isEmpty());
    EXPECT_FALSE(window->Ended());
    EXPECT_TRUE(r->app.messages.shown.empty()) << ::testing::PrintToString(Shown());
    // The page asked for during the work is shown, and the working page finished its work unharmed.
    EXPECT_EQ(Form(), "p7_4");
    EXPECT_EQ(runs::FinishedPeriods(r->app.session), c.finished);
  }
}

TEST_F(RunPagesTest, ClosingDuringTheForecastEndsAfterTheRunningProgramWithTheResumePage) {
  Open(3);
  r->PrepareForecast();
  QString asked;
  window->SetCloseQuestion([&](const QString& work) {
    asked = work;
    return true;
  });
  auto program = r->app.processes.onRun;
  r->app.processes.onRun = [&](const std::filesystem::path& folder, const std::string& name) {
    const platform::ProgramRun run = program(folder, name);
    // The user closes the window while EMPALT.EXE works on the second period.
    if (name == "EMPALT.EXE" && r->models.Count("EMPALT.EXE", 2) == 1) window->close();
    return run;
  };
  Show("P7_8");
  Click("cmdGO");
  // Waits up to 50 × 20 ms, one second, for the window to end.
  for (int i = 0; i < 50 && !window->Ended(); ++i) QTest::qWait(20);
  EXPECT_TRUE(window->Ended());
  EXPECT_EQ(asked, "Processing Forecast Time Period: 2010");
  // The program under way finished; nothing after it ran, and its half period is not taken for done.
  EXPECT_EQ(r->models.Count("DRAMT.EXE", 2), 0);
  EXPECT_EQ(runs::FinishedPeriods(r->app.session), 1);
  // The EMPAL report of period 2 is absent, which is why only period 1 counts as finished.
  EXPECT_FALSE(std::filesystem::exists(r->Period(files::kPeriodEmpalOut, 2)));
  EXPECT_TRUE(r->app.messages.shown.empty()) << ::testing::PrintToString(Shown());
  // The next start resumes where Exit on the forecast page would.
  EXPECT_EQ(ReadResumePageName(r->Path()), "P7_7");
}

TEST_F(RunPagesTest, ClosingWhileNothingWorksIsTheExitOfThePage) {
  Open(3);
  Show("P7_4");
  // With nothing at work, closing ends the window at once and resumes on P7_3.
  window->close();
  EXPECT_TRUE(window->Ended());
  EXPECT_EQ(ReadResumePageName(r->Path()), "P7_3");
}

TEST_F(RunPagesTest, TheSecondClickOfADoubleClickOnGoDoesNotReachTheNextPage) {
  Open(3);
  Show("P7_3");
  QPushButton* go = Page()->findChild<QPushButton*>("cmdGO");
  ASSERT_NE(go, nullptr);
  // GO's centre in window coordinates: the double click and the later click both land there.
  const QPoint at = window->windowHandle()->mapFromGlobal(go->mapToGlobal(go->rect().center()));
  // Where GO stood, p7_4 has its Continue: the second click must not press it.
  QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  EXPECT_EQ(Form(), "p7_4");
  // A click of its own later is the user's and is taken.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at, 50);
  QCoreApplication::processEvents();
  EXPECT_EQ(Form(), "p7_7");
}

TEST_F(RunPagesTest, SlowedProgramsWithBackExitAndClosePressedDuringTheFileCheck) {
  Open(3);
  // The programs are held through the command prefix, as a user's environment may
  // slow them, until Back, Exit and close were pressed while the page works.
  const testing::HeldPrograms held(r->Path());
  // The programs start through the COMMAND.com prefix, which holds them until held.Release().
  qputenv("COMMAND.com", QByteArray::fromStdString(held.Prefix().string()));
  platform::QtProcessRunner real{r->Path()};
  services = std::make_unique<AppServices>(AppServices{r->app.session, r->app.messages, real, r->app.clock, *window});
  window->SetServices(services.get());
  int pressed = 0;
  window->SetCloseQuestion([](const QString&) { return false; });
  QTimer presser;
  presser.setInterval(60);
  // Every 60 ms while the page works, presses Back and Exit and closes the window. The close
  // question answers no. The third round releases the programs.
  QObject::connect(&presser, &QTimer::timeout, [&] {
    pages::Page* page = Page();
    if (!page || !page->Working()) return;
    ++pressed;
    PressAnyway(page, "cmdBack");
    PressAnyway(page, "cmdExit");
    window->close();
    if (pressed == 3) held.Release();
  });
  presser.start();
  Show("P7_3");
  Click("cmdGO");
  presser.stop();
  qunsetenv("COMMAND.com");
  // More than two rounds ran, so the page was pressed while working before the programs went on.
  EXPECT_GT(pressed, 2);
  EXPECT_EQ(Form(), "p7_4") << ::testing::PrintToString(Shown());
  EXPECT_FALSE(window->Ended());
}

TEST_F(RunPagesTest, AChangedInputMakesItsPeriodsRunAgain) {
  struct Case {
    const char* name;
    std::function<void(RunRegion&)> change;
    const char* marks;  // on P7_8 after the change and the cards written again
  };
  // After a full forecast, each change makes its periods and the ones after them run again.
  // Changed projections of period 2 leave "1", a constraint of period 1 leaves none, and changed
  // impedances of period 3 leave "1 2".
  const Case cases[] = {
      {"nothing changed", [](RunRegion&) {}, "1 2 3"},
      {"projections of the second period",
       [](RunRegion& region) {
         region.app.session.inputDatabase->Execute("UPDATE \"Projections_BL\" SET \"F2\" = '999999' WHERE \"F1\" = ?",
                                                   {platform::Value(std::to_string(region.Year(2)))});
       },
       "1"},
      {"a constraint of the first period",
       [](RunRegion& region) {
         region.app.session.inputDatabase->Execute(
             "INSERT INTO \"const\" (\"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\") "
             "VALUES (?, 1, 'Employee', 3, 1, 40)",
             {platform::Value(region.Year(1))});
         policy::SetConstraintSelected(region.app.session, 1, 1, policy::ConstraintGroup::Employee, true);
       },
       ""},
      {"the impedances of the third period",
       [](RunRegion& region) { WriteContent(region.Period(files::kPeriodWorkingImpedance, 3), "other impedances"); },
       "1 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(3);
    r->PrepareForecast();
    Show("P7_8");
    Click("cmdGO");
    ASSERT_EQ(Marks(), "1 2 3");
    c.change(*r);
    // Continue on P7_7 writes the cards again before P7_8 judges which periods are done.
    Show("P7_7");
    Click("cmdContinue");
    ASSERT_EQ(Form(), "P7_8");
    EXPECT_EQ(Marks(), c.marks);
    // Only a full set of marks enables Continue; otherwise GO is offered.
    const bool complete = std::string(c.marks) == "1 2 3";
    EXPECT_EQ(Enabled("cmdContinue"), complete);
    EXPECT_EQ(Enabled("cmdGO"), !complete);
  }
}

}  // namespace
}  // namespace forecast::pages
