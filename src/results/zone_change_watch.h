#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace forecast::results {

// What one forecast period did to each zone, as the zone watch needs it.
struct PeriodZoneFacts {
  std::vector<int> zones;
  std::vector<double> householdsBefore, householdsAfter;
  std::vector<double> jobsBefore, jobsAfter;
  std::vector<double> vacantBefore, vacantAfter;  // acres of vacant developable land
  // Per zone: the largest relative change of its impedances to and from the
  // other zones against the period before (0 when they stayed).
  std::vector<double> impedanceChange;
  std::set<int> householdConstraintZones, jobConstraintZones;  // zones the period's cards constrain
};

// A zone is named when its change departs from the region's own change by
// more than this many percentage points.
inline constexpr double kLargeZoneChangePercent = 20;

// The caption of the zone list on the review page, in the text report and in
// the printed report: short enough to head its box beside the chart, since
// the list's first line says the rule.
inline constexpr const char* kZoneChangesCaption = "Zones Unlike the Region";

// A zone list of more lines than this is too long to read on the page: its
// lead line says so, and the printed report holds it whole.
inline constexpr size_t kLongZoneList = 100;

// The zones whose households or jobs changed by more than 20 percentage points
// more or less than the region's own households or jobs did in the period. The
// first line counts them against the region's change; then one line per zone
// and measure: the change and its likely causes (a constraint on the zone, a
// change of its travel times, vacant land that ran out), so that a planner sees
// the zones to look at rather than those that merely moved with the region.
// With `unheldRegion` (the file check found that the models do not hold the
// region's base year) and kManyZoneChanges zones or more, the first line also
// says that the models moved them towards their own pattern, and names
// forecast calibrate.
std::vector<std::string> LargeZoneChanges(const PeriodZoneFacts& facts, bool unheldRegion = false);
inline constexpr size_t kManyZoneChanges = 100;

// Reads the facts of the period that ends in `year` from the files the
// forecast run filed for it; previousYear is the end of the period before
// (0 for the first, whose impedances are then not compared). Nothing when a
// file is missing or unreadable.
std::optional<PeriodZoneFacts> ReadPeriodZoneFacts(const std::filesystem::path& appFolder, const std::string& runCode, int year,
                                                   int previousYear);

}  // namespace forecast::results
