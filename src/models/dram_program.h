#pragma once
// DRAMT, the household allocation program.

#include <filesystem>
#include <string>
#include <vector>

#include "models/household_allocation.h"

namespace forecast::models {

// DRAMT.EXE: reads DRAM.CRD, EMPFCST.BIN, DRMDAT.BIN, IMPD.BIN and DKFAC.BIN
// in the folder and writes DRMFCST.BIN and then DRAM.OUT.
void RunDramProgram(const std::filesystem::path& folder);

// How far the region's persons per household may move in a period before the
// planner is warned: 5 percent.
inline constexpr double kPersonsPerHouseholdTolerance = 0.05;
// A warning when the persons per household move by more than that.
std::vector<std::string> PersonsPerHouseholdWarnings(const HouseholdAllocation& result);

std::vector<std::string> DramReport(const DramCard& card, const HouseholdTable& start, const HouseholdAllocation& result);

}  // namespace forecast::models
