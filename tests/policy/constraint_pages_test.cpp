/*
 * Drives the wizard's constraint pages through real Qt widgets against a demo region. Each test
 * opens a page from the registered factories, answers its Yes/No radio buttons and clicks buttons
 * by object name. It then checks what the fakes recorded (pages navigated to, messages shown),
 * which top-level dialogs are open, and which rows remain in the input database's "const" table.
 * The year dialog (P7_5_BC), the per-year grid (P7_5_C) and the review (P7_5_5) open as separate
 * top-level windows, so they are looked up by form name rather than through the page.
 */
#include "wizard/pages/wizard_window.h"
#include "session/startup.h"
#include "inputs/constraint_selection.h"
#include "policy/pages/constraint_pages.h"
#include "support/fakes.h"
#include "support/recording_printer.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace forecast::pages {
namespace {

using platform::Value;
using policy::ConstraintGroup;

// The visible window of a form, the newest when several are open.
QWidget* OpenWindow(const char* form) {
  // Flushes pending deferred deletions so widgets already scheduled for deletion are gone before
  // the top-level list is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QWidget* found = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // The loop does not stop at a match, so a later match in the list replaces an earlier one.
    if (widget->isVisible() && widget->objectName() == form) found = widget;
  }
  return found;
}

void Click(QWidget* window, const char* button) {
  // An ASSERT in a void helper ends only this helper, not the calling test. Streaming the button
  // name makes the failure say which lookup failed.
  ASSERT_NE(window, nullptr) << button;
  auto* found = window->findChild<QPushButton*>(button);
  ASSERT_NE(found, nullptr) << button;
  // A hidden button cannot be clicked by a user, so clicking one is treated as a failure rather
  // than sent anyway.
  ASSERT_TRUE(found->isVisible()) << button;
  QTest::mouseClick(found, Qt::LeftButton);
}

QLabel* LabelWithText(QWidget* window, const QString& text) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text() == text) return label;
  }
  return nullptr;
}

// The open grid, after checking its heading.
QWidget* OpenGrid(const QString& heading) {
  // Every year's grid shares this form name, so only the heading label tells which year, type and
  // group is open.
  QWidget* grid = OpenWindow("P7_5_C");
  EXPECT_NE(grid, nullptr) << heading.toStdString();
  if (grid) {
    EXPECT_NE(LabelWithText(grid, heading), nullptr) << heading.toStdString();
  }
  return grid;
}

// Types into a cell of the grid as a user does: edit, type, Return.
void TypeIntoCell(QTableView* grid, int row, int column, const QString& text) {
  const QModelIndex index = grid->model()->index(row, column);
  // The cell must be current and put into edit mode before the delegate's line edit exists to type
  // into.
  grid->setCurrentIndex(index);
  grid->edit(index);
  QLineEdit* editor = nullptr;
  for (QLineEdit* open : grid->viewport()->findChildren<QLineEdit*>()) {
    if (open->isVisible()) editor = open;  // an earlier editor may linger until deleted
  }
  ASSERT_NE(editor, nullptr);
  // Selecting all first makes the typed text replace the cell's old content instead of being
  // inserted into it.
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The grid commits the typed text once events are processed.
  QApplication::processEvents();
}

class ConstraintPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Startup loads the demo region into the session. Four forecast periods give the year dialog
    // four rows, which show as 2005 to 2020.
    ASSERT_NO_THROW(RunStartup(app.session, region.Path()));
    app.session.regionSettings.forecastPeriodCount = "4";
    RegisterConstraintPages(factories);
  }
  // Closing every top-level window and flushing deletions keeps one test's dialogs from being
  // found by OpenWindow in the next test.
  void TearDown() override { CloseAllWindows(); }
  static void CloseAllWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::unique_ptr<Page> Open(const char* form) {
    const PageFactory* factory = factories.Find(form);
    EXPECT_NE(factory, nullptr) << form;
    std::unique_ptr<Page> page((*factory)(app.services));
    page->show();
    return page;
  }
  // In every test, optAdd0 is the Yes answer and optAdd1 the No.
  void Answer(Page* page, bool yes) { page->findChild<QRadioButton*>(yes ? "optAdd0" : "optAdd1")->setChecked(true); }

  void AddConstraint(int year, int type, const char* group, int zone, int category, double value) {
    // Writes straight into the table with bound parameters, bypassing the pages, so a test can
    // start with constraints already stored.
    app.session.inputDatabase->Execute(
        "INSERT INTO \"const\" (\"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\") VALUES (?, ?, ?, ?, ?, ?)",
        {Value(year), Value(type), Value(group), Value(zone), Value(category), Value(value)});
  }
  std::vector<std::string> StoredRows() const {
    std::vector<std::string> rows;
    // Rows come back in insertion order, each as its six values joined by spaces: year, contype,
    // group, zone, type, value.
    for (const platform::Row& row : app.session.inputDatabase
                                        ->Query("SELECT \"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\" "
                                                "FROM \"const\" ORDER BY \"id\"")
                                        .rows) {
      std::string text;
      for (const Value& value : row) text += (text.empty() ? "" : " ") + value.ToText();
      rows.push_back(text);
    }
    return rows;
  }

  // Checks boxes on the year choice: (row, employment?) pairs.
  static void Check(QWidget* years, std::initializer_list<std::pair<int, bool>> boxes) {
    // The boxes come back in creation order, so index r is the dialog's row r. For example, {1,
    // true} ticks the employment box for 2010.
    const auto employment = years->findChildren<QCheckBox*>("chkEmployment");
    const auto household = years->findChildren<QCheckBox*>("chkHousehold");
    for (const auto& [row, isEmployment] : boxes) (isEmployment ? employment : household)[row]->setChecked(true);
  }

  testing::DemoRegionFolder region;
  testing::FakeApp app;
  PageFactories factories;
};

TEST_F(ConstraintPagesTest, FirstQuestionLeadsOnOrClearsEveryChoice) {
  auto page = Open("P7_5");
  EXPECT_NE(LabelWithText(page.get(), "Forecasting Constraints"), nullptr);
  EXPECT_NE(LabelWithText(page.get(),
                          "Using your agency's local planning knowledge, do you wish to impose employment and/or "
                          "household location constraints during this model forecast? "),
            nullptr);
  // No is preselected on this first question.
  EXPECT_TRUE(page->findChild<QRadioButton*>("optAdd1")->isChecked());
  policy::SetConstraintSelected(app.session, 2, 1, ConstraintGroup::Household, true);
  policy::SetConstraintSelected(app.session, 4, 3, ConstraintGroup::Employee, true);
  // No with Continue clears selections of every type and period, and moves on to P7_3.
  Click(page.get(), "cmdContinue");
  EXPECT_EQ(app.navigator.shown, std::vector<std::string>{"P7_3"});
  EXPECT_TRUE(policy::YearsWithConstraints(app.session).empty());

  Answer(page.get(), true);
  Click(page.get(), "cmdContinue");
  Click(page.get(), "cmdBack");
  // Yes with Continue leads to P7_5_1, and Back from there goes to P7_13.
  EXPECT_EQ(app.navigator.shown, (std::vector<std::string>{"P7_3", "P7_5_1", "P7_13"}));
}

TEST_F(ConstraintPagesTest, QuestionsWithoutAnAnswerStayWithAMessage) {
  // The four type pages preselect alike: nothing, until answered or chosen.
  for (const char* form : {"P7_5_2", "P7_5_3", "P7_5_4"}) {
    auto other = Open(form);
    EXPECT_FALSE(other->findChild<QRadioButton*>("optAdd0")->isChecked()) << form;
    EXPECT_FALSE(other->findChild<QRadioButton*>("optAdd1")->isChecked()) << form;
  }
  auto page = Open("P7_5_1");
  EXPECT_FALSE(page->findChild<QRadioButton*>("optAdd0")->isChecked());
  EXPECT_FALSE(page->findChild<QRadioButton*>("optAdd1")->isChecked());
  // With neither button chosen, Continue shows a message and stays put: there is no navigation and
  // no year dialog.
  Click(page.get(), "cmdContinue");
  ASSERT_EQ(app.messages.shown.size(), 1u);
  EXPECT_EQ(app.messages.shown[0].text, "You have not chosen an option. Please fix this.");
  EXPECT_EQ(app.messages.shown[0].title, "VORAN");
  EXPECT_TRUE(app.navigator.shown.empty());
  EXPECT_EQ(OpenWindow("P7_5_BC"), nullptr);
}

