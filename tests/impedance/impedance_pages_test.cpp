/*
 * Drives the wizard's impedance pages through their real widgets, against a demo region written to
 * a temporary folder and with the real process runner for the converter. The fixture writes the
 * region and runs startup. It registers the end and impedance page factories and a plain P7_5
 * page, then shows the window. The helpers click buttons by object name, type into boxes and read
 * the current form name. ControlValues reads the statistics the demo model wrote for a year, so
 * typed values can match what the check later finds. Each test walks pages and then checks form
 * names, session fields, shown messages and files on disk.
 */
#include "wizard/pages/end_pages.h"
#include "wizard/pages/wizard_window.h"
#include "session/startup.h"
#include "impedance/converter_statistics.h"
#include "impedance/pages/impedance_pages.h"
#include "wizard/pages/page_helpers.h"
#include "demo/demo_region.h"
#include "demo/demo_model_data.h"
#include "platform/number_text.h"
#include "platform/process_runner.h"
#include "platform/text_file.h"
#include "wizard/pages/page_printer.h"
#include "support/fakes.h"
#include "support/held_programs.h"
#include "support/region_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace forecast::pages {
namespace {

// Reads a whole file as raw bytes, so a test can compare contents before and after a walk.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The constraints page that ends the chain belongs elsewhere; a plain page stands in for it.
class ConstraintsStandIn : public Page {
 public:
  // Registered under "P7_5" with no controls of its own, so reaching this form shows that the
  // chain has left the impedance pages.
  explicit ConstraintsStandIn(AppServices& app) : Page(app, "P7_5") {}
};

// The demo region with its impedance files, the real converter and the wizard.
class ImpedancePagesTest : public ::testing::Test {
 protected:
  // The demo data must be on disk before RunStartup reads the region. The window is built before
  // the services because AppServices holds the window by reference, and SetServices then hands
  // those services back to the window.
  void SetUp() override {
    const inputs::DemoRegion demo = inputs::BuildDemoRegion(testing::DemoRegionFolder::SmallOptions());
    models::WriteDemoModelData(region.Path(), demo);
    years = models::DemoImpedanceYears(demo);
    // The walk test chooses exactly two files, so the demo must give exactly two impedance years.
    ASSERT_EQ(years.size(), 2u);
    ASSERT_NO_THROW(RunStartup(app.session, region.Path()));

    RegisterEndPages(factories);
    RegisterImpedancePages(factories);
    factories.Add("P7_5", [](AppServices& pageServices) { return new ConstraintsStandIn(pageServices); });
    window = std::make_unique<WizardWindow>(factories);
    services = std::make_unique<AppServices>(AppServices{app.session, app.messages, runner, app.clock, *window});
    window->SetServices(services.get());
    window->resize(1280, 800);
    // Click asserts that buttons are visible, which only holds once the window is shown.
    window->show();
  }

