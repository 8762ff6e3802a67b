#pragma once
// The limits the region files are held to before any model program is given them.

#include "inputs/region_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace forecast::inputs {

// The limits start-up holds the region files to before anything is written or
// any model program is given them. Each check throws a Failure naming the
// file, line or field.

inline constexpr int kMaxZones = 499;  // a print file holds a header and at most 499 zone lines
inline constexpr int kMaxForecastPeriods = 10;

// "The Number of Zones" must be a whole number from 1 to 499; hands it back.
int CheckedZoneCount(const RegionSettings& settings);
// "The number of forecast time periods" must be a whole number from 1 to 10.
void CheckForecastPeriodCount(const RegionSettings& settings);
// The numbers of employment (line 9) and household (line 13) categories must
// each be from 1 to 8: the model programs count on at least one.
void CheckCategoryCounts(const RegionSettings& settings);
// The fields every result table has besides its category fields, as the
// result database names them.
inline constexpr const char* kEmploymentResultFields[] = {"TOT_EMP"};
inline constexpr const char* kHouseholdResultFields[] = {"Total_HHs",  "Total_Popn", "TEPR",        "GPQRS",  "AHU",
                                                         "TOTAL_AREA", "Unusable",   "Basic",       "Commercial",
                                                         "Residential", "Usable",    "Streets",     "Vacant"};

// The names of the employment (line 10) and household (line 14) categories
// become fields of the result tables: each category counted needs a name, and
// no two fields of a table may share one, without regard to case.
void CheckCategoryNames(const RegionSettings& settings);

// Every number of a print file fits the 32-bit numbers it is read into, and
// the file has one line per zone of the settings.
void CheckPrnFile(std::string_view name, const std::vector<std::string>& lines, int zoneCount);

}  // namespace forecast::inputs