TEST_F(ConstraintPagesTest, NoOnEachTypeClearsItAndGoesOnToTheReview) {
  for (int period = 1; period <= 4; ++period) {
    // Selects employee constraints for every type and period, so that each No below has something
    // to clear.
    for (int type = 1; type <= 4; ++type) policy::SetConstraintSelected(app.session, type, period, ConstraintGroup::Employee, true);
  }
  for (const char* form : {"P7_5_1", "P7_5_2", "P7_5_3", "P7_5_4"}) {
    auto page = Open(form);
    Answer(page.get(), false);
    Click(page.get(), "cmdContinue");
  }
  // P7_5_4 has no page name of its own, so it is asked for by form; no year is left to review.
  EXPECT_EQ(app.navigator.shown, (std::vector<std::string>{"P7_5_2", "P7_5_3", "P7_5_4", "P7_3"}));
  // A code of 0 means no constraint type remains for 2010 employees once every type was answered
  // No.
  EXPECT_EQ(policy::ConstraintTypeCode(app.session, 2010, "Employee"), 0);
}

TEST_F(ConstraintPagesTest, AMaximumForOneYearIsEnteredInItsGrid) {
  auto page = Open("P7_5_3");
  Answer(page.get(), true);
  Click(page.get(), "cmdContinue");
  // Yes on a type page opens the year dialog as its own window instead of navigating.
  QWidget* years = OpenWindow("P7_5_BC");
  ASSERT_NE(years, nullptr);
  EXPECT_EQ(years->windowTitle(), "VORAN");
  EXPECT_NE(LabelWithText(years, "Select Constraints for Constraint Type III"), nullptr);
  QStringList shown;
  for (QLabel* label : years->findChildren<QLabel*>("lblYear")) shown << label->text();
  // The dialog lists one year per forecast period, in five-year steps.
  EXPECT_EQ(shown, (QStringList{"Year 2005", "Year 2010", "Year 2015", "Year 2020"}));

  // With no box ticked, Continue is refused. This message carries an empty title, unlike the
  // others that are titled VORAN.
  Click(years, "cmdContinue");
  ASSERT_EQ(app.messages.shown.size(), 1u);
  EXPECT_EQ(app.messages.shown[0].text,
            "You have previously selected to use the constraint. Please make the choices or go back.");
  EXPECT_EQ(app.messages.shown[0].title, "");

  // Ticking the employment box of row 1 opens the 2010 employee grid for type III.
  Check(years, {{1, true}});
  Click(years, "cmdContinue");
  QWidget* grid = OpenGrid("2010 Absolute Maximum Employee Constraint By Type and Zone");
  ASSERT_NE(grid, nullptr);
  EXPECT_NE(LabelWithText(grid, "P7.5.1C"), nullptr);
  auto* count = grid->findChild<QLabel*>("lblRecordCount");
  EXPECT_EQ(count->text(), "Total constraints: 0");

  // An empty grid refuses Continue, because a chosen constraint needs at least one record.
  Click(grid, "cmdContinue");
  ASSERT_EQ(app.messages.shown.size(), 2u);
  EXPECT_EQ(app.messages.shown[1].text, "You have selected to use constraints. You need to have at least one record.");
  EXPECT_EQ(app.messages.shown[1].title, "");

  auto* view = grid->findChild<QTableView*>("DataGrid1");
  // Typing into row 0 of the empty grid creates the row. Year, contype and group come from the
  // grid's own year, type and group, and the untyped type cell is stored as 0.
  TypeIntoCell(view, 0, 3, "12");  // zone
  TypeIntoCell(view, 0, 5, "250");  // value; the type cell stays empty
  EXPECT_EQ(StoredRows(), std::vector<std::string>{"2010 3 Employee 12 0 250"});
  EXPECT_EQ(count->text(), "Total Constraints: 1");

  // With a record stored, Continue closes both the grid and the year dialog and goes on to the
  // type IV question. The 2010 household code stays 0 because its box was never ticked.
  Click(grid, "cmdContinue");
  EXPECT_EQ(OpenWindow("P7_5_C"), nullptr);
  EXPECT_EQ(OpenWindow("P7_5_BC"), nullptr);
  EXPECT_EQ(app.navigator.shown, std::vector<std::string>{"P7_5_4"});
  EXPECT_EQ(app.session.constraintPageResult, 4);
  EXPECT_EQ(policy::ConstraintTypeCode(app.session, 2010, "Employee"), 3);
  EXPECT_EQ(policy::ConstraintTypeCode(app.session, 2010, "Household"), 0);
}