  // Events are processed before the lookup so a newly set page is in place. They are processed
  // again after the click so any page change it causes has happened before the caller reads
  // Form(). The failure message names the form that was showing.
  void Click(const char* name) {
    QCoreApplication::processEvents();  // a page set into a shown window appears with the next events
    auto* button = window->CurrentPage()->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name << " on " << Form().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Form names are compared case by case, and some pages report a lowercase name:
  // ShowPage("P7_15") shows a form named "p7_15".
  QString Form() const { return window->CurrentPage()->FormName(); }
  template <typename T>
  T* Find(const QString& name) {
    // Returns null when the current page has no child of that name and type; Type dereferences the
    // result directly, so its box must exist.
    return window->CurrentPage()->findChild<T*>(name);
  }
  void Type(const QString& box, const std::string& text) { Find<QLineEdit>(box)->setText(QString::fromStdString(text)); }

  // The control values the travel model gives for the file of a year, as the planner types them.
  ImpedanceControlValues ControlValues(int year) {
    // The file name uses the last two digits of the year, so 2015 gives
    // "IMPD15_control_values.txt".
    const auto lines = platform::ReadTextLines(region.Path() / "DATA" /
                                               ("IMPD" + std::to_string(year).substr(2, 2) + "_control_values.txt"));
    EXPECT_TRUE(lines.has_value());
    // The first three lines of the file are dropped, and the remaining lines are what the
    // converter statistics parser reads.
    const std::vector<std::string> statistics(lines->begin() + 3, lines->end());
    const ImpedanceCheckValues found = impedance::ParseConverterStatistics(statistics);
    ImpedanceControlValues values;
    values.average = found.average;
    values.smallest = found.smallest;
    values.largest = found.largest;
    // Flattens each 4x4 block row by row into the sixteen boxes: k = 6 takes row 1, column 2.
    for (size_t k = 0; k < 16; ++k) {
      values.top[k] = found.top[k / 4][k % 4];
      values.bottom[k] = found.bottom[k / 4][k % 4];
    }
    return values;
  }
  // txtImp0, txtImp1 and txtImp2 take the average, smallest and largest values. txtTopImpk and
  // txtBottomImpk take block value k in the flattened order.
  void EnterControlValues(const ImpedanceControlValues& values) {
    ASSERT_EQ(Form(), "P7_19");
    Type("txtImp0", values.average);
    Type("txtImp1", values.smallest);
    Type("txtImp2", values.largest);
    for (int k = 0; k < 16; ++k) {
      Type(QString("txtTopImp%1").arg(k), values.top[static_cast<size_t>(k)]);
      Type(QString("txtBottomImp%1").arg(k), values.bottom[static_cast<size_t>(k)]);
    }
  }
  // From the control values to the check report.
  void CheckFile() {
    // P7_19 leads to P7_20 and then to P7_21. The GO on P7_21 opens P7_23, and the GO on P7_23
    // runs the converter; Click returns only once P7_24, the check report, is showing.
    Click("cmdContinue");
    ASSERT_EQ(Form(), "P7_20");
    Click("cmdContinue");
    ASSERT_EQ(Form(), "P7_21");
    Click("cmdGO");
    ASSERT_EQ(Form(), "P7_23");
    Click("cmdGO");
    ASSERT_EQ(Form(), "P7_24");
  }

  testing::DemoRegionFolder region;
  testing::FakeApp app;
  // The real runner from the executable's folder, so the converter actually runs on the demo
  // files.
  platform::QtProcessRunner runner{platform::ExecutableFolder()};
  std::vector<int> years;
  PageFactories factories;
  std::unique_ptr<WizardWindow> window;
  std::unique_ptr<AppServices> services;
};

TEST_F(ImpedancePagesTest, TwoFilesWalkedWithOneMistypedValueEndAtTheConstraints) {
  // Baseline bytes of the shared impedance files; the walk must leave them unchanged.
  const std::string baseText = Bytes(region.Path() / "DATA" / "IMPD.TXT");
  const std::string baseBinary = Bytes(region.Path() / "DATA" / "IMPD.BIN");

  window->ShowForm("p7_13");
  // optAdd0 chooses to add new impedance files, while optAdd1 skips straight to the constraints.
  Find<QRadioButton>("optAdd0")->setChecked(true);
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_14");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_14a");
  // Moving past p7_14 marks a backup of the impedance files as pending.
  EXPECT_TRUE(app.session.impedanceBackupPending);
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_15");
  Type("txtFileNum", "2");
  Type("txtImpFiles0", std::to_string(years[0]));
  Type("txtImpFiles1", std::to_string(years[1]));
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_16");
  auto* names = Find<QListWidget>("List1");
  ASSERT_EQ(names->count(), 2);
  // List entries are named from the year's last two digits, for example "IMPD20.TXT".
  EXPECT_EQ(names->item(1)->text().toStdString(), "IMPD" + std::to_string(years[1]).substr(2, 2) + ".TXT");
  for (const char* next : {"P7_17", "P7_30", "p7_18_1", "P7_19"}) {
    Click("cmdContinue");
    ASSERT_EQ(Form(), next);
  }

