/*
 * Checks the wizard pages where policy projections are edited: the grid page P7_8_4, the question
 * page before it and the introduction pages. SetUp registers the page factories before the window
 * is built from them. It then starts the session and builds the services bundle, which holds the
 * window, and hands it to the window. Tests show a form, type into boxes found by name, click
 * buttons and check the form then shown, the messages recorded, and the cells of the
 * Projections_BL table.
 */
#include "session/handoff_files.h"
#include "wizard/pages/end_pages.h"
#include "wizard/pages/wizard_window.h"
#include "session/startup.h"
#include "impedance/pages/impedance_pages.h"
#include "inputs/region_files.h"
#include "wizard/pages/page_helpers.h"
#include "policy/projections/pages/policy_input_pages.h"
#include "support/fakes.h"
#include "support/region_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace forecast::pages {
namespace {

class PolicyInputPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEndPages(factories);
    RegisterPolicyInputPages(factories);
    RegisterImpedancePages(factories);
    ASSERT_NO_THROW(RunStartup(app.session, region.Path()));
    window = std::make_unique<WizardWindow>(factories);
    services = std::make_unique<AppServices>(AppServices{app.session, app.messages, app.processes, app.clock, *window});
    window->SetServices(services.get());
  }
  void Click(const char* name) {
    auto* button = window->CurrentPage()->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    // Processing events lets the click's handlers and any queued page change finish before the
    // test checks anything.
    QCoreApplication::processEvents();
  }
  QString Form() const { return window->CurrentPage()->FormName(); }
  QLineEdit* Box(const QString& name) { return window->CurrentPage()->findChild<QLineEdit*>(name); }
  QString Heading(int index) {
    auto* label = window->CurrentPage()->findChild<QLabel*>(QString("txtReport%1").arg(index));
    return label ? label->text() : QString("<none>");
  }
  // From the session's database, or from the file once the program has let it go.
  std::string Cell(int row, int column) {
    // Rows and columns below are 1-based. Table rows 1 and 2 hold no period, so period p is row p
    // + 2.
    std::unique_ptr<platform::Database> reopened;
    platform::Database* db = app.session.inputDatabase.get();
    if (!db) {
      reopened = platform::Database::Open(inputs::RegionFile(region.Path(), inputs::kInputDatabaseFile));
      db = reopened.get();
    }
    return db->ReadTable("Projections_BL").rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)].ToText();
  }

  testing::DemoRegionFolder region;
  testing::FakeApp app;
  PageFactories factories;
  std::unique_ptr<WizardWindow> window;
  std::unique_ptr<AppServices> services;
};

TEST_F(PolicyInputPagesTest, TheGridShowsEveryPeriodAndTheRegionsCategories) {
  window->ShowForm("P7_8_4");
  EXPECT_EQ(Form(), "P7_8_4");
  // Headings 0 to 4 show the region's five employment category names and 5 to 7 are blank.
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(Heading(c - 1).toStdString(), app.session.regionSettings.empCategoryNames[c]);
  for (int c = 6; c <= 8; ++c) EXPECT_EQ(Heading(c - 1), "");
  EXPECT_EQ(Heading(8), "Total Employment");
  EXPECT_EQ(Heading(69), "Total population");
  for (int p = 1; p <= 6; ++p) {
    // Box numbers follow the period. In period 1, txtFcst0 shows the year (column 1), txtReport63
    // the population (column 2), txtReport21 column 5 and txtReport57 total employment (column
    // 11).
    EXPECT_EQ(Box(QString("txtFcst%1").arg(p - 1))->text().toStdString(), Cell(p + 2, 1));
    EXPECT_EQ(Box(QString("txtReport%1").arg(62 + p))->text().toStdString(), Cell(p + 2, 2));
    EXPECT_EQ(Box(QString("txtReport%1").arg(8 + p + 6 * 2))->text().toStdString(), Cell(p + 2, 5));
    EXPECT_EQ(Box(QString("txtReport%1").arg(56 + p))->text().toStdString(), Cell(p + 2, 11));
  }
  // Years take at most 6 characters and values at most 8.
  EXPECT_EQ(Box("txtFcst0")->maxLength(), 6);
  EXPECT_EQ(Box("txtReport9")->maxLength(), 8);
}

TEST_F(PolicyInputPagesTest, FewerPeriodsShowFewerLines) {
  app.session.runTypePeriodCounts[1] = 4;
  window->ShowForm("P7_8_4");
  window->show();
  EXPECT_TRUE(Box("txtReport60")->isVisible());   // total employment of period 4
  EXPECT_FALSE(Box("txtReport61")->isVisible());  // period 5
  EXPECT_FALSE(Box("txtFcst4")->isVisible());
  // Only the region's five employment categories have columns: no unnamed column shows a 0.
  EXPECT_TRUE(Box("txtReport33")->isVisible());   // category 5, period 1
  // Category boxes are numbered 8 + period + 6 × (category − 1). txtReport33 is category 5 of
  // period 1 and txtReport39 would be category 6.
  EXPECT_FALSE(Box("txtReport39")->isVisible());  // category 6
}

TEST_F(PolicyInputPagesTest, ContinueWritesTheEditsAndGoesToTheImpedanceQuestion) {
  window->ShowForm("P7_8_4");
  // Population of period 2, which is written to row 4, column 2.
  Box("txtReport64")->setText("999999");
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_13");
  // The grid is recorded as the previous page, so Back on the impedance question returns to it.
  EXPECT_EQ(app.session.previousPageName, "P7_8_4");
  EXPECT_EQ(Cell(4, 2), "999999");
  // Back on the impedance question returns to the projections.
  Click("cmdBack");
  EXPECT_EQ(Form(), "P7_8_4");
}