TEST_F(ConstraintPagesTest, TheGridRefusesWhatCannotStandWhereItIsTyped) {
  // The test region has 12 zones and 5 employment categories.
  auto page = Open("P7_5_3");
  Answer(page.get(), true);
  Click(page.get(), "cmdContinue");
  QWidget* years = OpenWindow("P7_5_BC");
  ASSERT_NE(years, nullptr);
  Check(years, {{1, true}});
  Click(years, "cmdContinue");
  QWidget* grid = OpenGrid("2010 Absolute Maximum Employee Constraint By Type and Zone");
  ASSERT_NE(grid, nullptr);
  auto* view = grid->findChild<QTableView*>("DataGrid1");
  // Starts from one complete valid row, so that every refused edit below can be shown to leave it
  // unchanged.
  TypeIntoCell(view, 0, 3, "12");
  TypeIntoCell(view, 0, 4, "2");
  TypeIntoCell(view, 0, 5, "250");
  ASSERT_EQ(StoredRows(), std::vector<std::string>{"2010 3 Employee 12 2 250"});
  app.messages.shown.clear();

  struct Case {
    int column;
    const char* typed;
    const char* says;
  };
  // Value must be 0 to 999999999, zone 1 to the region's 12 zones, and type 1 to its 5 categories.
  // The text 1e999 is beyond the range of a double and is refused as not a number.
  const Case cases[] = {
      {5, "-5", "from 0 to 999999999"},  {5, "99999999999", "from 0 to 999999999"},
      {5, "abc", "\"abc\" is not a number"}, {3, "500", "from 1 to 12."},
      {3, "0", "from 1 to 12."},          {4, "9", "from 1 to 5"},
      {5, "1e999", "not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    app.messages.shown.clear();
    TypeIntoCell(view, 0, c.column, c.typed);
    // Each refused edit gives exactly one message and writes nothing.
    ASSERT_EQ(app.messages.shown.size(), 1u);
    EXPECT_EQ(app.messages.shown[0].title, "VORAN");
    EXPECT_NE(app.messages.shown[0].text.find(c.says), std::string::npos) << app.messages.shown[0].text;
    EXPECT_EQ(StoredRows(), std::vector<std::string>{"2010 3 Employee 12 2 250"});
  }
  // Nor may a refused text start a new row.
  app.messages.shown.clear();
  // Row 1 is the empty row below the stored one. A refused zone there adds no row.
  TypeIntoCell(view, 1, 3, "500");
  EXPECT_EQ(app.messages.shown.size(), 1u);
  EXPECT_EQ(StoredRows(), std::vector<std::string>{"2010 3 Employee 12 2 250"});
}

TEST_F(ConstraintPagesTest, AMissingConstTableIsNamedAndTheAskingPageStays) {
  app.session.inputDatabase->Execute("DROP TABLE \"const\"");
  // The grid of a year.
  auto page = Open("P7_5_3");
  Answer(page.get(), true);
  Click(page.get(), "cmdContinue");
  QWidget* years = OpenWindow("P7_5_BC");
  ASSERT_NE(years, nullptr);
  Check(years, {{1, true}});
  Click(years, "cmdContinue");
  // Without the table the grid does not open. The year dialog stays as the same window, and the
  // message names the table in quotes.
  EXPECT_EQ(OpenWindow("P7_5_C"), nullptr);
  EXPECT_EQ(OpenWindow("P7_5_BC"), years);
  ASSERT_EQ(app.messages.shown.size(), 1u);
  EXPECT_NE(app.messages.shown[0].text.find("\"const\""), std::string::npos) << app.messages.shown[0].text;
  Click(years, "cmdBack");

  // The summary of the review.
  policy::SetConstraintSelected(app.session, 1, 2, ConstraintGroup::Employee, true);
  app.messages.shown.clear();
  app.navigator.shown.clear();
  auto last = Open("P7_5_4");
  Answer(last.get(), false);
  Click(last.get(), "cmdContinue");
  EXPECT_EQ(OpenWindow("P7_5_5"), nullptr);
  ASSERT_EQ(app.messages.shown.size(), 1u);
  EXPECT_NE(app.messages.shown[0].text.find("\"const\""), std::string::npos) << app.messages.shown[0].text;
  EXPECT_TRUE(app.navigator.shown.empty());
}

TEST_F(ConstraintPagesTest, BackAndExitTravelThroughTheNestedDialogs) {
  // A stored 2015 household row, so the second grid opens with one record.
  AddConstraint(2015, 1, "Household", 4, 1, 60);
  auto page = Open("P7_5_1");
  Answer(page.get(), true);
  Click(page.get(), "cmdContinue");
  QWidget* years = OpenWindow("P7_5_BC");
  // Ticking 2005 employment and 2015 household queues two grids, opened one after another in row
  // order.
  Check(years, {{0, true}, {2, false}});
  Click(years, "cmdContinue");
  QWidget* first = OpenGrid("2005 Absolute Employee Constraint By Type and Zone");

  // Back on the first grid: the year choice again, boxes as they were.
  Click(first, "cmdBack");
  EXPECT_EQ(OpenWindow("P7_5_C"), nullptr);
  ASSERT_EQ(OpenWindow("P7_5_BC"), years);
  // Back from the first grid sets the page result to 2.
  EXPECT_EQ(app.session.constraintPageResult, 2);
  EXPECT_TRUE(years->findChildren<QCheckBox*>("chkEmployment")[0]->isChecked());
  EXPECT_TRUE(years->findChildren<QCheckBox*>("chkHousehold")[2]->isChecked());

  // Forward to the second grid, whose Continue needs the row already there; Back returns to the first.
  AddConstraint(2005, 1, "Employee", 3, 2, 450);
  Click(years, "cmdContinue");
  Click(OpenWindow("P7_5_C"), "cmdContinue");
  QWidget* second = OpenGrid("2015 Absolute Household Constraint By Type and Zone");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->findChild<QLabel*>("lblRecordCount")->text(), "Total constraints: 1");
  // Back on the second grid reopens the first grid, not the year dialog.
  Click(second, "cmdBack");
  QWidget* again = OpenGrid("2005 Absolute Employee Constraint By Type and Zone");

  // Exit in a grid ends the year choice and leaves as the question page's Exit.
  Click(again, "cmdExit");
  EXPECT_EQ(OpenWindow("P7_5_C"), nullptr);
  EXPECT_EQ(OpenWindow("P7_5_BC"), nullptr);
  EXPECT_EQ(app.navigator.shown, std::vector<std::string>{"<exit page>"});
  // Exit records P7_5_1 as the page to go back to and P7_5 as the page to resume.
  EXPECT_EQ(app.session.exitBackPageName, "P7_5_1");
  EXPECT_EQ(app.session.resumePageName, "P7_5");
  EXPECT_EQ(app.session.constraintPageResult, 1);
}