  // File 1, with the average mistyped: the mismatch path leads back to the values.
  ImpedanceControlValues first = ControlValues(years[0]);
  ImpedanceControlValues mistyped = first;
  // Prefixing "9" changes the leading number, for example "12.7" becomes "912.7", so only the
  // average differs from the file.
  mistyped.average = "9" + first.average;
  EnterControlValues(mistyped);
  CheckFile();
  ASSERT_EQ(app.messages.shown.size(), 1u);
  EXPECT_EQ(app.messages.shown[0].text,
            "There are discrepancies between the impedance data you entered and the data gathered from IMPD.txt.");
  // On a mismatch Back is disabled, and the differing average's box (txt_empl0) is drawn in red
  // while the matching smallest value's box (txt_empl1) is not.
  EXPECT_FALSE(Find<QPushButton>("cmdBack")->isEnabled());
  EXPECT_TRUE(Find<QLineEdit>("txt_empl0")->styleSheet().contains("#c00000"));
  EXPECT_FALSE(Find<QLineEdit>("txt_empl1")->styleSheet().contains("#c00000"));
  // Continue after a mismatch leads to P7_25. Its Back returns to P7_19 with the mistyped text
  // still in the box.
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_25");
  Click("cmdBack");
  ASSERT_EQ(Form(), "P7_19");
  EXPECT_EQ(Find<QLineEdit>("txtImp0")->text().toStdString(), mistyped.average);
  Type("txtImp0", first.average);
  CheckFile();
  EXPECT_TRUE(Find<QPushButton>("cmdBack")->isEnabled());
  // The report lists run column by column, so list position 1 holds row 1, column 0, which is
  // flattened value 4. It is shown in shortest numeric form.
  EXPECT_EQ(Find<QListWidget>("List1")->item(1)->text().toStdString(),
            platform::FormatShortest(platform::LeadingNumber(first.top[4])));
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_26");

  // File 2 starts with empty boxes.
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_19");
  EXPECT_EQ(app.session.currentPeriodIndex, 2);
  EXPECT_EQ(Find<QLineEdit>("txtImp0")->text(), "");
  EnterControlValues(ControlValues(years[1]));
  CheckFile();
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_26");
  // After the last file, P7_26 leads to the constraints and records itself as the previous page.
  Click("cmdContinue");
  EXPECT_EQ(Form(), "P7_5");
  EXPECT_EQ(app.session.previousPageName, "P7_26");

  // The shared files are byte for byte unchanged. Each year instead gets its own binary ending in
  // BL, in both DATA and VORAN_SYS/FORECASTING, and that binary differs from the shared one.
  EXPECT_EQ(Bytes(region.Path() / "DATA" / "IMPD.TXT"), baseText);
  EXPECT_EQ(Bytes(region.Path() / "DATA" / "IMPD.BIN"), baseBinary);
  for (int year : years) {
    const std::string name = "IMPD" + std::to_string(year).substr(2, 2) + "BL";
    EXPECT_TRUE(platform::IsUsableFile(region.Path() / "DATA" / (name + ".BIN"))) << name;
    EXPECT_TRUE(platform::IsUsableFile(region.Path() / "VORAN_SYS" / "FORECASTING" / (name + ".bin"))) << name;
    EXPECT_NE(Bytes(region.Path() / "DATA" / (name + ".BIN")), baseBinary) << name;
  }
}

TEST_F(ImpedancePagesTest, NoNewFilesGoStraightToTheConstraints) {
  // Returning from P7_26_1 makes p7_13 preselect optAdd1 (no new files), and its year label shows
  // 2000.
  app.session.previousPageName = "P7_26_1";
  window->ShowForm("p7_13");
  EXPECT_TRUE(Find<QRadioButton>("optAdd1")->isChecked());
  EXPECT_TRUE(FindControlLabel(window->CurrentPage(), "lblYear")->text().contains("2000"));
  Click("cmdContinue");
  EXPECT_EQ(Form(), "P7_5");
  EXPECT_EQ(app.session.previousPageName, "P7_13");
}

TEST_F(ImpedancePagesTest, YearBoxesTakeDigitsOnlyAndAnOffGridYearExplains) {
  window->ShowPage("P7_15");
  QLineEdit* year = Find<QLineEdit>("txtImpFiles0");
  year->setFocus();
  // The letter is dropped, leaving "2007", a year that is off the five-year grid of base year
  // 2000.
  QTest::keyClicks(year, "20a07");
  EXPECT_EQ(year->text(), "2007");
  // A refused key is refused quietly: no box takes the keys that follow.
  EXPECT_TRUE(app.messages.shown.empty());
  // The count box, as the planner types into it: a stray key neither shows nor asks.
  QLineEdit* count = Find<QLineEdit>("txtFileNum");
  count->setFocus();
  QTest::keyClicks(count, "x1/");
  EXPECT_EQ(count->text(), "1");
  EXPECT_TRUE(app.messages.shown.empty());
  // Continue with an off-grid year opens the P7_15_1 explanation over the page. OK on it keeps the
  // count but clears the year.
  Click("cmdContinue");
  auto* explanation = window->CurrentPage()->findChild<QDialog*>("P7_15_1");
  ASSERT_NE(explanation, nullptr);
  QTest::mouseClick(explanation->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Form(), "p7_15");
  EXPECT_EQ(Find<QLineEdit>("txtFileNum")->text(), "1");
  EXPECT_EQ(Find<QLineEdit>("txtImpFiles0")->text(), "");  // the off-grid year was not kept
}

TEST_F(ImpedancePagesTest, EnterInABlockBoxMovesOn) {
  app.session.impedanceFileCount = 1;
  app.session.currentPeriodIndex = 1;
  window->ShowPage("P7_19");
  // Keyboard focus only moves inside an active window, so the test waits for activation before
  // pressing Return.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QLineEdit* box = Find<QLineEdit>("txtTopImp3");
  box->setFocus();
  // Return in a block box leaves that box empty and moves focus to the next box, txtTopImp4.
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>("txtTopImp4"));
}

