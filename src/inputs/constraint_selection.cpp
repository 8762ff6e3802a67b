// Which constraint types are in force for a run.
#include "inputs/constraint_selection.h"

#include "inputs/constraint_calendar.h"

namespace forecast::policy {

namespace {

// Codes of the sets of types 1 to 3, indexed by the mask type 1 = 1, type 2 = 2, type 3 = 4.
constexpr int kCodeOfFirstThree[8] = {0, 1, 2, 4, 3, 5, 6, 7};

// Keeps every lookup inside the selection array, which spans types 0..4 and periods 0..10.
bool ValidSlot(int type, int period) {
  return type >= 1 && type <= kConstraintTypeCount && period >= 1 && period <= kMaxPeriods;
}

}  // namespace

// Types 1 and 3 give mask 5, whose code is 5. Adding type 4 makes the code 13.
int ConstraintCodeOf(const ConstraintTypeSet& types) {
  const int mask = (types[1] ? 1 : 0) | (types[2] ? 2 : 0) | (types[3] ? 4 : 0);
  return kCodeOfFirstThree[mask] + (types[4] ? 8 : 0);
}

// Type 4 is in force for codes 8 and above. For types 1 to 3, code % 8 is looked up to find its
// mask. Code 12 gives 4, which maps to mask 3, so types 1, 2 and 4 are in force.
bool CodeIncludesType(int code, int type) {
  if (code < 0 || code > 15 || type < 1 || type > kConstraintTypeCount) return false;
  if (type == 4) return code >= 8;
  for (int mask = 0; mask < 8; ++mask) {
    if (kCodeOfFirstThree[mask] == code % 8) return (mask & (1 << (type - 1))) != 0;
  }
  return false;
}

bool IsConstraintSelected(const ForecastInputs& session, int type, int period, ConstraintGroup group) {
  if (!ValidSlot(type, period)) return false;
  return session.constraintSelected[static_cast<size_t>(type)][static_cast<size_t>(period)]
                                   [static_cast<size_t>(GroupIndex(group))];
}

void SetConstraintSelected(ForecastInputs& session, int type, int period, ConstraintGroup group, bool selected) {
  if (!ValidSlot(type, period)) return;
  session.constraintSelected[static_cast<size_t>(type)][static_cast<size_t>(period)]
                            [static_cast<size_t>(GroupIndex(group))] = selected;
}

// The period comes from the region's calendar, not the current run's. With data year 2000 and step
// 5, the year 2010 reads period 2, and a year between periods rounds to the nearest one.
int ConstraintTypeCode(const ForecastInputs& session, int year, ConstraintGroup group) {
  const std::optional<int> period = CalendarOf(session.regionSettings).PeriodOfYear(year);
  if (!period) return 0;
  ConstraintTypeSet types{};
  for (int type = 1; type <= kConstraintTypeCount; ++type) {
    types[static_cast<size_t>(type)] = IsConstraintSelected(session, type, *period, group);
  }
  return ConstraintCodeOf(types);
}

int ConstraintTypeCode(const ForecastInputs& session, int year, std::string_view groupText) {
  return ConstraintTypeCode(session, year, GroupFromText(groupText));
}

bool TypeHasSelection(const ForecastInputs& session, int type) {
  for (int period = 1; period <= kMaxPeriods; ++period) {
    for (ConstraintGroup group : kConstraintGroups) {
      if (IsConstraintSelected(session, type, period, group)) return true;
    }
  }
  return false;
}

void ClearConstraintType(ForecastInputs& session, int type) {
  for (int period = 1; period <= kMaxPeriods; ++period) {
    for (ConstraintGroup group : kConstraintGroups) SetConstraintSelected(session, type, period, group, false);
  }
}

// Uses the current run's calendar, so flags on periods beyond the run's own count yield no year.
std::vector<int> YearsWithConstraints(const ForecastInputs& session) {
  const ConstraintCalendar calendar = CalendarOfCurrentRun(session);
  std::vector<int> years;
  for (int period = 1; period <= calendar.periodCount; ++period) {
    bool any = false;
    for (int type = 1; type <= kConstraintTypeCount; ++type) {
      for (ConstraintGroup group : kConstraintGroups) any = any || IsConstraintSelected(session, type, period, group);
    }
    if (any) years.push_back(calendar.YearOfPeriod(period));
  }
  return years;
}

}  // namespace forecast::policy
