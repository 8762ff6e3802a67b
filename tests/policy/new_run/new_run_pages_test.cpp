/*
 * Drives the new-run wizard end to end over a demo region fixture, with real model programs run
 * through a Qt process runner. The fixture registers every page factory, then builds a fake app,
 * runs start-up over the region, and opens a wizard window wired to shared services. The helpers
 * wait for pending events, then find, click, choose and type on whatever page is current, so each
 * test reads as a user's path through form names. Snapshots of baseline files and table rows let
 * the tests check that policy runs and reruns leave the baseline as it was.
 */
#include "wizard/pages/end_pages.h"
#include "wizard/pages/wizard_window.h"
#include "session/startup.h"
#include "impedance/pages/impedance_pages.h"
#include "platform/app_path.h"
#include "platform/process_runner.h"
#include "platform/text_file.h"
#include "policy/new_run/pages/new_run_pages.h"
#include "policy/new_run/run_archive.h"
#include "policy/new_run/run_changes.h"
#include "policy/new_run/run_naming.h"
#include "policy/new_run/time_periods.h"
#include "policy/pages/constraint_pages.h"
#include "policy/projections/pages/policy_input_pages.h"
#include "results/pages/results_pages.h"
#include "runs/batch_forecast.h"
#include "runs/pages/run_pages.h"
#include "support/fakes.h"
#include "support/region_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QPointer>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace forecast::pages {
namespace {

// Reads the whole file in binary, so byte-for-byte comparisons see line ends unchanged.
std::string Content(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every page of the wizard over the demo region, with the real model programs
// found beside the test program.
class NewRunPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEndPages(factories);
    RegisterPolicyInputPages(factories);
    RegisterImpedancePages(factories);
    RegisterConstraintPages(factories);
    RegisterRunPages(factories);
    RegisterResultsPages(factories);
    RegisterNewRunPages(factories);
    Start();
  }
  // Order matters: the session lives in the fake app, so the app comes first. Start-up must fill
  // the session before the window is built. The services hold a reference to the window, so they
  // come after it, and they are handed to the window before it is shown. Calling this again
  // replaces all of them over the region as it now stands.
  void Start() {
    app = std::make_unique<testing::FakeApp>();
    ASSERT_NO_THROW(RunStartup(session(), region.Path()));
    window = std::make_unique<WizardWindow>(factories);
    services = std::make_unique<AppServices>(AppServices{session(), app->messages, runner, app->clock, *window});
    window->SetServices(services.get());
    window->resize(1280, 800);
    window->show();
  }
  SessionState& session() { return app->session; }
  void Show(const char* form) {
    window->ShowForm(form);
    QCoreApplication::processEvents();
  }
  // Processes pending events first, so a page switched by the last click is current. A miss is
  // only an EXPECT failure that names the form and returns null, leaving callers to decide whether
  // to stop.
  template <typename W = QWidget>
  W* Find(const char* name) {
    QCoreApplication::processEvents();
    auto* found = window->CurrentPage()->findChild<W*>(name);
    EXPECT_NE(found, nullptr) << name << " on " << Form();
    return found;
  }
  void Click(const char* name) {
    auto* button = Find<QPushButton>(name);
    ASSERT_NE(button, nullptr);
    // A hidden or disabled button fails with every message shown so far, which usually tells why
    // the page would not go on.
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name << " on " << Form() << Shown();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  void Choose(const char* option) { Find<QAbstractButton>(option)->setChecked(true); }
  // Sends real key events after focusing, rather than setting the text, so the page's
  // per-keystroke checks and validators run as they would for a user.
  void Type(const char* box, const QString& text) {
    QWidget* widget = Find(box);
    widget->setFocus();
    QTest::keyClicks(widget, text);
  }
  // The confirmation window over p7_8_3, and a press of one of its buttons.
  void Confirm(const char* button) {
    QCoreApplication::processEvents();
    auto* dialog = window->CurrentPage()->findChild<QDialog*>("Confirmation");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  std::string Form() const { return window->CurrentPage()->FormName().toStdString(); }
  bool Enabled(const char* button) { return Find<QPushButton>(button)->isEnabled(); }
  // Joins every recorded message as title and text, for failure output only.
  std::string Shown() const {
    std::string shown;
    for (const auto& m : app->messages.shown) shown += "\n  [" + m.title + "] " + m.text;
    return shown;
  }
  // Returns an empty string when nothing has been shown, so tests can compare without checking
  // emptiness first.
  std::string LastMessage() const { return app->messages.shown.empty() ? "" : app->messages.shown.back().text; }
  platform::QueryResult Query(const std::string& sql) { return session().inputDatabase->Query(sql); }

  // Every file of the region that belongs to the baseline, by path, with its bytes.
  std::map<std::string, std::string> BaselineFiles() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(region.Path())) {
      const std::string name = entry.path().filename().string();
      // Keeps regular files whose name contains "BL." anywhere or starts with "BL_FORCST_OUT",
      // keyed by full path, so a later comparison catches any added, removed or changed file.
      if (entry.is_regular_file() && (name.find("BL.") != std::string::npos || name.rfind("BL_FORCST_OUT", 0) == 0)) {
        found[entry.path().string()] = Content(entry.path());
      }
    }
    return found;
  }
  // Flattens each row to its cells' text, each followed by "|", so two snapshots compare as
  // vectors of strings and any changed cell shows.
  std::vector<std::string> Rows(const std::string& table) {
    std::vector<std::string> rows;
    for (const auto& row : session().inputDatabase->ReadTable(table).rows) {
      std::string text;
      for (const auto& cell : row) text += cell.ToText() + "|";
      rows.push_back(text);
    }
    return rows;
  }

