/*
 * Tests two widget-free parts of the constraint flow. ApplyYearChoices takes the year dialog's
 * checkbox rows and turns them into stored selections and an ordered list of entries. DialogWalk
 * is a small state machine that moves an index through a list of dialogs on Continue, Back and
 * Exit.
 */
#include "policy/constraint_flow.h"
#include "inputs/constraint_selection.h"

#include <gtest/gtest.h>

namespace forecast::policy {
namespace {

TEST(ApplyYearChoices, StoresTheBoxesAndListsGridsEmployeesFirst) {
  ForecastInputs session;
  session.regionSettings.currentDataYear = "2000";
  session.regionSettings.lagDataYear = "1995";
  SetConstraintSelected(session, 2, 1, ConstraintGroup::Employee, true);
  // Each pair is (employment, household) for one row, and row r is period r+1. Rows 1 and 2 come
  // out as 2010 and 2015, five years apart like the current and lag years set above.
  const std::vector<ConstraintEntry> entries =
      ApplyYearChoices(session, 2, {{false, false}, {true, true}, {false, true}});
  // Entries follow row order, and within a year the employee entry comes before the household one.
  EXPECT_EQ(entries, (std::vector<ConstraintEntry>{{2, 2010, ConstraintGroup::Employee},
                                                   {2, 2010, ConstraintGroup::Household},
                                                   {2, 2015, ConstraintGroup::Household}}));
  // Row 0 came back unchecked, so the selection made before the call is cleared. The boxes replace
  // what was stored rather than adding to it.
  EXPECT_FALSE(IsConstraintSelected(session, 2, 1, ConstraintGroup::Employee));  // unchecked again
  EXPECT_TRUE(IsConstraintSelected(session, 2, 3, ConstraintGroup::Household));
  EXPECT_FALSE(IsConstraintSelected(session, 2, 3, ConstraintGroup::Employee));
}

TEST(DialogWalk, ContinueBackAndExitMoveThroughTheList) {
  using Step = DialogWalk::Step;
  DialogWalk walk(3);
  EXPECT_EQ(walk.Start(), Step::Show);
  // Continue moves from index 0 to 1. Back at index 0 leaves the walk as BackedOut instead of
  // going below zero.
  EXPECT_EQ(walk.After(PageResult::Continue), Step::Show);
  EXPECT_EQ(walk.Current(), 1);
  EXPECT_EQ(walk.After(PageResult::Back), Step::Show);
  EXPECT_EQ(walk.Current(), 0);
  EXPECT_EQ(walk.After(PageResult::Back), Step::BackedOut);
  walk.Start();
  walk.After(PageResult::Continue);
  walk.After(PageResult::Continue);
  // A third Continue from index 2 runs past the last dialog and finishes. With zero dialogs, Start
  // finishes at once.
  EXPECT_EQ(walk.After(PageResult::Continue), Step::Finished);
  EXPECT_EQ(walk.After(PageResult::Exit), Step::Exited);
  EXPECT_EQ(DialogWalk(0).Start(), Step::Finished);
}

}  // namespace
}  // namespace forecast::policy