TEST_F(ConstraintPagesTest, BackOnTheYearChoiceReturnsToItsQuestionAsItWasLeft) {
  auto page = Open("P7_5_3");
  Answer(page.get(), true);
  Click(page.get(), "cmdContinue");
  Click(OpenWindow("P7_5_BC"), "cmdBack");
  // Back on the year dialog only closes it: the question page stays visible with Yes still chosen,
  // and nothing is navigated.
  EXPECT_EQ(OpenWindow("P7_5_BC"), nullptr);
  EXPECT_TRUE(app.navigator.shown.empty());
  EXPECT_TRUE(page->isVisible());
  EXPECT_TRUE(page->findChild<QRadioButton*>("optAdd0")->isChecked());
}

TEST_F(ConstraintPagesTest, BackThroughTheQuestionsKeepsEveryAnswerAndShowsStoredConstraints) {
  AddConstraint(2010, 1, "Employee", 5, 1, 100);
  // Type I: Yes; its year choice offers the run's years; 2010 is ticked for the stored constraint.
  auto first = Open("P7_5_1");
  Answer(first.get(), true);
  Click(first.get(), "cmdContinue");
  QWidget* years = OpenWindow("P7_5_BC");
  ASSERT_NE(years, nullptr);
  ASSERT_EQ(years->findChildren<QCheckBox*>("chkEmployment").size(), 4u);
  Check(years, {{1, true}});
  // On to its grid and past it: Type II asks next.
  Click(years, "cmdContinue");
  Click(OpenWindow("P7_5_C"), "cmdContinue");
  EXPECT_EQ(app.navigator.shown, std::vector<std::string>{"P7_5_2"});
  // The page is destroyed and later rebuilt from its factory, so the answers seen afterwards must
  // come from the session, not from the old widgets.
  first.reset();

  // Type II: No, then Back: Type I shows Yes, as left; its year choice keeps the box ticked.
  auto second = Open("P7_5_2");
  Answer(second.get(), false);
  // Back from type II navigates to P7_5_1.
  Click(second.get(), "cmdBack");
  EXPECT_EQ(app.navigator.shown.back(), "P7_5_1");
  first = Open("P7_5_1");
  EXPECT_TRUE(first->findChild<QRadioButton*>("optAdd0")->isChecked());
  Click(first.get(), "cmdContinue");
  years = OpenWindow("P7_5_BC");
  ASSERT_NE(years, nullptr);
  EXPECT_TRUE(years->findChildren<QCheckBox*>("chkEmployment")[1]->isChecked());
  Click(years, "cmdBack");
  // Type II, left by Back with No, shows No when it comes back.
  second = Open("P7_5_2");
  EXPECT_TRUE(second->findChild<QRadioButton*>("optAdd1")->isChecked());
}