  testing::DemoRegionFolder region;
  platform::QtProcessRunner runner{region.Path()};
  std::unique_ptr<testing::FakeApp> app;
  PageFactories factories;
  std::unique_ptr<WizardWindow> window;
  std::unique_ptr<AppServices> services;
};

TEST_F(NewRunPagesTest, APolicyRunIsNamedSetUpForecastAndReviewedBesideTheBaseline) {
  // The baseline forecast first, without the wizard.
  runs::BatchRequest baseline;
  baseline.appFolder = region.Path();
  std::ostringstream log;
  ASSERT_EQ(runs::RunBatchForecast(baseline, log, app->messages, runner), runs::kBatchSucceeded) << log.str() << Shown();
  // Rebuilds the session and window so the wizard starts from what the batch forecast wrote, not
  // from the state read before it.
  Start();
  const auto baselineFiles = BaselineFiles();
  // A floor, so the later equality check cannot pass on an almost empty snapshot.
  ASSERT_GT(baselineFiles.size(), 20u);
  const auto baselineProjections = Rows("Projections_BL");
  const auto baselineRow = Query("SELECT run_type, run_type_desc, run_type_num_fcst_yrs FROM runtype WHERE ID = 1").rows;

  region.WriteLines("VORAN_SYS\\mapit.txt", {"MAPIT: False"});
  Show("p7_30_4");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_8_1");
  // With no choice remembered in the session, the last option is the one preselected, as the
  // what-next test also expects.
  EXPECT_TRUE(Find<QRadioButton>("optFcst3")->isChecked());
  Choose("optFcst2");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_8_1b");
  Type("txtLabel", "ABC");
  Type("txtDesc", "Faster regional growth");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_8_3") << Shown();
  // For a new run these two change boxes are disabled; after a rerun of the baseline all six are
  // enabled.
  EXPECT_FALSE(Find<QCheckBox>("Check1_2")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>("Check1_5")->isEnabled());
  Choose("Check1_0");
  Click("cmdContinue");
  Confirm("cmdYES");
  ASSERT_EQ(Form(), "p7_6") << Shown();
  // Back is hidden when this page follows the confirmation, but shown when the page is opened
  // directly.
  EXPECT_FALSE(Find<QPushButton>("cmdBack")->isVisible());
  Choose("optTimePds1");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_6a");
  EXPECT_FALSE(Enabled("cmdContinue"));
  // Seven exceeds the six periods the demo baseline lists, so the message appears while typing and
  // Continue stays disabled.
  Type("txtTimePds", "7");
  EXPECT_EQ(LastMessage(), policy::kMorePeriodsMessage);
  EXPECT_FALSE(Enabled("cmdContinue"));
  // Clears before retyping, because keyClicks appends to the existing text.
  Find<QLineEdit>("txtTimePds")->clear();
  Type("txtTimePds", "4");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_8_4") << Shown();
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_13");
  Choose("optAdd1");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_5");
  Choose("optAdd1");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_3");
  Click("cmdGO");
  ASSERT_EQ(Form(), "p7_4") << Shown();
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_7");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_8");
  Click("cmdGO");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_9") << Shown();
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_30_4") << Shown();
  // Picks the third entry of the combo before GO; the test needs only that GO leads to P7_45.
  Find<QComboBox>("Combo2")->setCurrentIndex(2);
  Click("cmdGO");
  EXPECT_EQ(Form(), "P7_45") << Shown();

  const auto runs = Query("SELECT run_type, run_type_num_fcst_yrs, yn_current_run FROM runtype ORDER BY ID").rows;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0][0].ToText(), "BL");
  EXPECT_FALSE(runs[0][2].ToBool());
  EXPECT_EQ(runs[1][0].ToText(), "ABC");
  // The four periods typed on p7_6a are stored for the new run, and the new run becomes the
  // current one in place of BL.
  EXPECT_EQ(runs[1][1].ToInteger(), 4);
  EXPECT_TRUE(runs[1][2].ToBool());
  // Two heading rows plus the four periods.
  EXPECT_EQ(Rows("Projections_ABC").size(), 6u);
  // A four-period run leaves the 05 EMPAL output and none for 25, the years beyond its last
  // period.
  EXPECT_TRUE(platform::IsUsableFile(platform::ResolveAppPath(region.Path(), "\\VORAN_SYS\\FORECASTING\\EMPAL05ABC.OUT")));
  EXPECT_TRUE(platform::IsUsableFile(platform::ResolveAppPath(region.Path(), "\\VORAN_SYS\\ABC_FORCST_OUT.mdb")));
  EXPECT_FALSE(platform::IsUsableFile(platform::ResolveAppPath(region.Path(), "\\VORAN_SYS\\FORECASTING\\EMPAL25ABC.OUT")));

  // After the whole policy run, the baseline's files, projection rows and runtype row must be
  // exactly as they were before the wizard started.
  EXPECT_EQ(BaselineFiles(), baselineFiles);
  EXPECT_EQ(Rows("Projections_BL"), baselineProjections);
  const auto row = Query("SELECT run_type, run_type_desc, run_type_num_fcst_yrs FROM runtype WHERE ID = 1").rows;
  for (size_t c = 0; c < 3; ++c) EXPECT_EQ(row[0][c].ToText(), baselineRow[0][c].ToText());
}

