#pragma once

#include <vector>

#include "demo/demo_region.h"
#include "models/employment_table.h"
#include "models/household_table.h"

namespace forecast::models {

struct DemoForecast {
  // The base year, then the end of every period.
  std::vector<EmploymentTable> employment;
  std::vector<HouseholdTable> households;
};

// The demo region's forecast through the models in memory, period by period,
// each with the impedances of its end year (the ring road as it opens).
// With baseYearInputs nothing changes: the regional totals and the
// impedances stay the base year's in every period.
DemoForecast RunDemoForecast(const inputs::DemoRegion& region, bool baseYearInputs);

// The largest relative change of a zone's jobs or households (of zones that
// have some) between two dates.
double LargestZoneMove(const EmploymentTable& jobsBefore, const HouseholdTable& householdsBefore, const EmploymentTable& jobsAfter,
                       const HouseholdTable& householdsAfter);

}  // namespace forecast::models
