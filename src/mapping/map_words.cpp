/*
 * Turns variable codes and values into the words a map shows. VariableCaption names the fixed
 * variables and prefixes category codes. VariableName trims the caption's unit, VariableUnit picks
 * the unit from the same lists, and ValueWithUnit formats a value with that unit.
 */
#include "mapping/map_words.h"

#include "platform/text.h"

#include "mapping/classification.h"

#include <algorithm>

namespace forecast::mapping {

namespace {

// A category of the region: any code but the last, which is the total's.
bool IsCategory(const std::vector<std::string>& codes, const std::string& variable) {
  // The guard is needed because end() - 1 on an empty list is undefined. Example: with {RET, OFF,
  // TOT_EMP}, RET is a category and TOT_EMP is not.
  return !codes.empty() && std::find(codes.begin(), codes.end() - 1, variable) != codes.end() - 1;
}

}  // namespace

// The fixed names are checked first, so the totals get their own captions even though they are in
// the code lists.
std::string VariableCaption(const MappingSettings& settings, const std::string& variable) {
  if (variable == "TOT_EMP") return "Total employment";
  if (variable == "TOTAL_HHS") return "Total households";
  if (variable == "Usable") return "Usable land (acres)";
  if (variable == "EmploymentWeightedDensity") return "Employment-weighted density (jobs per acre)";
  if (variable == "HouseholdsWeightedDensity") return "Household-weighted density (households per acre)";
  if (variable == "HouseholdsDensityGradient") return "Household density gradient (relative to the neighbours)";
  if (IsCategory(settings.employmentCodes, variable)) return "Employment: " + variable;
  if (IsCategory(settings.householdCodes, variable)) return "Households: " + variable;
  return variable;
}

std::string VariableName(const MappingSettings& settings, const std::string& variable) {
  const std::string caption = VariableCaption(settings, variable);
  // Cuts at the first " (": "Usable land (acres)" becomes "Usable land"; a caption without one is
  // returned whole.
  const size_t bracket = caption.find(" (");
  return bracket == std::string::npos ? caption : caption.substr(0, bracket);
}

std::string VariableUnit(const MappingSettings& settings, const std::string& variable) {
  if (variable == "Usable") return "acres";
  if (variable == "EmploymentWeightedDensity") return "jobs per acre";
  if (variable == "HouseholdsWeightedDensity") return "households per acre";
  if (variable == "HouseholdsDensityGradient") return "";
  // Unlike IsCategory, this searches the whole list, so the total code TOT_EMP also gets "jobs".
  if (std::find(settings.employmentCodes.begin(), settings.employmentCodes.end(), variable) !=
      settings.employmentCodes.end()) {
    return "jobs";
  }
  if (std::find(settings.householdCodes.begin(), settings.householdCodes.end(), variable) !=
      settings.householdCodes.end()) {
    return "households";
  }
  return "";
}

std::string ValueWithUnit(double value, const std::string& unit, bool signedChange) {
  if (IsNoData(value)) return "no data";
  // Jobs and households are counted whole, though the models share them out in fractions.
  const bool counted = unit == "jobs" || unit == "households";
  std::string text = counted ? GroupedNumber(value, 0) : BoundText(value);
  // Rounding a small negative value such as -0.3 jobs gives "-0", which is shown as "0".
  if (text == "-0") text = "0";
  // A plus sign is added only when the value is still non-zero after rounding: 0.2 jobs shows as
  // "0", not "+0".
  if (signedChange && value > 0 && text != "0") text = "+" + text;
  if (unit.empty()) return text;
  // "%" joins the number directly ("+12.5%"); every other unit follows a space ("1,234 jobs").
  return text + (unit == "%" ? "" : " ") + unit;
}

std::string ZoneCountText(int zones) {
  if (zones == 0) return "(no zones)";
  return "(" + platform::CountOf(zones, "zone") + ")";
}

}  // namespace forecast::mapping