TEST_F(NewRunPagesTest, ARerunOfTheBaselineMovesItsOutputsIntoTheNamedFolderOnce) {
  runs::BatchRequest baseline;
  baseline.appFolder = region.Path();
  std::ostringstream log;
  ASSERT_EQ(runs::RunBatchForecast(baseline, log, app->messages, runner), runs::kBatchSucceeded) << log.str();
  Start();
  const auto projections = Rows("Projections_BL");

  Show("p7_8_1");
  Choose("optFcst0");
  Click("cmdContinue");
  // optFcst0 leads to the rerun chooser; Continue without a choice stays put and asks for one.
  ASSERT_EQ(Form(), "p7_8_1a");
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_8_1a");
  EXPECT_EQ(LastMessage(), "Please choose the forecast run you would like to rerun.");
  Find<QComboBox>("Combo1")->setCurrentIndex(0);
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_8_1c");
  Type("txtDir", "old 1");  // the blank is refused as it is typed
  EXPECT_EQ(app->messages.shown.back().title, "");
  EXPECT_EQ(LastMessage(), policy::kArchiveKeyMessage);
  EXPECT_EQ(Find<QLineEdit>("txtDir")->text(), "old1");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_8_3") << Shown();
  // The announcement ends with the archive folder's full path under the region, here region/old1.
  EXPECT_EQ(LastMessage(), policy::kArchiveAnnouncement + (region.Path() / "old1").string());
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Find<QCheckBox>(QString("Check1_%1").arg(i).toUtf8().constData())->isEnabled());
  Choose("Check1_0");
  Click("cmdContinue");
  Confirm("cmdYES");
  ASSERT_EQ(Form(), "p7_6") << Shown();

  const int periods = session().PeriodCount(1);
  std::vector<std::string> archived;
  for (const auto& entry : std::filesystem::directory_iterator(region.Path() / "old1")) archived.push_back(entry.path().filename().string());
  // Each baseline period moved one EMPAL and one DRAM output, so six periods give twelve files.
  EXPECT_EQ(archived.size(), static_cast<size_t>(2 * periods));
  for (int p = 1; p <= periods; ++p) {
    // Takes the last two digits of the four-digit year; 2030, for example, gives "30" and the
    // files EMPAL30BL.OUT and DRAM30BL.OUT.
    const std::string code = std::to_string(session().ForecastYear(1, p)).substr(2, 2);
    for (const std::string prefix : {"EMPAL", "DRAM"}) {
      EXPECT_FALSE(platform::IsUsableFile(
          platform::ResolveAppPath(region.Path(), "\\VORAN_SYS\\FORECASTING\\" + prefix + code + "BL.OUT")));
      EXPECT_TRUE(platform::IsUsableFile(platform::ResolveAppPath(region.Path(), "\\old1\\" + prefix + code + "BL.OUT")));
    }
  }
  // Moving the outputs leaves the baseline's projections table as it was.
  EXPECT_EQ(Rows("Projections_BL"), projections);

  Show("p7_8_1c");
  // A folder already used for an archive is refused, and the box is emptied so the same name is
  // not submitted again.
  Type("txtDir", "old1");
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_8_1c");
  EXPECT_EQ(LastMessage(), policy::kArchiveUsedMessage);
  EXPECT_EQ(Find<QLineEdit>("txtDir")->text(), "");
}

