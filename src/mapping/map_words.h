#pragma once

#include "mapping/mapping_settings.h"

#include <string>

namespace forecast::mapping {

// How the map names a variable to a planner: "Total employment", "Retail
// employment", "Usable land (acres)", "Employment-weighted density (jobs per
// acre)"; the code itself for one it does not know.
std::string VariableCaption(const MappingSettings& settings, const std::string& variable);

// The caption without the unit in brackets: "Usable land", "Employment-weighted density".
std::string VariableName(const MappingSettings& settings, const std::string& variable);

// The unit of a variable's values: "jobs", "households", "acres", "jobs per
// acre", "households per acre", or "" for the density gradient, a ratio.
std::string VariableUnit(const MappingSettings& settings, const std::string& variable);

// A value with its unit, as a tooltip or the zone table shows it: "1,234 jobs"
// (jobs and households whole), "+12.5%" (a change in percent), "no data" for
// the undefined value.
std::string ValueWithUnit(double value, const std::string& unit, bool signedChange = false);

// How many zones a legend class holds: "(no zones)", "(1 zone)", "(12 zones)".
std::string ZoneCountText(int zones);

}  // namespace forecast::mapping
