/*
 * Tests how constraint choices in a ForecastInputs session become type codes and years. SessionOf
 * sets only the region's data year, lag year and period count, all as text. SetConstraintSelected
 * marks a type for one period and group, and ConstraintTypeCode reads the combined code for a
 * calendar year and group. Years map to periods through a calendar whose step is the data year
 * less the lag year.
 */
#include "inputs/constraint_calendar.h"
#include "inputs/constraint_selection.h"

#include <gtest/gtest.h>

namespace forecast::policy {
namespace {

ForecastInputs SessionOf(const char* dataYear, const char* lagYear, const char* periods) {
  ForecastInputs session;
  session.regionSettings.currentDataYear = dataYear;
  session.regionSettings.lagDataYear = lagYear;
  session.regionSettings.forecastPeriodCount = periods;
  return session;
}

TEST(ConstraintTypeCode, NumbersEverySetOfTypesAsTheCardsExpect) {
  struct Case {
    std::initializer_list<int> types;
    int code;
  };
  // Types 1 to 3 alone give 1 to 3, their pairs 4 to 6 and all three 7; adding type 4 adds 8, so
  // {1, 4} gives 9.
  const Case cases[] = {{{}, 0},        {{1}, 1},       {{2}, 2},       {{3}, 3},          {{1, 2}, 4},
                        {{1, 3}, 5},    {{2, 3}, 6},    {{1, 2, 3}, 7}, {{4}, 8},          {{1, 4}, 9},
                        {{2, 4}, 10},   {{3, 4}, 11},   {{1, 2, 4}, 12}, {{1, 3, 4}, 13},  {{2, 3, 4}, 14},
                        {{1, 2, 3, 4}, 15}};
  for (const Case& c : cases) {
    ForecastInputs session = SessionOf("2000", "1995", "4");
    ConstraintTypeSet set{};
    for (int type : c.types) {
      set[static_cast<size_t>(type)] = true;
      // Types are chosen for period 2 only; with data year 2000 and step 5 that is 2010, so 2005,
      // period 1, gives 0.
      SetConstraintSelected(session, type, 2, ConstraintGroup::Employee, true);
    }
    EXPECT_EQ(ConstraintCodeOf(set), c.code);
    EXPECT_EQ(ConstraintTypeCode(session, 2010, "Employee"), c.code);
    EXPECT_EQ(ConstraintTypeCode(session, 2010, "Household"), 0);
    EXPECT_EQ(ConstraintTypeCode(session, 2005, ConstraintGroup::Employee), 0);
    for (int type = 1; type <= 4; ++type) EXPECT_EQ(CodeIncludesType(c.code, type), set[static_cast<size_t>(type)]);
  }
}

TEST(ConstraintTypeCode, YearsOutsideThePeriodsOrWithoutAStepHaveNoConstraints) {
  ForecastInputs session = SessionOf("2000", "1995", "4");
  for (int period = 1; period <= 10; ++period) SetConstraintSelected(session, 1, period, ConstraintGroup::Employee, true);
  EXPECT_EQ(ConstraintTypeCode(session, 2000, "Employee"), 0);
  // With step 5, 2050 is period 10 and still gives a code, though the session holds 4 periods;
  // 2000 is period 0 and gives none.
  EXPECT_EQ(ConstraintTypeCode(session, 2055, "Employee"), 0);  // period 11
  EXPECT_EQ(ConstraintTypeCode(session, 2050, "EMPLOYEE"), 1);
  // Data year and lag year are equal, so there is no step, and no year finds a period even with
  // the same choices.
  ForecastInputs noStep = SessionOf("2000", "2000", "4");
  noStep.constraintSelected = session.constraintSelected;
  EXPECT_EQ(ConstraintTypeCode(noStep, 2010, "Employee"), 0);
}

TEST(ConstraintCalendar, PeriodsRoundHalfToEven) {
  const ConstraintCalendar calendar{2000, 4, 6};
  // (2010 - 2000) / 4 = 2.5 rounds to the even 2, while 3.5 rounds up to 4.
  EXPECT_EQ(calendar.PeriodOfYear(2010), 2);  // 2.5
  EXPECT_EQ(calendar.PeriodOfYear(2014), 4);  // 3.5
  EXPECT_EQ(calendar.PeriodOfYear(2005), 1);  // 1.25
  EXPECT_EQ(calendar.YearOfPeriod(3), 2012);
  // The data year "2000.7" is taken as 2000, the step is 2000 - 1995 = 5, and 12 periods are cut
  // to 10.
  const ConstraintCalendar fromSettings = CalendarOf(SessionOf("2000.7", "1995", "12").regionSettings);
  EXPECT_EQ(fromSettings.dataYear, 2000);
  EXPECT_EQ(fromSettings.step, 5);
  EXPECT_EQ(fromSettings.periodCount, 10);  // no more periods than a session holds
}

TEST(ClearConstraintType, ClearsOneTypeForEveryPeriodAndGroup) {
  ForecastInputs session = SessionOf("2000", "1995", "4");
  for (int type = 1; type <= 4; ++type) {
    for (int period = 1; period <= 4; ++period) {
      for (ConstraintGroup group : kConstraintGroups) SetConstraintSelected(session, type, period, group, true);
    }
  }
  // After type 3 is cleared, types 1, 2 and 4 remain in every period and group, giving code 12.
  ClearConstraintType(session, 3);
  EXPECT_EQ(ConstraintTypeCode(session, 2010, "Employee"), 12);
  EXPECT_EQ(ConstraintTypeCode(session, 2020, "Household"), 12);
}

TEST(YearsWithConstraints, ListsEachChosenPeriodOnceInOrder) {
  ForecastInputs session = SessionOf("2000", "1995", "4");
  EXPECT_TRUE(YearsWithConstraints(session).empty());
  SetConstraintSelected(session, 4, 3, ConstraintGroup::Household, true);
  SetConstraintSelected(session, 1, 1, ConstraintGroup::Employee, true);
  SetConstraintSelected(session, 2, 1, ConstraintGroup::Household, true);
  // Period 1, that is 2005, is chosen in two groups but listed once; period 3 is 2015, and the
  // years come in order rather than in the order they were chosen.
  EXPECT_EQ(YearsWithConstraints(session), (std::vector<int>{2005, 2015}));
}

}  // namespace
}  // namespace forecast::policy