TEST_F(NewRunPagesTest, TheWhatNextPageRemembersTheLastChoiceAndRoutesEachOption) {
  struct Case {
    bool newRun, rerun, viewPrior;
    const char* preselected;
    const char* option;
    const char* next;
  };
  // Each case sets at most one remembered flag, checks which option that preselects, and then
  // picks a different option to check where it leads.
  for (const Case& c : {Case{true, false, false, "optFcst2", "optFcst0", "p7_8_1a"},
                        Case{false, true, false, "optFcst0", "optFcst1", "p7_30_4"},
                        Case{false, false, true, "optFcst1", "optFcst2", "P7_8_1b"},
                        Case{false, false, false, "optFcst3", "optFcst3", "P7_50"}}) {
    session().newRunChosen = c.newRun;
    session().rerunChosen = c.rerun;
    session().viewPriorChosen = c.viewPrior;
    Show("p7_8_1");
    EXPECT_TRUE(Find<QRadioButton>(c.preselected)->isChecked()) << c.preselected;
    Choose(c.option);
    Click("cmdContinue");
    EXPECT_EQ(Form(), c.next);
  }
  // The last case sets no flag, and after it none is set.
  EXPECT_FALSE(session().newRunChosen || session().rerunChosen || session().viewPriorChosen);
  Show("p7_8_1");
  Click("cmdExit");
  // Exit records the back and resume pages in upper case, whatever the case of the form names
  // elsewhere.
  EXPECT_EQ(session().exitBackPageName, "P7_30_4");
  EXPECT_EQ(session().resumePageName, "P7_8_1");
}

