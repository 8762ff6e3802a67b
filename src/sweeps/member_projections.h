#pragma once
// The projections of a member's run: the baseline's, its growth scaled by the member's factors.

#include "policy/new_run/projections_csv.h"
#include "sweeps/sweep_members.h"

#include <array>

namespace forecast::sweeps {

// The region's totals in the base year, where the growth of the first period starts.
struct BaseYearTotals {
  double population = 0;
  std::array<double, 8> employment{};  // per category
};

BaseYearTotals BaseYearTotalsOf(const ForecastInputs& region);

// The baseline's projections as a projections file holds them: the header F1
// to F11, the two heading rows, then one row per period.
policy::ProjectionRows BaselineProjectionRows(platform::Database& inputDatabase);

// Each period's growth over the period before it (over the base year for the
// first) is multiplied by the member's factor of that period: population in
// F2, each employment category in F3 to F10; F11 is their total. Counts are
// whole and never below zero. Factors of 1 give the baseline's projections back.
policy::ProjectionRows MemberProjectionRows(const policy::ProjectionRows& baseline, const BaseYearTotals& base,
                                            const SweepMember& member);

}  // namespace forecast::sweeps
