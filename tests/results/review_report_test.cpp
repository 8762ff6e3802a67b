/*
 * Tests the review report's three pages on the fixture's three-period baseline, and their
 * warnings. SetUp builds run BL's result database, loads the employment and household forecasts
 * into the session, labels the periods and chooses run 1; each step must finish without showing a
 * failure. Tests then set currentPeriodIndex, compute the category-change, totals-change or ratios
 * page, and compare its text with sums read straight from the database. Tests on a bare
 * SessionState set totals by hand to pin the warning thresholds. Others delete rows, remove the
 * database or lock it to check the failure messages.
 */
#include "inputs/data_file_catalogue.h"
#include "platform/database.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "results/forecast_loaders.h"
#include "results/result_database_builder.h"
#include "results/result_files.h"
#include "results/review_document.h"
#include "results/review_report.h"
#include "results/review_selection.h"
#include "results_fixture.h"
#include "support/failure_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace forecast::results {
namespace {

class ReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ShowingFailure returns false when a failure was shown as a message, so each assert fails the
    // set-up at the step that went wrong.
    ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
    ASSERT_TRUE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(demo.session); }));
    ASSERT_TRUE(platform::ShowingFailure(messages, [&] { LoadHouseholdForecast(demo.session); }));
    // Period labels give the pages their captions. Review run 1 is BL, the only run whose database
    // was built.
    SetPeriodLabels(demo.session, 1);
    demo.session.reviewRunIndex = 1;
  }
  // Sums of a column over the rows of a result table, recomputed by hand.
  double Sum(const std::string& table, const std::string& column) {
    // The database is opened afresh for each sum and the sum is taken in double precision; names
    // are quoted as identifiers.
    auto db = platform::Database::Open(ResultDatabasePath(demo.region.Path(), "BL"));
    return db->Query("SELECT sum(\"" + column + "\") FROM \"" + table + "\"").rows[0][0].ToDouble();
  }
  // The same in single precision, zone by zone, as the review adds up.
  float FloatSum(const std::string& table, const std::string& column) {
    auto db = platform::Database::Open(ResultDatabasePath(demo.region.Path(), "BL"));
    float sum = 0;
    // Adding in Zone order matters, because float addition depends on order and another order
    // could change the last digit.
    for (const auto& row : db->Query("SELECT \"" + column + "\" FROM \"" + table + "\" ORDER BY \"Zone\"").rows) {
      sum += static_cast<float>(row[0].ToDouble());
    }
    return sum;
  }
  testing::ForecastedRegion demo{3};
  platform::RecordingMessages messages;
};

TEST_F(ReviewTest, TheFirstPeriodIsComparedWithTheBaseYear) {
  demo.session.currentPeriodIndex = 1;
  CategoryChangePage page;
  ComputeCategoryChangePage(demo.session, &page);
  // Period 1's caption runs from the current data year to the first forecast year.
  EXPECT_EQ(page.periodCaption, "2000-2005");
  EXPECT_EQ(page.employmentHeadings[2], "Retail");
  EXPECT_EQ(page.employmentHeadings[6], "");
  const double base = demo.session.baseEmploymentTotals.categories[2];
  // The expected text rounds half-even to three decimals before formatting, the same steps the
  // page must take.
  const double expected = platform::RoundHalfEven((Sum("EMP_2005_BL", "Retail") - base) / base * 100.0, 3);
  EXPECT_EQ(page.employment[2].text, platform::FormatGeneral(expected));
  EXPECT_NEAR(page.employment[2].value, 4.0, 0.01);  // the fixture grows every zone by 4 per cent
  EXPECT_TRUE(page.employment[2].visible);
  // Categories beyond the region's five have no base: hidden zero.
  EXPECT_FALSE(page.employment[6].visible);
  EXPECT_EQ(page.employment[6].text, "0");
  EXPECT_FALSE(page.households[5].visible);
  // The float total must match the double sum of TOT_EMP once it is cast to float. There is no
  // earlier period, so the previous total stays 0.
  EXPECT_FLOAT_EQ(demo.session.reviewTotals.employment, static_cast<float>(Sum("EMP_2005_BL", "TOT_EMP")));
  EXPECT_EQ(demo.session.reviewTotals.previousEmployment, 0);
}

