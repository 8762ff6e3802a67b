// The limits the region files are held to before any model program is given them.
#include "inputs/region_limits.h"

#include "inputs/run_table.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>

namespace forecast::inputs {

namespace {

// True only when the text parses as a number with no fractional part and lies within low to high,
// bounds included: with low 1 and high 499, "12" and "12.0" give 12, while "12.5", "0" and "500"
// are refused; out is written only on success.
bool WholeNumberIn(const std::string& text, int low, int high, int* out) {
  const auto number = platform::ParseNumber(text);
  if (!number || *number != std::floor(*number) || *number < low || *number > high) return false;
  *out = static_cast<int>(*number);
  return true;
}

}  // namespace

// The zone count is held as text in the settings, so this both checks it and converts it; callers
// use the returned count, for example as the zoneCount that CheckPrnFile compares each print file
// against.
int CheckedZoneCount(const RegionSettings& settings) {
  int zones = 0;
  if (WholeNumberIn(settings.zoneCount, 1, kMaxZones, &zones)) return zones;
  throw Failure("The Number of Zones in VORAN_SYS/settings.txt (line 3) is \"" + settings.zoneCount +
                "\"; it must be a whole number from 1 to 499.");
}

// Only the range matters here; the parsed count itself is dropped.
void CheckForecastPeriodCount(const RegionSettings& settings) {
  int periods = 0;
  if (WholeNumberIn(settings.forecastPeriodCount, 1, kMaxForecastPeriods, &periods)) return;
  throw Failure("The number of forecast time periods in VORAN_SYS/settings.txt (line 17) is \"" +
                settings.forecastPeriodCount + "\"; it must be a whole number from 1 to 10.");
}

void CheckCategoryCounts(const RegionSettings& settings) {
  for (const auto& [count, kind, line] : {std::tuple{static_cast<int>(settings.empCategoryCount), "employment", 9},
                                          std::tuple{static_cast<int>(settings.hhCategoryCount), "household", 13}}) {
    if (count < 1 || count > kMaxCategories) {
      throw Failure(std::string("The number of ") + kind + " categories in VORAN_SYS/settings.txt (line " +
                    std::to_string(line) + ") is " + std::to_string(count) + "; it must be a whole number from 1 to " +
                    std::to_string(kMaxCategories) + ".");
    }
  }
}

namespace {

// Starts from the names the result table already has: "Zone", the slot names of unused categories
// and the fixed fields. Each category name is then compared against all of them without regard to
// case, and added once checked, so a repeat among the categories is also caught. With count 6 and
// prefix "EMP", the taken names begin Zone, EMP7, EMP8, TOT_EMP.
void CheckKindNames(const std::array<std::string, 9>& names, int count, const char* kind, int line, const char* slotPrefix,
                    const std::vector<std::string>& fixed) {
  const std::string where = std::string(" in VORAN_SYS/settings.txt (line ") + std::to_string(line) + ")";
  std::vector<std::string> fields = {"Zone"};
  // std::max keeps a negative count from starting the slot names below 1.
  for (int k = std::max(count, 0) + 1; k <= 8; ++k) fields.push_back(slotPrefix + std::to_string(k));
  fields.insert(fields.end(), fixed.begin(), fixed.end());
  // std::min keeps the index within the nine-slot array even when CheckCategoryCounts has not run
  // first.
  for (int k = 1; k <= std::min(count, 8); ++k) {
    const std::string name = platform::Trim(names[static_cast<size_t>(k)]);
    if (name.empty()) {
      throw Failure(std::string("The ") + kind + " category " + std::to_string(k) + where +
                    " has no name; every category needs one, since it names a field of the result tables.");
    }
    for (const std::string& other : fields) {
      if (platform::EqualsNoCase(name, other)) {
        throw Failure(std::string("The ") + kind + " category name \"" + name + "\"" + where +
                      " is given twice or is the name of another field of the result tables; please give each "
                      "category its own name.");
      }
    }
    fields.push_back(name);
  }
}

}  // namespace

void CheckCategoryNames(const RegionSettings& settings) {
  CheckKindNames(settings.empCategoryNames, settings.empCategoryCount, "employment", 10, "EMP",
                 {std::begin(kEmploymentResultFields), std::end(kEmploymentResultFields)});
  CheckKindNames(settings.hhCategoryNames, settings.hhCategoryCount, "household", 14, "HH",
                 {std::begin(kHouseholdResultFields), std::end(kHouseholdResultFields)});
}

void CheckPrnFile(std::string_view name, const std::vector<std::string>& lines, int zoneCount) {
  const std::string file = "VORAN_SYS/" + std::string(name);
  int zoneLines = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (platform::Trim(line).empty()) continue;
    ++zoneLines;
    for (size_t start = 0, field = 1; start < line.size(); start += 10, ++field) {
      const double value = platform::LeadingNumber(std::string_view(line).substr(start, 10));
      // Infinite, not-a-number and out-of-float-range values are refused here, the same bound that
      // PrnField clamps to.
      if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw Failure("The base-year file " + file + ", line " + std::to_string(i + 1) + ", field " +
                      std::to_string(field) + ", holds \"" + platform::Trim(std::string_view(line).substr(start, 10)) +
                      "\", a number too large for the file's values.");
      }
    }
  }
  // The zone count is compared only after every line has been scanned, so a bad number is reported
  // before a wrong count.
  if (zoneLines != zoneCount) {
    throw Failure("The base-year file " + file + " has " + std::to_string(zoneLines) +
                  " zone lines, but The Number of Zones in VORAN_SYS/settings.txt is " + std::to_string(zoneCount) + ".");
  }
}

}  // namespace forecast::inputs