TEST_F(ConstraintPagesTest, TheSecondHalfOfADoubleClickDoesNotPressTheDialogsButton) {
  WizardWindow window(factories);
  // The services use this wizard window as the navigator, so the pages' navigation happens inside
  // it.
  AppServices services{app.session, app.messages, app.processes, app.clock, window};
  window.SetServices(&services);
  window.ShowPage("P7_5_1");
  window.show();
  Answer(window.CurrentPage(), true);
  auto* cont = window.CurrentPage()->findChild<QPushButton*>("cmdContinue");
  // Builds mouse events with explicit timestamps in milliseconds, so the dialog can measure how
  // soon a press follows the click that opened it.
  const auto press = [](QWidget* target, QEvent::Type type, ulong time) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    event.setTimestamp(time);
    QApplication::sendEvent(target, &event);
  };
  // A press and release on the page's Continue opens the year dialog.
  press(cont, QEvent::MouseButtonPress, 100000);
  press(cont, QEvent::MouseButtonRelease, 100050);
  QWidget* years = OpenWindow("P7_5_BC");
  ASSERT_NE(years, nullptr);
  years->findChildren<QCheckBox*>("chkEmployment")[0]->setChecked(true);
  // The double click's second press lands on the dialog's Continue: it opens no grid.
  auto* dialogContinue = years->findChild<QPushButton*>("cmdContinue");
  // This press lands 150 ms after the first one, as the second half of a double click would.
  press(dialogContinue, QEvent::MouseButtonPress, 100150);
  press(dialogContinue, QEvent::MouseButtonRelease, 100200);
  EXPECT_EQ(OpenWindow("P7_5_C"), nullptr);
  // A click of its own, later, does.
  press(dialogContinue, QEvent::MouseButtonPress, 102000);
  press(dialogContinue, QEvent::MouseButtonRelease, 102050);
  EXPECT_NE(OpenWindow("P7_5_C"), nullptr);
  // The dialogs reach the services and the window of this test when they close.
  CloseAllWindows();
}

TEST_F(ConstraintPagesTest, CopyAndDeleteInTheGrid) {
  // Two 2005 type II employee rows and one household row, which Copy must tell apart.
  AddConstraint(2005, 2, "Employee", 3, 0, 100);
  AddConstraint(2005, 2, "Employee", 4, 0, 200);
  AddConstraint(2005, 2, "Household", 5, 0, 300);
  auto page = Open("P7_5_2");
  Answer(page.get(), true);
  Click(page.get(), "cmdContinue");
  QWidget* years = OpenWindow("P7_5_BC");
  Check(years, {{1, true}});
  Click(years, "cmdContinue");
  QWidget* grid = OpenGrid("2010 Absolute Total Employee Constraint By Zone");
  ASSERT_NE(grid, nullptr);
  auto* view = grid->findChild<QTableView*>("DataGrid1");
  // A type II grid shows only zone and value. The year, type, group, category and id-like columns
  // stay hidden.
  for (int column : {0, 1, 2, 4, 6}) EXPECT_TRUE(view->isColumnHidden(column)) << column;
  EXPECT_FALSE(view->isColumnHidden(3));

  // Copy brings the previous period's rows of the same type and group into 2010. That is the two
  // employee rows, but not the household row.
  Click(grid, "cmdCopyConstraints");
  auto* count = grid->findChild<QLabel*>("lblRecordCount");
  EXPECT_EQ(count->text(), "Total constraints: 2");
  EXPECT_TRUE(view->isColumnHidden(4));

  view->selectRow(0);
  // Delete removes the selected first copy (zone 3) from the table. The originals and the other
  // copy remain, in id order.
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(count->text(), "Total Constraints: 1");
  EXPECT_EQ(StoredRows(), (std::vector<std::string>{"2005 2 Employee 3 0 100", "2005 2 Employee 4 0 200",
                                                    "2005 2 Household 5 0 300", "2010 2 Employee 4 0 200"}));
}