// A refused character is named, holds Continue back while it stays and frees it
// once it is gone; a second one is named too. Ordinary punctuation describes.
TEST_F(NewRunPagesTest, ARefusedCharacterIsNamedAndHoldsContinueOnlyWhileItStays) {
  Show("P7_8_1b");
  Type("txtLabel", "A!");
  // The refused character stays in the box; only Continue is held back.
  EXPECT_EQ(LastMessage(), std::string(policy::kRefusedCharacterMessage) + ": \"!\". Please enter another character.");
  EXPECT_EQ(Find<QLineEdit>("txtLabel")->text(), "A!");
  EXPECT_FALSE(Enabled("cmdContinue"));
  // Removing the refused character frees Continue.
  QTest::keyClick(Find("txtLabel"), Qt::Key_Backspace);
  EXPECT_TRUE(Enabled("cmdContinue"));
  Type("txtLabel", "/");
  EXPECT_EQ(LastMessage(), std::string(policy::kRefusedCharacterMessage) + ": \"/\". Please enter another character.");
  EXPECT_FALSE(Enabled("cmdContinue"));
  QTest::keyClick(Find("txtLabel"), Qt::Key_Backspace);
  // Parentheses, quotes, percent, plus, comma and colon are accepted in the description.
  Type("txtDesc", "Growth +10%, new expressway (ring: 'east').");
  EXPECT_TRUE(Enabled("cmdContinue"));
  EXPECT_EQ(Find<QLineEdit>("txtLabel")->text(), "A");
  // Back and return: what was typed is there again, and Continue with it.
  Click("cmdBack");
  EXPECT_EQ(Form(), "p7_8_1");
  Show("P7_8_1b");
  EXPECT_EQ(Find<QLineEdit>("txtLabel")->text(), "A");
  EXPECT_EQ(Find<QPlainTextEdit>("txtDesc")->toPlainText(), "Growth +10%, new expressway (ring: 'east').");
  EXPECT_TRUE(Enabled("cmdContinue"));
  Find<QLineEdit>("txtLabel")->clear();
  Find<QPlainTextEdit>("txtDesc")->clear();

  Show("P7_8_1b");
  // The test expects the lowercase name to clash with the baseline BL, so the used-name check
  // ignores case.
  Type("txtLabel", "bl");
  Type("txtDesc", "again");
  Click("cmdContinue");
  EXPECT_EQ(LastMessage(), policy::kNameUsedMessage);
  EXPECT_FALSE(Enabled("cmdContinue"));
  // No run was added by the refused name.
  EXPECT_EQ(session().runTypeCount, 1);
  // A name not yet used frees Continue, and the run is made.
  Type("txtLabel", "x");
  EXPECT_TRUE(Enabled("cmdContinue"));
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_8_3");
  EXPECT_EQ(session().runTypeCount, 2);
}

