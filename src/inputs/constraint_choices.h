#pragma once
// The location constraints chosen for this session and how their pages were left.

#include "inputs/run_table.h"

#include <array>
#include <cstdint>

namespace forecast {

// The location constraints chosen for this session only, and how their pages were left.
struct ConstraintChoices {
  // [type 1..4][period 1..10][group 1 Employee, 2 Household].
  std::array<std::array<std::array<bool, 3>, kMaxPeriods + 1>, 5> constraintSelected{};
  // How the last constraint dialog was left: 1 Exit, 2 Back, 4 Continue.
  std::int16_t constraintPageResult = 0;
  // The answer given on each constraint question page (index 0 P7_5, 1..4 the
  // types), so that Back shows the page as it was left: 0 none, 1 Yes, 2 No.
  std::array<std::int8_t, 5> constraintAnswers{};
};

}  // namespace forecast