TEST_F(ConstraintPagesTest, CopyWithNothingToCopySaysWhy) {
  // A household row only, so no employee row is there to copy.
  AddConstraint(2005, 2, "Household", 5, 0, 300);  // another group: nothing of it is copied
  struct Case {
    int row;
    const char* heading;
    const char* message;
  };
  for (const Case& c : {Case{0, "2005 Absolute Total Employee Constraint By Zone",
                             "2005 is the first forecast period: there are no constraints of a previous period to copy."},
                        Case{1, "2010 Absolute Total Employee Constraint By Zone",
                             "There are no Employee constraints of this type for 2005 to copy."}}) {
    app.messages.shown.clear();
    // Clears the type II selections, so each case ticks its year on a fresh dialog.
    policy::ClearConstraintType(app.session, 2);  // each case chooses afresh
    auto page = Open("P7_5_2");
    Answer(page.get(), true);
    Click(page.get(), "cmdContinue");
    QWidget* years = OpenWindow("P7_5_BC");
    Check(years, {{c.row, true}});
    Click(years, "cmdContinue");
    QWidget* grid = OpenGrid(c.heading);
    ASSERT_NE(grid, nullptr);
    Click(grid, "cmdCopyConstraints");
    ASSERT_EQ(app.messages.shown.size(), 1u) << c.heading;
    EXPECT_EQ(app.messages.shown[0].text, c.message);
    EXPECT_EQ(grid->findChild<QLabel*>("lblRecordCount")->text(), "Total constraints: 0");
    // Closes this case's windows so the next case finds its own dialogs.
    TearDown();
  }
}

TEST_F(ConstraintPagesTest, TheReviewShowsEachYearAndThenTheFileCheck) {
  AddConstraint(2005, 1, "Employee", 3, 2, 450);
  AddConstraint(2005, 1, "Household", 6, 1, 80);
  AddConstraint(2015, 2, "Household", 9, 0, 2500);
  policy::SetConstraintSelected(app.session, 1, 1, ConstraintGroup::Employee, true);
  policy::SetConstraintSelected(app.session, 2, 3, ConstraintGroup::Household, true);
  auto page = Open("P7_5_4");
  Answer(page.get(), false);
  Click(page.get(), "cmdContinue");

  QWidget* summary = OpenWindow("P7_5_5");
  ASSERT_NE(summary, nullptr);
  EXPECT_NE(LabelWithText(summary, "Constraint Summary Report"), nullptr);
  EXPECT_EQ(summary->findChild<QLabel*>("lblConstraintNum0")->text(), "Total constraints: 1");  // the employee row only
  // The review shows one type per visit, and the other type's grid gets no model.
  EXPECT_EQ(summary->findChild<QTableView*>("DataGrid1_1")->model(), nullptr);
  auto* exact = summary->findChild<QTableView*>("DataGrid1_0");
  for (int column : {1, 6}) EXPECT_TRUE(exact->isColumnHidden(column));
  EXPECT_FALSE(exact->isColumnHidden(4));
  // Headed in words, not by the stored field names.
  EXPECT_EQ(exact->model()->headerData(2, Qt::Horizontal).toString(), "Group");

  Click(summary, "cmdContinue");
  summary = OpenWindow("P7_5_5");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->findChild<QLabel*>("lblConstraintNum1")->text(), "Total constraints: 1");
  EXPECT_TRUE(summary->findChild<QTableView*>("DataGrid1_1")->isColumnHidden(4));
  // Back on the second review returns to the first. Two Continues then pass both reviews, after
  // which the review closes and navigation goes to P7_3.
  Click(summary, "cmdBack");
  Click(OpenWindow("P7_5_5"), "cmdContinue");
  Click(OpenWindow("P7_5_5"), "cmdContinue");
  EXPECT_EQ(OpenWindow("P7_5_5"), nullptr);
  EXPECT_EQ(app.navigator.shown, std::vector<std::string>{"P7_3"});
}

