#pragma once

#include "platform/messages.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace forecast::mapping {

// The three kinds of zone category the map shows.
enum class CategoryKind { Employment, Households, LandUse };

// What the mapping modules read from settings.txt, independent of the wizard's
// own reading of it.
struct MappingSettings {
  std::map<std::string, std::string> values;  // keys compared case-sensitively
  int zones = 0;
  int employmentCategories = 0;
  int householdCategories = 0;
  // The category names, then "TOT_EMP" / "TOTAL_HHS" as the last code.
  std::vector<std::string> employmentCodes;
  std::vector<std::string> householdCodes;
  std::vector<std::string> landUseCodes{"Usable"};
  int currentDataYear = 0;
};

// Reads the key/value lines and the three counts of the first line; throws
// MappingFailure worded for the planner.
void ReadSettingsFile(const std::filesystem::path& appFolder, MappingSettings* settings);

// ReadSettingsFile, then the category codes and the current data year; throws
// MappingFailure worded for the planner.
void LoadSettingsVars(const std::filesystem::path& appFolder, MappingSettings* settings);

// The first count items of a comma-separated line, taken as they stand, cut or
// filled with empty texts; a count below 2 gives a one-item list. An empty
// line throws MappingFailure.
std::vector<std::string> ParseCategoriesLine(const std::string& line, int count);

// The name of a zone variable: base-year values by category and year
// (TOT_EMP2000, Usable), forecast values by kind, year, run and category
// (EMP_2005_BL_TOT_EMP).
std::string GetFieldName(CategoryKind kind, const std::string& category, int year, const std::string& forecastName,
                         int currentDataYear);

}  // namespace forecast::mapping