TEST_F(PolicyInputPagesTest, BackDropsTheEdits) {
  const std::string before = Cell(4, 11);
  window->ShowForm("P7_8_4");
  // Total employment of period 2 (row 4, column 11), which Back must not write.
  Box("txtReport58")->setText("999999");
  Click("cmdBack");
  EXPECT_EQ(Form(), "p7_26_1");
  EXPECT_EQ(Cell(4, 11), before);
}

TEST_F(PolicyInputPagesTest, ExitAndClosingTheWindowWriteTheEdits) {
  window->ShowForm("P7_8_4");
  // Population of period 1, row 3.
  Box("txtReport63")->setText("4242");
  Click("cmdExit");
  EXPECT_EQ(Form(), "P7_e");
  // Exit records the question page as the place to resume.
  EXPECT_EQ(app.session.resumePageName, "P7_26_1");
  EXPECT_EQ(Cell(3, 2), "4242");

  window->ShowForm("P7_8_4");
  window->show();
  QCoreApplication::processEvents();
  // Population of period 6, which closing the window must write to row 8.
  Box("txtReport68")->setText("5151");
  // Closing the window is this page's Exit: the edits are written and the next start resumes where Exit would.
  window->close();
  EXPECT_TRUE(window->Ended());
  EXPECT_EQ(ReadResumePageName(region.Path()), "P7_26_1");
  EXPECT_EQ(Cell(8, 2), "5151");
}

TEST_F(PolicyInputPagesTest, LettersInAProjectionAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* box;
    const char* typed;
    const char* says;
  };
  // Two cases may share a box and value to check two parts of one message.
  const Case cases[] = {
      {"txtReport63", "12x4abc", "\"12x4abc\" of Total population in period 1"},
      {"txtReport57", "1e999", "Total Employment"},
      // A number below zero is a number, refused as such.
      {"txtReport9", "-5000", "The value -5000 of "},
      {"txtReport9", "-5000", "in period 1 (2005) is below zero. Enter a number of zero or more."},
      // The models take the categories: a total that is not their sum is named with its period and year.
      {"txtReport58", "999999", "In period 2 (2010) the employment categories add up to "},
      {"txtReport58", "999999", ", but the column Total Employment says 999999."},
      {"txtFcst0", "20l0", "\"20l0\" of period 1"},
      // Per-period files are named by the last two digits of the year: 2105 would overwrite 2005's.
      {"txtFcst5", "2105", "The year 2105 of forecast period 6 is not the baseline's year"},
      {"txtFcst1", "2006", "The year 2006 of forecast period 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    window->ShowForm("P7_8_4");
    QCoreApplication::processEvents();
    // Row 3, column 2 is watched to show that no edit was written.
    const std::string before = Cell(3, 2);
    // Messages from the previous case are cleared so exactly one new message can be counted.
    app.messages.shown.clear();
    Box(c.box)->setText(c.typed);
    Click("cmdContinue");
    EXPECT_EQ(Form(), "P7_8_4");
    ASSERT_EQ(app.messages.shown.size(), 1u);
    EXPECT_EQ(app.messages.shown[0].title, "VORAN");
    EXPECT_NE(app.messages.shown[0].text.find(c.says), std::string::npos) << app.messages.shown[0].text;
    EXPECT_EQ(Cell(3, 2), before);
    // Back drops the edits, so the next case starts afresh.
    Click("cmdBack");
  }
  // Closing the window with such a value keeps the window open.
  window->ShowForm("P7_8_4");
  window->show();
  QCoreApplication::processEvents();
  // A value that is not a number makes closing fail the same checks as Continue.
  Box("txtReport63")->setText("lots");
  window->close();
  EXPECT_FALSE(window->Ended());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Form(), "P7_8_4");
}

TEST_F(PolicyInputPagesTest, TheQuestionLeadsToTheProjectionsOrToTheImpedances) {
  window->ShowForm("p7_26_1");
  // The first option is selected by default and leads to the impedance question.
  EXPECT_TRUE(window->CurrentPage()->findChild<QRadioButton*>("optAdd1")->isChecked());
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_13");
  EXPECT_EQ(app.session.previousPageName, "P7_26_1");
  Click("cmdBack");
  EXPECT_EQ(Form(), "p7_26_1");
  window->CurrentPage()->findChild<QRadioButton*>("optAdd0")->setChecked(true);
  Click("cmdContinue");
  EXPECT_EQ(Form(), "P7_8_4");
}

TEST_F(PolicyInputPagesTest, IntroductionPagesNameTheRunAndOpenTheirHelp) {
  window->ShowPage("P7_2");
  window->show();
  auto* link = FindControlLabel(window->CurrentPage(), "lblFcst");
  QTest::mouseClick(link, Qt::LeftButton);
  auto* help = window->CurrentPage()->findChild<QDialog*>("P7_2_1");
  ASSERT_NE(help, nullptr);
  // Clicking the link changes its style sheet to the colour checked here.
  EXPECT_TRUE(link->styleSheet().contains("#800080"));
  QTest::mouseClick(help->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  EXPECT_EQ(Form(), "p7_2");
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_2a");
  // The second introduction page names the current run, the baseline BL here.
  EXPECT_TRUE(FindControlLabel(window->CurrentPage(), "lblPolicy")->text().contains("BL"));
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_26_1");
}

}  // namespace
}  // namespace forecast::pages