TEST_F(ImpedancePagesTest, AMissingFileIsReportedAndAnEmptyOneNeedsTroubleshooting) {
  app.session.impedanceFileCount = 1;
  // File 1 gets year 2035, whose IMPD35.TXT does not exist yet.
  app.session.impedanceYears[1][1] = 2035;
  app.session.currentPeriodIndex = 1;
  window->ShowPage("P7_21");
  Click("cmdGO");
  EXPECT_EQ(Form(), "P7_21");
  ASSERT_EQ(app.messages.shown.size(), 1u);
  EXPECT_EQ(app.messages.shown[0].title, "Troubleshoot");

  // An empty IMPD35.TXT now exists. GO then opens the P7_22_1 troubleshooting page naming that
  // file, and OK on it returns to P7_21.
  std::ofstream(region.Path() / "DATA" / "IMPD35.TXT").close();
  Click("cmdGO");
  ASSERT_EQ(Form(), "P7_22_1");
  EXPECT_TRUE(FindControlLabel(window->CurrentPage(), "lblYear1")->text().contains("IMPD35.txt"));
  Click("cmdOK");
  EXPECT_EQ(Form(), "P7_21");
}

TEST_F(ImpedancePagesTest, ADoubleClickOnGoChecksNothingTwiceAndTheCheckKeepsItsPage) {
  app.session.impedanceFileCount = 1;
  // Sets up the session as if one file, the first demo year, had been chosen and its matching
  // control values entered.
  app.session.impedanceYears[1][static_cast<size_t>(app.session.currentRunIndex)] = static_cast<std::int16_t>(years[0]);
  app.session.currentPeriodIndex = 1;
  app.session.impedanceBackupPending = true;
  app.session.enteredImpedanceValues[1] = ControlValues(years[0]);
  window->ShowPage("P7_21");
  QCoreApplication::processEvents();
  auto* go = Find<QPushButton>("cmdGO");
  ASSERT_NE(go, nullptr);
  // Maps the GO button's centre into window coordinates, so the double click is delivered to the
  // window at that point and lands on whatever button stands there after the first click.
  const QPoint at = window->windowHandle()->mapFromGlobal(go->mapToGlobal(go->rect().center()));
  // GO of P7_23 stands where GO of P7_21 stood: the second click must not press it.
  QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  ASSERT_EQ(Form(), "P7_23");

  // The converter is held until Back, Exit and the window's close were tried while it works.
  const testing::HeldPrograms held(region.Path());
  // Points COMMAND.com at the held programs, so the converter started by GO waits until Release.
  qputenv("COMMAND.com", QByteArray::fromStdString(held.Prefix().string()));
  int asked = 0;
  // Counts each close question and answers no, so every close attempt is refused.
  window->SetCloseQuestion([&](const QString&) {
    ++asked;
    return false;
  });
  int pressed = 0;
  QTimer presser;
  presser.setInterval(60);
  // Every 60 ms while the page reports Working, the timer presses Back, Exit and GO and tries to
  // close the window. The third round releases the converter.
  QObject::connect(&presser, &QTimer::timeout, [&] {
    Page* page = window->CurrentPage();
    if (!page || !page->Working()) return;
    ++pressed;
    for (const char* name : {"cmdBack", "cmdExit", "cmdGO"}) {
      if (auto* button = page->findChild<QPushButton*>(name)) QTest::mouseClick(button, Qt::LeftButton);
    }
    window->close();
    if (pressed == 3) held.Release();
  });
  presser.start();
  Click("cmdGO");
  presser.stop();
  qunsetenv("COMMAND.com");
  // The converter was busy through at least three rounds. Each close attempt asked exactly once,
  // none of them ended the window, and the check still reached P7_24.
  EXPECT_GT(pressed, 2);
  EXPECT_EQ(asked, pressed);
  EXPECT_FALSE(window->Ended());
  EXPECT_EQ(Form(), "P7_24");
}