TEST_F(ReviewTest, ALaterPeriodIsComparedWithThePeriodBefore) {
  demo.session.currentPeriodIndex = 3;
  CategoryChangePage page;
  ComputeCategoryChangePage(demo.session, &page);
  EXPECT_EQ(page.periodCaption, "2010-2015");
  // The fixture grows every zone by 4 per cent of the base per period: 1.12 / 1.08 - 1 = 3.7037 per cent.
  EXPECT_EQ(page.employment[3].text, "3.704");
  EXPECT_EQ(page.households[1].text, "3.704");
  EXPECT_NEAR(page.households[1].value, (1.12 / 1.08 - 1) * 100, 0.01);

  const TotalsChangePage totals = ComputeTotalsChangePage(demo.session);
  // Single precision, as the report computes the totals: seven digits.
  EXPECT_EQ(totals.boxes[0].text, "3.7037");  // households
  EXPECT_EQ(totals.boxes[2].text, "3.703705");  // population
  EXPECT_TRUE(totals.upperComments.empty());

  const RatiosPage ratios = ComputeRatiosPage(demo.session);
  // Persons per household in HH_2015_BL, shown in float precision. The value is checked against
  // the double sums within 1e-4.
  EXPECT_EQ(ratios.ratios[0].text, "2.453828");
  EXPECT_NEAR(ratios.ratios[0].value, Sum("HH_2015_BL", "TOTAL_POPN") / Sum("HH_2015_BL", "TOTAL_HHS"), 1e-4);
}

TEST_F(ReviewTest, HouseholdCategoriesTheModelWarnsOfShowInRed) {
  // The household model's report filed for the first period warns that category 2 jumped.
  const std::string jump =
      "Household category 2 MedInc changes by +86.0% in the period (all households +4.0%), while the households its jobs call for "
      "change by +4.0% (all demand +4.0%).";
  // The household model's output file for year 2005 of run BL holds two WARNING lines. Only the
  // one naming a household category becomes a comment and flags that category; the
  // persons-per-household warning does not.
  ASSERT_TRUE(platform::WriteTextLines(inputs::PerPeriodPath(demo.session.appFolder, inputs::files::kPeriodDramOut, 2005, "BL"),
                                       {"DRAM household allocation", "WARNING: Persons per household move from 2.50 to 2.70 (8.0%).",
                                        "WARNING: " + jump, "Target: the households the jobs call for in each category (TRIP_GEN 1)."}));
  demo.session.currentPeriodIndex = 1;
  CategoryChangePage page;
  ComputeCategoryChangePage(demo.session, &page);
  EXPECT_EQ(page.comments, std::vector<std::string>{jump});
  EXPECT_TRUE(page.households[2].flagged);
  EXPECT_FALSE(page.households[1].flagged);
  const DocumentPage printed = CategoryDocumentPage(page);
  // The printed page carries the same comments as a list block marked as warnings.
  const auto list = std::find_if(printed.blocks.begin(), printed.blocks.end(), [](const DocumentBlock& b) { return b.kind == DocumentBlock::Kind::List; });
  ASSERT_NE(list, printed.blocks.end());
  EXPECT_TRUE(list->warnings);
  EXPECT_EQ(list->items, std::vector<std::string>{jump});

  // A period without such a warning has no comments.
  demo.session.currentPeriodIndex = 2;
  // The same page object is reused here, so the empty comments also show that a computation
  // replaces old comments rather than adding to them.
  ComputeCategoryChangePage(demo.session, &page);
  EXPECT_TRUE(page.comments.empty());
  EXPECT_FALSE(page.households[2].flagged);
}

