/*
 * Reads settings.txt into a MappingSettings and derives the names the map uses from it.
 * ReadSettingsFile takes the three integer counts from the first line: zones, employment
 * categories and household categories. It then stores each following "key: value" line, up to the
 * first blank one, in values. LoadSettingsVars must run ReadSettingsFile first, because it looks
 * up the category lines and the current data year in values. GetFieldName turns a category, year
 * and run into a zone field name. Any exception inside either reader is passed to Unexpected
 * together with the shutting-down note.
 */
#include "mapping/mapping_settings.h"

#include "mapping/mapping_errors.h"
#include "platform/app_path.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <charconv>

namespace forecast::mapping {

namespace {

constexpr const char* kShuttingDown = "\nMap It is shutting down.";

// Only whole numbers in the int range pass. For example, 2.5 becomes 2 after the cast to long
// long, which differs from 2.5, so it throws "Type mismatch".
int ToInteger(const std::string& text) {
  const std::optional<double> number = platform::ParseNumber(text);
  if (!number || *number != static_cast<double>(static_cast<long long>(*number)) || *number < -2147483648.0 ||
      *number > 2147483647.0) {
    throw Failure("Type mismatch: " + text);
  }
  return static_cast<int>(*number);
}

// Category codes: the names, then the total's code at index count.
void SetUpCodes(const std::string& key, int count, const std::string& totalCode, const std::string& missingMessage,
                const MappingSettings& settings, std::vector<std::string>* codes) {
  const auto found = settings.values.find(key);
  // A missing key and a key with an empty value both fail with the caller's message.
  if (found == settings.values.end() || found->second.empty()) throw MappingFailure(missingMessage);
  // A region of a single category writes one name; it is still a list of one.
  std::vector<std::string> names = ParseCategoriesLine(found->second, count);
  // The list is cut or padded to exactly count names, so the total's code lands at index count.
  // With count 3 and the line "A,B", the codes are {"A","B","","TOT_EMP"}. A count of 0 or less
  // keeps no names at all.
  names.resize(static_cast<size_t>(std::max(count, 0)));
  *codes = std::move(names);
  codes->push_back(totalCode);
}

}  // namespace

void ReadSettingsFile(const std::filesystem::path& appFolder, MappingSettings* settings) {
  try {
    settings->values.clear();
    const std::filesystem::path file = platform::ResolveAppPath(appFolder, "\\VORAN_SYS\\settings.txt");
    if (!std::filesystem::exists(file)) {
      throw MappingFailure("Error in Read Settings File: " + file.string() + " does not exist.");
    }
    const auto lines = platform::ReadTextLines(file);
    if (!lines) throw Failure("Cannot read " + file.string());
    if (lines->empty()) throw Failure("Input past end of file");
    int counts[3] = {0, 0, 0};
    int found = 0;
    // Runs of spaces give empty pieces, which are skipped. If fewer than three numbers are given,
    // the rest stay 0; a fourth number throws.
    for (const std::string& raw : platform::Split(platform::Trim((*lines)[0]), ' ')) {
      const std::string piece = platform::Trim(raw);
      if (piece.empty()) continue;
      if (found == 3) throw MappingFailure("Error in Read Settings File: Too many items in first line of settings.txt.");
      counts[found++] = ToInteger(piece);
    }
    settings->zones = counts[0];
    settings->employmentCategories = counts[1];
    settings->householdCategories = counts[2];
    for (size_t i = 1; i < lines->size(); ++i) {
      const std::string& line = (*lines)[i];
      // Reading stops at the first blank line, and anything after it is ignored.
      if (platform::Trim(line).empty()) break;
      const std::vector<std::string> parts = platform::Split(line, ':');
      // A value that itself contains a colon splits into more than two parts and is refused.
      if (parts.size() != 2) {
        throw MappingFailure("Error in Read Settings File: Error reading from settings.txt.  Read line: " + line + ".");
      }
      // Keys and values are trimmed. If a key appears twice, the later line wins.
      settings->values[platform::Trim(parts[0])] = platform::Trim(parts[1]);
    }
  } catch (const std::exception& failure) {
    throw Unexpected("Read Settings File: Error #", failure, kShuttingDown);
  }
}

std::vector<std::string> ParseCategoriesLine(const std::string& line, int count) {
  if (line.empty()) throw MappingFailure("Error in Parse Categories Line: No line was passed in.");
  std::vector<std::string> items = platform::Split(platform::Trim(line), ',');
  // The items are not trimmed one by one. A count of 0 or 1 still keeps one item; for example,
  // "1999, 2000" with count 1 gives {"1999"}.
  items.resize(static_cast<size_t>(count < 2 ? 1 : count));
  return items;
}

void LoadSettingsVars(const std::filesystem::path& appFolder, MappingSettings* settings) {
  ReadSettingsFile(appFolder, settings);
  try {
    SetUpCodes("The employment categories", settings->employmentCategories, "TOT_EMP",
               "Error in Load Settings Vars: The employment categories line was not found in settings.txt.", *settings,
               &settings->employmentCodes);
    SetUpCodes("The household categories", settings->householdCategories, "TOTAL_HHS",
               "Error in Load Settings Vars: The household categories line was not found in settings.txt.", *settings,
               &settings->householdCodes);
    // Land use always has the single code "Usable", whatever the file says.
    settings->landUseCodes = {"Usable"};
    const auto year = settings->values.find("The current data year");
    const std::vector<std::string> items =
        ParseCategoriesLine(year == settings->values.end() ? std::string() : year->second, 1);
    const int value = ToInteger(platform::Trim(items.front()));
    // Besides being a whole int, the year must fit a signed 16-bit range.
    if (value < -32768 || value > 32767) throw Failure("Overflow: " + items.front());
    settings->currentDataYear = value;
  } catch (const std::exception& failure) {
    throw Unexpected("Load Settings Vars: Error #", failure, kShuttingDown);
  }
}

std::string GetFieldName(CategoryKind kind, const std::string& category, int year, const std::string& forecastName,
                         int currentDataYear) {
  std::string name = category;
  // The four total captions map to their field codes. Any other category is used as it stands.
  if (name == "Total Households") name = "TOTAL_HHS";
  else if (name == "Total Employment") name = "TOT_EMP";
  else if (name == "Total Population") name = "TOTAL_POPN";
  else if (name == "Total Area") name = "TOTAL_AREA";
  const std::string yearText = std::to_string(year);
  // The current data year gives the category followed by the year, or the bare name for land use.
  // For example, TOTAL_HHS at 2000 gives "TOTAL_HHS2000".
  if (year == currentDataYear) return kind == CategoryKind::LandUse ? name : name + yearText;
  // Land use is kept in the household tables.
  const std::string table = kind == CategoryKind::Employment ? "EMP_" : "HH_";
  // For example, Households, "Total Households", 2010 and run "X" give "HH_2010_X_TOTAL_HHS".
  return table + yearText + "_" + forecastName + "_" + name;
}

}  // namespace forecast::mapping