TEST_F(ImpedancePagesTest, NotReadyShowsThePreparationStepsOverThePage) {
  window->ShowPage("P7_18_1");
  Find<QRadioButton>("optAdd1")->setChecked(true);
  // optAdd1 on P7_18_1 means the planner is not ready. The page stays put and shows the P7_17_2
  // preparation steps as a dialog, and showing the page again keeps the choice.
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_18_1");
  EXPECT_NE(window->CurrentPage()->findChild<QDialog*>("P7_17_2"), nullptr);
  window->ShowPage("P7_18_1");
  EXPECT_TRUE(Find<QRadioButton>("optAdd1")->isChecked());
}

TEST_F(ImpedancePagesTest, NoFilesChosenLeadOnToTheConstraints) {
  window->ShowPage("P7_15");
  // A count of zero is accepted; the file list page then leads straight to the constraints.
  Type("txtFileNum", "0");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_16");
  Click("cmdContinue");
  EXPECT_EQ(Form(), "P7_5");
}

TEST_F(ImpedancePagesTest, PagesOffTheChainStillLeadSomewhere) {
  struct Case {
    const char* page;
    const char* button;
    QString shows;
  };
  // Each case gives a start page, the button pressed and the form expected to show afterwards.
  for (const Case& c : {Case{"P7_22", "cmdContinue", "P7_21"}, Case{"P7_22", "cmdTroubleshoot", "P7_22_1"},
                        Case{"P7_27", "cmdBack", "P7_24"}, Case{"P7_27", "cmdExit", "P7_e"}}) {
    window->ShowPage(c.page);
    Click(c.button);
    EXPECT_EQ(Form(), c.shows) << c.page << " " << c.button;
  }
}

// Records the object names of the pages it is asked to print instead of printing them. PrintMap
// reports false, and document printing does nothing.
class RecordingPrinter : public printing::PagePrinter {
 public:
  void PrintReportPage(QWidget* page) override { reports.push_back(page->objectName()); }
  void PrintHelpPage(QWidget* page) override { help.push_back(page->objectName()); }
  bool PrintMap(QWidget*, const PaintOnPage&) override { return false; }
  void PrintDocument(QWidget*, const PaintSheets&) override {}
  QStringList reports, help;
};

TEST_F(ImpedancePagesTest, ReportsPrintWithPageSetupAndExplanationsAtOnce) {
  RecordingPrinter printer;
  printing::SetActivePagePrinter(&printer);
  app.session.currentPeriodIndex = 1;
  window->ShowPage("P7_24");
  Click("cmdPrint");
  window->ShowPage("P7_30");
  QCoreApplication::processEvents();
  // Clicking the lblTop label on P7_30 opens the P7_30_1d explanation, whose own Print button goes
  // to PrintHelpPage.
  QTest::mouseClick(FindControlLabel(window->CurrentPage(), "lblTop"), Qt::LeftButton);
  auto* explanation = window->CurrentPage()->findChild<QDialog*>("P7_30_1d");
  ASSERT_NE(explanation, nullptr);
  QTest::mouseClick(explanation->findChild<QPushButton*>("cmdPrint"), Qt::LeftButton);
  // The printer is a local object, so it is unset before the test ends and is destroyed.
  printing::SetActivePagePrinter(nullptr);
  EXPECT_EQ(printer.reports, QStringList{"P7_24"});
  EXPECT_EQ(printer.help, QStringList{"P7_30_1d"});
}

}  // namespace
}  // namespace forecast::pages
