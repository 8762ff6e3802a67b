#pragma once

#include "platform/messages.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace forecast::mapping {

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

// Reads the key/value lines and the three counts of the first line.
bool ReadSettingsFile(const std::filesystem::path& appFolder, MappingSettings* settings, platform::MessageSink& messages);

// ReadSettingsFile, then the category codes and the current data year.
bool LoadSettingsVars(const std::filesystem::path& appFolder, MappingSettings* settings, platform::MessageSink& messages);

// The first count items of a comma-separated line, taken as they stand, cut or
// filled with empty texts; a count below 2 gives a one-item list. Nothing,
// after a message, for an empty line.
std::optional<std::vector<std::string>> ParseCategoriesLine(const std::string& line, int count,
                                                            platform::MessageSink& messages);

// The name of a zone variable: base-year values by category and year
// (TOT_EMP2000, Usable), forecast values by kind, year, run and category
// (EMP_2005_BL_TOT_EMP). Empty for an unknown type in the base year, a
// MappingFailure for one in a forecast year.
std::string GetFieldName(const std::string& type, const std::string& category, int year, const std::string& forecastName,
                         int currentDataYear);

}  // namespace forecast::mapping