TEST(TotalsChangePage, TheFirstPeriodIsComparedWithEachBaseTotal) {
  SessionState session;
  session.currentPeriodIndex = 1;
  session.baseHouseholdTotals.total = 200;
  session.baseEmploymentTotals.total = 400;
  session.baseHouseholdTotals.population = 500;
  session.baseLandUseTotals.developed = 50;
  session.baseLandUseTotals.values[5] = 80;  // vacant
  // Totals of a period before, which the first period must not use.
  session.reviewTotals.previousHouseholds = session.reviewTotals.previousEmployment = 1;
  session.reviewTotals.previousPopulation = session.reviewTotals.previousDevelopedLand = 1;
  session.reviewTotals.previousVacantLand = 1;
  session.reviewTotals.households = 210;    // +5
  session.reviewTotals.employment = 440;    // +10
  session.reviewTotals.population = 600;   // +20
  session.reviewTotals.developedLand = 45;  // -10
  session.reviewTotals.vacantLand = 100;    // +25
  const TotalsChangePage page = ComputeTotalsChangePage(session);
  // Vacant land at +25 is the only change above 20, so it makes the single lower comment.
  // Population at exactly +20 gives none.
  const char* expected[5] = {"5", "10", "20", "-10", "25"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(page.boxes[i].text, expected[i]) << i;
  EXPECT_TRUE(page.upperComments.empty());
  ASSERT_EQ(page.lowerComments.size(), 1u);
  EXPECT_EQ(page.lowerComments[0], "Regional Percentage Change in Vacant Land: Unusually large percentage increase.");
}

TEST_F(ReviewTest, TablesWithFewerRowsThanZonesFailThePage) {
  // Period 2's household table now has one row fewer than there are zones, so that period counts
  // as not completed.
  platform::Database::Open(ResultDatabasePath(demo.region.Path(), "BL"))->Execute("DELETE FROM HH_2010_BL WHERE Zone = 12");
  demo.session.currentPeriodIndex = 2;
  CategoryChangePage page;
  const auto failure = [&] { return testing::FailureText([&] { ComputeCategoryChangePage(demo.session, &page); }); };
  EXPECT_EQ(failure(), kRunNotCompletedMessage);
  demo.session.currentPeriodIndex = 1;
  // Period 1's tables are untouched, so its page computes without failure.
  EXPECT_EQ(failure(), "");
  std::filesystem::remove(ResultDatabasePath(demo.region.Path(), "BL"));
  // Once the database file is gone, every period is not completed.
  EXPECT_EQ(failure(), kRunNotCompletedMessage);
}

// Another program holding the result database is named, not taken for a run
// that was never completed.
TEST_F(ReviewTest, ALockedResultDatabaseSaysItIsInUse) {
  auto holder = platform::Database::Open(ResultDatabasePath(demo.region.Path(), "BL"));
  // An exclusive transaction with an uncommitted delete keeps the database locked against this
  // reader.
  holder->Execute("BEGIN EXCLUSIVE");
  holder->Execute("DELETE FROM HH_2005_BL WHERE Zone = 0");
  demo.session.currentPeriodIndex = 1;
  CategoryChangePage page;
  const auto failure = [&] { return testing::FailureText([&] { ComputeCategoryChangePage(demo.session, &page); }); };
  EXPECT_EQ(failure(), std::string(kResultsUnreadableMessage) + "\n\nThe database is in use by another program.");
  // The rollback ends the lock and restores the deleted row, so the page computes again.
  holder->Execute("ROLLBACK");
  EXPECT_EQ(failure(), "");
}

// Page 2 against base totals of 100: a change of exactly 20 or -10 is no warning.
TEST(TotalsChangePage, WarnsStrictlyAboveTwentyAndBelowMinusTen) {
  SessionState session;
  session.currentPeriodIndex = 2;
  const struct {
    float value;
    bool flagged;
    const char* comment;
  } cases[] = {{120, false, nullptr},
               {120.5f, true, ": Unusually large percentage increase."},
               {90, false, nullptr},
               {89.5f, true, ": Unusually large percentage decrease."},
               {100, false, nullptr}};
  for (const auto& c : cases) {
    // Each of the five totals gets 100 and the case value, so every box sees the same change:
    // 120.5 is +20.5 and 89.5 is -10.5.
    session.reviewTotals = {100, c.value, 100, c.value, 100, c.value, 100, c.value, 100, c.value};
    const TotalsChangePage page = ComputeTotalsChangePage(session);
    for (const ReportBox& box : page.boxes) EXPECT_EQ(box.flagged, c.flagged) << c.value;
    if (c.comment) {
      // The comments split three above and two below, with total households first above and vacant
      // land last below.
      ASSERT_EQ(page.upperComments.size(), 3u);
      ASSERT_EQ(page.lowerComments.size(), 2u);
      EXPECT_EQ(page.upperComments[0], std::string("Regional Percentage Change in Total Households") + c.comment);
      EXPECT_EQ(page.lowerComments[1], std::string("Regional Percentage Change in Vacant Land") + c.comment);
    } else {
      EXPECT_TRUE(page.upperComments.empty() && page.lowerComments.empty()) << c.value;
    }
  }
  session.reviewTotals = {};
  // All-zero totals give a box text of 0 rather than a failure.
  EXPECT_EQ(ComputeTotalsChangePage(session).boxes[0].text, "0");
}

TEST(RatiosPage, WarnsOutsideOneToThree) {
  SessionState session;
  const struct {
    float households;
    const char* text;
    const char* comment;
  } cases[] = {{100, "3", nullptr},
               {300, "1", nullptr},
               {93.75f, "3.2", "Population per Household: Warning! Population per Household may be too high."},
               {375, "0.8", "Population per Household: Population per Household may be too low."}};
  for (const auto& c : cases) {
    session.reviewTotals.population = 300;
    session.reviewTotals.households = c.households;
    session.reviewTotals.employment = 150;
    const RatiosPage page = ComputeRatiosPage(session);
    EXPECT_EQ(page.ratios[0].text, c.text);
    // The second ratio, 300 over 150, stays 2 in every case.
    EXPECT_EQ(page.ratios[1].text, "2");
    if (c.comment) {
      ASSERT_EQ(page.comments.size(), 1u);
      EXPECT_EQ(page.comments[0], c.comment);
      EXPECT_TRUE(page.ratios[0].flagged);
    } else {
      EXPECT_TRUE(page.comments.empty());
    }
  }
}

TEST(RatiosPage, WatchesPersonsPerHouseholdAgainstTheBaseYearAndNamesTripGen) {
  SessionState session;
  session.baseHouseholdTotals.population = 243;
  session.baseHouseholdTotals.total = 100;  // 2.43 persons per household
  session.reviewTotals.employment = 150;
  session.reviewTotals.population = 229;
  session.reviewTotals.households = 100;  // 2.29: each period within 5 percent of the one before, 5.8 percent from the base
  RatiosPage page = ComputeRatiosPage(session);
  ASSERT_EQ(page.comments.size(), 1u);
  // (2.29 - 2.43) / 2.43 is -5.76 per cent, shown as -5.8.
  EXPECT_EQ(page.comments[0], "Population per Household has moved -5.8 % since the base year (2.43 to 2.29).");

  session.reviewTotals.population = 240;
  // With 2.40 persons per household and TRIP_GEN set to 1, the single comment is the TRIP_GEN
  // note.
  session.dramCardParameters.Set("TRIP_GEN", "1");
  page = ComputeRatiosPage(session);
  ASSERT_EQ(page.comments.size(), 1u);
  EXPECT_EQ(page.comments[0], "The households follow the jobs (TRIP_GEN 1): the population projection sets only the persons per household.");
}

}  // namespace
}  // namespace forecast::results