TEST_F(ConstraintPagesTest, LeavingTheReviewEarlyKeepsOrExitsTheLastQuestion) {
  policy::SetConstraintSelected(app.session, 1, 2, ConstraintGroup::Employee, true);
  auto page = Open("P7_5_4");
  Answer(page.get(), false);
  Click(page.get(), "cmdContinue");
  // Back on the first review closes it and leaves the question page in place, with the page result
  // set to 2.
  Click(OpenWindow("P7_5_5"), "cmdBack");
  EXPECT_EQ(OpenWindow("P7_5_5"), nullptr);
  EXPECT_TRUE(app.navigator.shown.empty());  // P7_5_4 stays
  EXPECT_EQ(app.session.constraintPageResult, 2);

  Click(page.get(), "cmdContinue");
  // Exit from the review leaves as that page's own Exit would, recording P7_5_3 to go back to and
  // P7_5_4 to resume.
  Click(OpenWindow("P7_5_5"), "cmdExit");
  EXPECT_EQ(app.navigator.shown, std::vector<std::string>{"<exit page>"});
  EXPECT_EQ(app.session.exitBackPageName, "P7_5_3");
  EXPECT_EQ(app.session.resumePageName, "P7_5_4");
}

TEST_F(ConstraintPagesTest, HelpLinksOpenOverThePageAndTurnPurple) {
  // Records print requests instead of sending them to a printer.
  testing::RecordingPrinter printer;
  auto page = Open("P7_5");
  QLabel* link = LabelWithText(page.get(), "location constraints");
  ASSERT_NE(link, nullptr);
  QTest::mouseClick(link, Qt::LeftButton);
  // A clicked link is restyled in purple.
  EXPECT_TRUE(link->styleSheet().contains("#800080"));
  // Help opens over the page as its own window, without navigating. This top help page has no
  // Print button.
  QWidget* help = OpenWindow("P7_5a");
  ASSERT_NE(help, nullptr);
  EXPECT_NE(LabelWithText(help, "HELP"), nullptr);
  EXPECT_EQ(help->findChild<QPushButton*>("cmdPrint"), nullptr);

  QTest::mouseClick(LabelWithText(help, "Type III: Maximum Employees and/or Households Set by Type and Zone"),
                    Qt::LeftButton);
  QWidget* typeHelp = OpenWindow("P7_5a_3");
  ASSERT_NE(typeHelp, nullptr);
  EXPECT_NE(LabelWithText(typeHelp, "Maximum Employees and/or Households Set by Type and Zone"), nullptr);
  Click(typeHelp, "cmdPrint");  // printed at once, and the page stays
  EXPECT_EQ(printer.help, QStringList{"P7_5a_3"});
  // OK on the type help closes only that window, leaving the help above it and the question page
  // open.
  Click(typeHelp, "cmdOK");
  EXPECT_EQ(OpenWindow("P7_5a_3"), nullptr);
  EXPECT_EQ(OpenWindow("P7_5a"), help);
  Click(help, "cmdOK");
  EXPECT_EQ(OpenWindow("P7_5a"), nullptr);
  EXPECT_TRUE(page->isVisible());
  EXPECT_TRUE(app.navigator.shown.empty());
}

TEST_F(ConstraintPagesTest, HelpPagesShownByNameReturnToThePageTheyExplain) {
  WizardWindow wizard(factories);
  AppServices services{app.session, app.messages, app.processes, app.clock, wizard};
  wizard.SetServices(&services);
  wizard.show();
  for (const auto& [help, explained] : {std::pair{"P7_5_2A", "P7_5_2"}, std::pair{"P7_5A_4", "P7_5a"},
                                        std::pair{"P7_5b", "P7_5"}, std::pair{"P7_5_4A", "P7_5_4"}}) {  // P7_5_4 has no page name, only its form
    // Shown by name inside the wizard, each help page's OK returns to the page paired with it,
    // which may itself be a help page.
    wizard.ShowPage(help);
    QApplication::processEvents();
    ASSERT_NE(wizard.CurrentPage(), nullptr);
    Click(wizard.CurrentPage(), "cmdOK");
    EXPECT_EQ(wizard.CurrentPage()->FormName().toStdString(), explained) << help;
  }
}

}  // namespace
}  // namespace forecast::pages
