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

inline constexpr double kLargeZoneChangePercent = 20;

// One line per zone whose households or jobs changed by more than 20 percent
// in the period: the change and its likely causes (a constraint on the zone,
// a change of its travel times, vacant land that ran out), so that a planner
// sees the zones to look at.
// When hundreds of zones (kManyZoneChanges or more) change so, one line leads
// the list saying so and why: with `unheldRegion` (the file check found that
// the models do not hold the region's base year) that the models moved them
// towards their own pattern, and forecast calibrate.
std::vector<std::string> LargeZoneChanges(const PeriodZoneFacts& facts, bool unheldRegion = false);
inline constexpr size_t kManyZoneChanges = 100;

// Reads the facts of the period that ends in `year` from the files the
// forecast run filed for it; previousYear is the end of the period before
// (0 for the first, whose impedances are then not compared). Nothing when a
// file is missing or unreadable.
std::optional<PeriodZoneFacts> ReadPeriodZoneFacts(const std::filesystem::path& appFolder, const std::string& runCode, int year,
                                                   int previousYear);

}  // namespace forecast::results
