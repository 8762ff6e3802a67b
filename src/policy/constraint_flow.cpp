/*
 * Turns a type's per-period year choice into stored selections and a list of grids to edit, and
 * walks a sequence of dialogs by the result each one returns. ApplyYearChoices writes every row
 * into the session before it lists the entries. DialogWalk keeps only the current index: Start
 * resets it and After moves it.
 */
#include "policy/constraint_flow.h"

#include "inputs/constraint_calendar.h"
#include "inputs/constraint_selection.h"

namespace forecast::policy {

std::vector<ConstraintEntry> ApplyYearChoices(ForecastInputs& session, int type, const std::vector<PeriodChoice>& rows) {
  const ConstraintCalendar calendar = CalendarOf(session.regionSettings);
  std::vector<ConstraintEntry> entries;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Row 0 is period 1. For example, a row with both boxes at i = 2 stores both boxes for period
    // 3 and adds two entries for that period's calendar year, Employee first.
    const int period = static_cast<int>(i) + 1;
    const int year = calendar.YearOfPeriod(period);
    SetConstraintSelected(session, type, period, ConstraintGroup::Employee, rows[i].employment);
    SetConstraintSelected(session, type, period, ConstraintGroup::Household, rows[i].household);
    if (rows[i].employment) entries.push_back({type, year, ConstraintGroup::Employee});
    if (rows[i].household) entries.push_back({type, year, ConstraintGroup::Household});
  }
  return entries;
}

DialogWalk::Step DialogWalk::Start() {
  current_ = 0;
  return count_ > 0 ? Step::Show : Step::Finished;
}

DialogWalk::Step DialogWalk::After(PageResult result) {
  switch (result) {
    case PageResult::Exit: return Step::Exited;
    case PageResult::Back:
      if (current_ == 0) return Step::BackedOut;
      --current_;
      return Step::Show;
    case PageResult::Continue:
      // With count 3 and current 2, Continue gives Finished and leaves current at 2.
      if (current_ + 1 >= count_) return Step::Finished;
      ++current_;
      return Step::Show;
  }
  // A result the switch does not name ends the walk as Exited.
  return Step::Exited;
}

}  // namespace forecast::policy
