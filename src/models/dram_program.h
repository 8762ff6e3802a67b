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

// A household category whose change in a period, against the change of all
// households, departs from that of the households its jobs call for, against
// all the jobs call for, by more than this share: a base year whose category
// mix is not the one the jobs call for makes the categories jump.
inline constexpr double kCategoryDepartureTolerance = 0.20;
// Each such warning begins with this and the category's number.
inline constexpr const char* kCategoryDepartureLead = "Household category ";
std::vector<std::string> CategoryDepartureWarnings(const DramCard& card, const HouseholdAllocation& result);
// The 1-based category a report line (its warning prefix removed) warns of, or 0.
int CategoryOfDepartureWarning(const std::string& warning);

std::vector<std::string> DramReport(const DramCard& card, const HouseholdTable& start, const HouseholdAllocation& result);

}  // namespace forecast::models
