/*
 * Tests the wizard window with the end pages registered, driving it through real button clicks. A
 * fake application records messages, sibling launches and the session, while the demo region
 * receives the resume file. Checks cover which form shows after each click, the page label,
 * buttons hidden when the suite's other units are missing, page re-creation on Back and the log
 * line for each page switch. EventGuard is also tested: an exception from an event handler, and
 * one from its reporter, must not escape Deliver.
 */
#include "wizard/end_page_buttons.h"
#include "session/handoff_files.h"
#include "wizard/page_registry.h"
#include "wizard/pages/end_pages.h"
#include "wizard/pages/guarded_application.h"
#include "wizard/pages/wizard_window.h"
#include "support/fakes.h"
#include "support/region_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace forecast::pages {
namespace {

// A global, because the message handler is a plain function and cannot capture state.
QStringList logged;

// Messages from other categories are ignored, so Qt's own output does not disturb the comparison.
void CaptureMessages(QtMsgType, const QMessageLogContext& context, const QString& message) {
  if (QString(context.category) == "forecast.pages") logged << message;
}

class WizardTest : public ::testing::Test {
 protected:
  // The factories are registered before the window is built from them; the services hold a
  // reference to the window, so they are created after it and handed to it last.
  void SetUp() override {
    RegisterEndPages(factories);
    app.session.appFolder = region.Path();
    window = std::make_unique<WizardWindow>(factories);
    services = std::make_unique<AppServices>(
        AppServices{app.session, app.messages, app.processes, app.clock, *window});
    window->SetServices(services.get());
  }
  // Events are processed after the click so that any page switch has happened before the caller
  // checks it.
  void Click(const char* button) {
    QPushButton* target = window->CurrentPage()->findChild<QPushButton*>(button);
    ASSERT_NE(target, nullptr) << button;
    QTest::mouseClick(target, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Empty when no page is showing, for example after the wizard has ended.
  QString Form() const { return window->CurrentPage() ? window->CurrentPage()->FormName() : QString(); }

  testing::DemoRegionFolder region;
  testing::FakeApp app;
  PageFactories factories;
  std::unique_ptr<WizardWindow> window;
  std::unique_ptr<AppServices> services;
};

// Two exits: the welcome page leads to the exit page, and the exit page's Exit ends the wizard and
// stores P7_1 as the resume page.
TEST_F(WizardTest, ExitOnTheWelcomePageWritesTheResumeFileAndEnds) {
  window->ShowForm(StartForm(region.Path()));
  window->show();
  EXPECT_EQ(Form(), "p7_1");
  EXPECT_EQ(window->windowTitle(), "VORAN");
  EXPECT_NE(window->CurrentPage()->findChild<QLabel*>("pageLabel"), nullptr);
  EXPECT_EQ(window->CurrentPage()->findChild<QLabel*>("pageLabel")->text(), "P7.1");
  Click("cmdExit");
  EXPECT_EQ(Form(), "P7_e");
  Click("cmdExit");
  EXPECT_TRUE(window->Ended());
  EXPECT_EQ(region.ReadLines("\\VORAN_SYS\\progress4.txt"), std::vector<std::string>{"P7_1"});
  EXPECT_EQ(StartForm(region.Path()), "p7_1");
}

// The buttons that hand over to the suite's other units are offered only where
// those units are installed; otherwise the page says so in words.
TEST_F(WizardTest, ButtonsToTheSuitesOtherUnitsAreOfferedOnlyWhenTheyAreInstalled) {
  for (const bool installed : {false, true}) {
    SCOPED_TRACE(installed);
    app.processes.siblingsStart = installed;
    window->ShowForm("p7_1");
    // cmdBack exists either way and is only hidden when the calibration unit cannot start.
    EXPECT_EQ(!window->CurrentPage()->findChild<QPushButton*>("cmdBack")->isHidden(), installed);
    const auto* calibration = window->CurrentPage()->findChild<QLabel*>("lblNoCalibration");
    EXPECT_EQ(calibration != nullptr, !installed);
    if (calibration) EXPECT_EQ(calibration->text().toStdString(), kCalibrationMissingText);
    Click("cmdExit");
    ASSERT_EQ(Form(), "P7_e");
    EXPECT_EQ(!window->CurrentPage()->findChild<QPushButton*>("cmdReturn")->isHidden(), installed);
    EXPECT_EQ(window->CurrentPage()->findChild<QLabel*>("lblNoDataEntry") != nullptr, !installed);
  }
  // Back that leads to the projections page it came from is offered all the same.
  app.processes.siblingsStart = false;
  // With P7_8_4 as the previous page, Back stays visible even though nothing is installed, and no
  // message appears.
  app.session.previousPageName = "P7_8_4";
  window->ShowForm("p7_1");
  EXPECT_FALSE(window->CurrentPage()->findChild<QPushButton*>("cmdBack")->isHidden());
  EXPECT_TRUE(app.messages.shown.empty());
}

// A page name with no registered factory falls back to the welcome form.
TEST_F(WizardTest, APageTheProgramDoesNotHaveShowsTheWelcomePage) {
  window->ShowPage("P7_3");
  EXPECT_EQ(Form(), "p7_1");
}

// P7_50's exit button is named "cmdexit" in lower case; Back builds a new page object, so the
// pointer differs.
TEST_F(WizardTest, ExitBackReturnsToTheStoredPageCreatedAfresh) {
  window->ShowForm("P7_50");
  Page* first = window->CurrentPage();
  Click("cmdexit");
  EXPECT_EQ(Form(), "P7_e");
  EXPECT_EQ(app.session.resumePageName, "P7_8_1");
  Click("cmdBack");
  EXPECT_EQ(Form(), "P7_50");
  EXPECT_NE(window->CurrentPage(), first);
}

TEST_F(WizardTest, EveryPageSwitchIsLogged) {
  // The category is switched on only while the handler is installed, and both are restored before
  // the check.
  QLoggingCategory::setFilterRules("forecast.pages=true");
  logged.clear();
  const QtMessageHandler previous = qInstallMessageHandler(CaptureMessages);
  window->ShowForm("p7_1");
  Click("cmdExit");
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules("forecast.pages=false");
  EXPECT_EQ(logged, (QStringList{"page: p7_1", "page: P7_e"}));
}

// A handler that throws: the event loop would end the program; the guard
// reports it and lets the program go on.
class ThrowingObject : public QObject {
 public:
  // Throws only for User events; all others go to QObject as usual.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("the handler failed");
    return QObject::event(e);
  }
};

// The reporter is called once with the handler's text, and its own exception is swallowed too;
// Deliver returns false, and a later delivery returns the callable's result without a new report.
TEST(EventGuard, AnExceptionFromAHandlerIsReportedAndGoesNoFurther) {
  ThrowingObject target;
  EventGuard guard;
  std::vector<std::string> reported;
  guard.SetReporter([&](const std::string& text) {
    reported.push_back(text);
    throw std::runtime_error("the report failed too");
  });
  QEvent user(QEvent::User);
  bool handled = true;
  EXPECT_NO_THROW(handled = guard.Deliver([&] { return QCoreApplication::instance()->notify(&target, &user); }));
  EXPECT_FALSE(handled);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("the handler failed"), std::string::npos);
  EXPECT_TRUE(guard.Deliver([] { return true; }));
  EXPECT_EQ(reported.size(), 1u);
}

}  // namespace
}  // namespace forecast::pages
