/*
 * Tests the selection steps that come before the report pages: the run list and period labels,
 * ChooseReview's check of a run's result database, and the first-line reading of the map-it switch
 * file. Each test works on a bare SessionState or a demo region folder, with no window.
 */
#include "platform/database.h"
#include "platform/text_file.h"
#include "results/review_report.h"
#include "results/review_selection.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

namespace forecast::results {
namespace {

TEST(ReviewSelection, RunListAndPeriodLabels) {
  SessionState session;
  session.runTypeCount = 2;
  session.runTypeCodes[1] = "BL";
  session.runTypeDescriptions[1] = "Baseline forecast";
  session.runTypeCodes[2] = "P1";
  session.runTypeDescriptions[2] = "Ring road";
  session.runTypePeriodCounts[2] = 3;
  session.regionSettings.currentDataYear = "2000";
  session.forecastYears[2] = {0, 2005, 2010, 2015};
  // Entries start with a blank one, then one "code: description" per run from index 1.
  EXPECT_EQ(RunListEntries(session), (std::vector<std::string>{" ", "BL: Baseline forecast", "P1: Ring road"}));
  // Each label pairs a forecast year with the year before it, and the first one starts at the
  // current data year.
  EXPECT_EQ(SetPeriodLabels(session, 2), (std::vector<std::string>{"2000-2005", "2005-2010", "2010-2015"}));
  EXPECT_EQ(session.periodLabels[2], "2005-2010");
  EXPECT_TRUE(IsInvalidRunEntry(" "));
  EXPECT_TRUE(IsInvalidRunEntry("***"));
  EXPECT_FALSE(IsInvalidRunEntry("P1: Ring road"));
}

TEST(ReviewSelection, GoNeedsTheRunsResultDatabase) {
  testing::DemoRegionFolder region;
  SessionState session;
  session.appFolder = region.Path();
  session.runTypeCount = 1;
  session.runTypeCodes[1] = "BL";
  session.runTypePeriodCounts[1] = 2;
  session.forecastYears[1] = {0, 2005, 2010};
  platform::RecordingMessages messages;
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { ChooseReview(session, 1, 1); }));
  // ChooseReview stores the run and the period, combo index 1 becoming period 2, even when the
  // check that follows fails.
  EXPECT_EQ(session.currentPeriodIndex, 2);
  EXPECT_EQ(session.reviewRunIndex, 1);
  // Why, and the command that mends it, follow the message.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, std::string(kRunNotCompletedMessage) + "\n\nRun BL has not been forecast. " +
                                        "Forecast it: forecast batch --project " + region.Path().string() + " --run BL");
  // A database that holds both tables of every period is the run's results.
  const auto results = platform::Database::Open(region.File("\\VORAN_SYS\\BL_FORCST_OUT.mdb"),
                                                platform::Database::Mode::Create);
  results->Execute("CREATE TABLE EMP_2005_BL (Zone INTEGER)");
  results->Execute("CREATE TABLE HH_2005_BL (Zone INTEGER)");
  messages.shown.clear();
  // Only the 2005 tables exist, and the run has two periods, so it still counts as not forecast.
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { ChooseReview(session, 1, 0); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("Run BL has not been forecast."), std::string::npos);
  results->Execute("CREATE TABLE EMP_2010_BL (Zone INTEGER)");
  results->Execute("CREATE TABLE HH_2010_BL (Zone INTEGER)");
  // With both tables of both periods present the choice succeeds, even though the tables hold no
  // rows.
  EXPECT_TRUE(platform::ShowingFailure(messages, [&] { ChooseReview(session, 1, 0); }));
}

// A run code longer than a file name may be is a run without results, not an
// exception that ends the program.
TEST(ReviewSelection, ARunCodeTooLongForAFileNameIsARunNotCompleted) {
  testing::DemoRegionFolder region;
  SessionState session;
  session.appFolder = region.Path();
  session.runTypeCount = 1;
  // 300 characters is longer than a file name may be, so no database path can be made for this
  // run.
  session.runTypeCodes[1] = std::string(300, 'R');
  platform::RecordingMessages messages;
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { ChooseReview(session, 1, 0); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text.rfind(kRunNotCompletedMessage, 0), 0u) << messages.shown[0].text;
}

TEST(ReviewSelection, TheMapItSwitchReadsTheFirstLine) {
  testing::DemoRegionFolder region;
  const struct {
    std::vector<std::string> lines;
    bool on;
  } cases[] = {{{"Map it:  True  "}, true}, {{"True"}, true},      {{"Map it: true"}, false},
               {{"Map it: False"}, false},  {{"", "x: True"}, false}};
  for (const auto& c : cases) {
    region.WriteLines("\\VORAN_SYS\\mapit.txt", c.lines);
    EXPECT_EQ(MapItSwitchOn(region.Path()), c.on) << (c.lines.empty() ? "" : c.lines[0]);
  }
  std::filesystem::remove(region.File("\\VORAN_SYS\\mapit.txt"));
  // Without the file the switch is off.
  EXPECT_FALSE(MapItSwitchOn(region.Path()));
}

}  // namespace
}  // namespace forecast::results
