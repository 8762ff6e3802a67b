/*
 * Tests the buttons of the welcome page and the exit page, with calls made straight into the
 * handlers rather than through widgets. A fake application records which pages its navigator
 * shows, whether it ended, which message boxes appeared and which sibling programs were launched.
 * The session points at a demo region folder, so the handlers write real progress files there.
 * StartForm then reads those files back to show which form the next start opens. The numeric key
 * filter used by entry fields is tested at the end.
 */
#include "wizard/end_page_buttons.h"
#include "session/handoff_files.h"
#include "wizard/page_registry.h"
#include "wizard/numeric_key_filter.h"
#include "support/fakes.h"
#include "platform/text_file.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

namespace forecast {
namespace {

class EndPagesTest : public ::testing::Test {
 protected:
  // The progress files the handlers write land in the demo region.
  void SetUp() override { app.session.appFolder = region.Path(); }
  testing::DemoRegionFolder region;
  testing::FakeApp app;
};

// Exit first shows the exit page; confirming it stores the upper-case resume name, which StartForm
// maps back to the lower-case form.
TEST_F(EndPagesTest, ExitOnTheWelcomePageResumesThereNextTime) {
  PressExit(app.services, "p7_1");
  EXPECT_EQ(app.navigator.shown, std::vector<std::string>{"<exit page>"});
  ExitPageExit(app.services);
  EXPECT_TRUE(app.navigator.ended);
  EXPECT_EQ(region.ReadLines("\\VORAN_SYS\\progress4.txt"), std::vector<std::string>{"P7_1"});
  EXPECT_EQ(StartForm(region.Path()), "p7_1");
}

// From P7_8 the next start resumes one page earlier, at P7_7.
TEST_F(EndPagesTest, ExitFromP78ResumesAtP77) {
  PressExit(app.services, "P7_8");
  ExitPageExit(app.services);
  EXPECT_EQ(StartForm(region.Path()), "p7_7");
}

// Back on the exit page shows the page stored for the form that was left, which need not be that
// form, as p7_8_1 leads to P7_30_4.
TEST_F(EndPagesTest, BackOnTheExitPageShowsTheStoredPage) {
  for (const auto& [form, expected] : {std::pair{"P7_24", "P7_23"}, std::pair{"p7_8_1", "P7_30_4"}}) {
    app.navigator.shown.clear();
    PressExit(app.services, form);
    ExitPageBack(app.services);
    EXPECT_EQ(app.navigator.shown.back(), expected) << form;
  }
}

// The fake launcher fails by default; progress3.txt is written before the start is tried, then
// exactly one error message is shown and the wizard neither ends nor moves.
TEST_F(EndPagesTest, WelcomeBackWithoutTheCalibrationProgramShowsTheSystemError) {
  WelcomeBack(app.services);
  EXPECT_EQ(region.ReadLines("\\VORAN_SYS\\progress3.txt"), std::vector<std::string>{"P6_11"});
  EXPECT_EQ(app.processes.siblings, std::vector<std::string>{"calib.exe"});
  ASSERT_EQ(app.messages.shown.size(), 1u);
  EXPECT_EQ(app.messages.shown[0].text, "SYSTEM ERROR! Please exit VORAN.");
  EXPECT_EQ(app.messages.shown[0].title, "VORAN");
  EXPECT_FALSE(app.navigator.ended);
  EXPECT_TRUE(app.navigator.shown.empty());
}

// When the previous page was P7_8_4, Back returns there without launching anything.
TEST_F(EndPagesTest, WelcomeBackHandsOverOrReturnsToTheProjections) {
  app.processes.siblingsStart = true;
  WelcomeBack(app.services);
  EXPECT_TRUE(app.navigator.ended);
  EXPECT_TRUE(app.messages.shown.empty());

  testing::FakeApp fromProjections;
  fromProjections.session.appFolder = region.Path();
  fromProjections.session.previousPageName = "P7_8_4";
  WelcomeBack(fromProjections.services);
  EXPECT_EQ(fromProjections.navigator.shown, std::vector<std::string>{"P7_8_4"});
  EXPECT_TRUE(fromProjections.processes.siblings.empty());
}

// The old lines are replaced, leaving just the single hand-off line.
TEST_F(EndPagesTest, ReturnWritesTheDataEntryHandOffAndStartsIt) {
  platform::WriteTextLines(region.File("\\VORAN_SYS\\progress.txt"), {"old", "lines"});
  app.processes.siblingsStart = true;
  ExitPageReturn(app.services);
  EXPECT_EQ(region.ReadLines("\\VORAN_SYS\\progress.txt"), std::vector<std::string>{"p0_2"});
  EXPECT_EQ(app.processes.siblings, std::vector<std::string>{"OMRI.exe"});
  EXPECT_TRUE(app.navigator.ended);
}

// The resume page is stored whether or not the data entry program starts; a failed start adds one
// message, and the wizard ends either way.
TEST_F(EndPagesTest, ReturnKeepsThePlaceToResumeAlsoWhenTheDataEntryProgramIsMissing) {
  for (const bool starts : {true, false}) {
    testing::FakeApp returning;
    returning.session.appFolder = region.Path();
    returning.session.resumePageName = starts ? "P7_14" : "P7_30_4";
    returning.processes.siblingsStart = starts;
    ExitPageReturn(returning.services);
    EXPECT_EQ(region.ReadLines("\\VORAN_SYS\\progress4.txt"), std::vector<std::string>{returning.session.resumePageName});
    EXPECT_EQ(returning.messages.shown.size(), starts ? 0u : 1u);
    EXPECT_TRUE(returning.navigator.ended);
  }
}

// Continue records the welcome page as previous and shows P7_2; End page Back then shows P7_8_1.
TEST_F(EndPagesTest, WelcomeContinueAndEndPageBack) {
  WelcomeContinue(app.services);
  EXPECT_EQ(app.session.previousPageName, "P7_1");
  EndPageBack(app.services);
  EXPECT_EQ(app.navigator.shown, (std::vector<std::string>{"P7_2", "P7_8_1"}));
}

// Digits and control keys such as 8 pass unchanged; a rejected key returns 0 and shows one
// message, and a letter in the allowed set comes back in the set's case.
TEST(NumericKeyFilter, LetsDigitsAndControlKeysThrough) {
  platform::RecordingMessages messages;
  EXPECT_EQ(NumericKeyFilter('7', kDigits, messages), '7');
  EXPECT_EQ(NumericKeyFilter(8, kDigits, messages), 8);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(NumericKeyFilter('a', kDigits, messages));
  EXPECT_EQ(NumericKeyFilter('a', "A", messages), 'A');
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Please enter a number.");
}

}  // namespace
}  // namespace forecast