TEST_F(NewRunPagesTest, NoOnTheConfirmationAndTheNoChangeBoxChangeNothing) {
  Show("P7_8_1b");
  Type("txtLabel", "GRO");
  Type("txtDesc", "growth");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_8_3");
  Click("cmdContinue");
  EXPECT_EQ(LastMessage(), policy::kNoBoxMessage);
  Choose("Check1_0");
  Choose("Check1_4");
  Click("cmdContinue");
  EXPECT_EQ(LastMessage(), policy::kNoChangeAndOtherMessage);
  // Leaves only Check1_4 ticked, so the next Continue reaches the confirmation.
  Find<QCheckBox>("Check1_0")->setChecked(false);
  Click("cmdContinue");
  Confirm("cmdNO");
  EXPECT_EQ(Form(), "p7_8_3");
  // Escape answers No, as in the other question boxes.
  Click("cmdContinue");
  QCoreApplication::processEvents();
  // QPointer becomes null if the dialog deletes itself on Escape, so the checks below do not touch
  // a freed widget.
  QPointer<QDialog> asked = window->CurrentPage()->findChild<QDialog*>("Confirmation");
  ASSERT_TRUE(asked && asked->isVisible());
  QTest::keyClick(asked, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_TRUE(!asked || !asked->isVisible());
  EXPECT_EQ(Form(), "p7_8_3");
  // Neither No nor Escape created the run's projections table.
  EXPECT_FALSE(session().inputDatabase->TableExists("Projections_GRO"));
  Click("cmdContinue");
  // Yes here returns to p7_8_1, and still no projections table for GRO exists.
  Confirm("cmdYES");
  EXPECT_EQ(Form(), "p7_8_1");
  EXPECT_FALSE(session().inputDatabase->TableExists("Projections_GRO"));
}

TEST_F(NewRunPagesTest, ThePeriodPageRefusesZeroAndLeadsOnByWhereTheUserCameFrom) {
  Show("p7_6a");
  // A non-digit is rejected as it is typed, leaving the box empty.
  Type("txtTimePds", "x");
  EXPECT_EQ(Find<QLineEdit>("txtTimePds")->text(), "");
  // Zero passes the typing check and is refused only on Continue, without leaving the page.
  Type("txtTimePds", "0");
  Click("cmdContinue");
  EXPECT_EQ(LastMessage(), policy::kZeroPeriodsMessage);
  EXPECT_EQ(Form(), "p7_6a");
  Find<QLineEdit>("txtTimePds")->clear();
  // An empty box disables Continue.
  EXPECT_FALSE(Enabled("cmdContinue"));

  // Reached after a resume: on to the cards.
  Type("txtTimePds", "5");
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_7");
  EXPECT_EQ(session().runTypePeriodCounts[1], 5);
  // The baseline's projections are rewritten to two heading rows plus five periods.
  EXPECT_EQ(Rows("Projections_BL").size(), 7u);

  Show("p7_6");
  EXPECT_TRUE(Find<QPushButton>("cmdBack")->isVisible());
  // When the page is opened directly rather than after the confirmation, Back is shown, and the
  // caption matches the text built from the session.
  EXPECT_EQ(Find<QLabel>("lblTimePds")->text().toStdString(), policy::TimePeriodsCaption(session()));
}

TEST_F(NewRunPagesTest, TheHelpLinksOpenTheForecastTimePeriodPagesOverThePage) {
  Show("p7_6a");
  QLabel* link = nullptr;
  // The help link is found by its "control" property, not its object name; if several match, the
  // last one wins.
  for (QLabel* label : window->CurrentPage()->findChildren<QLabel*>()) {
    if (label->property("control").toString() == "lblFcst0") link = label;
  }
  ASSERT_NE(link, nullptr);
  QTest::mouseClick(link, Qt::LeftButton);
  QCoreApplication::processEvents();
  QDialog* help = nullptr;
  // The help page may open as a top-level window or as a child of the window, so both places are
  // searched.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "P7_6a1" && top->isVisible()) help = qobject_cast<QDialog*>(top);
  }
  if (!help) help = window->findChild<QDialog*>("P7_6a1");
  ASSERT_NE(help, nullptr);
  EXPECT_NE(help->findChild<QPushButton*>("cmdPrint"), nullptr);
  EXPECT_EQ(Form(), "p7_6a");
  // Its links open the two further pages over it.
  for (const auto& [control, form] : {std::pair{"lblmaximum", "P7_6a2"}, std::pair{"lblpopulation0", "P7_6a3"}}) {
    QLabel* further = nullptr;
    for (QLabel* label : help->findChildren<QLabel*>()) {
      if (label->property("control").toString() == control) further = label;
    }
    ASSERT_NE(further, nullptr) << control;
    QTest::mouseClick(further, Qt::LeftButton);
    QCoreApplication::processEvents();
    bool opened = help->findChild<QDialog*>(form) != nullptr;
    // Each further page counts as opened if it is a child dialog of the help page or a visible
    // top-level window with that form name.
    for (QWidget* top : QApplication::topLevelWidgets()) opened = opened || (top->objectName() == form && top->isVisible());
    EXPECT_TRUE(opened) << form;
  }
}

}  // namespace
}  // namespace forecast::pages
