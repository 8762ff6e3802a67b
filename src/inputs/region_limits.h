#pragma once

#include "inputs/region_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace forecast::inputs {

// The limits start-up holds the region files to before anything is written or
// any model program is given them. Each check names the file, line or field.

inline constexpr int kMaxZones = 499;  // a print file holds a header and at most 499 zone lines
inline constexpr int kMaxForecastPeriods = 10;

// "The Number of Zones" must be a whole number from 1 to 499.
bool CheckZoneCount(const RegionSettings& settings, int* zones, std::string* error);
// "The number of forecast time periods" must be a whole number from 1 to 10.
bool CheckForecastPeriodCount(const RegionSettings& settings, std::string* error);
// The fields every result table has besides its category fields, as the
// result database names them.
inline constexpr const char* kEmploymentResultFields[] = {"TOT_EMP"};
inline constexpr const char* kHouseholdResultFields[] = {"Total_HHs",  "Total_Popn", "TEPR",        "GPQRS",  "AHU",
                                                         "TOTAL_AREA", "Unusable",   "Basic",       "Commercial",
                                                         "Residential", "Usable",    "Streets",     "Vacant"};

// The names of the employment (line 10) and household (line 14) categories
// become fields of the result tables: each category counted needs a name, and
// no two fields of a table may share one, without regard to case.
bool CheckCategoryNames(const RegionSettings& settings, std::string* error);

// Every number of a print file fits the 32-bit numbers it is read into, and
// the file has one line per zone of the settings.
bool CheckPrnFile(std::string_view name, const std::vector<std::string>& lines, int zoneCount, std::string* error);

}  // namespace forecast::inputs
