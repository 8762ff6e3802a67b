#pragma once
// The members of a sweep as a planner writes them in a spreadsheet: one row per run.

#include "inputs/constraint_list.h"
#include "inputs/forecast_inputs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::sweeps {

// One member: a policy run of its own region folder.
struct SweepMember {
  int row = 0;                            // the file's row, the header being row 1
  std::string code;
  std::string description;
  // Factors on the baseline's projected growth: one for all periods, or one per period.
  std::vector<double> employmentGrowth = {1.0};
  std::vector<double> populationGrowth = {1.0};
  std::vector<int> impedanceYears;        // forecast-year impedance files to take in
  std::vector<ConstraintChoice> constraints;
};

// The columns of the members file, in the order the example writes them.
inline constexpr const char* kCodeColumn = "code";
inline constexpr const char* kDescriptionColumn = "description";
inline constexpr const char* kEmploymentGrowthColumn = "employment_growth";
inline constexpr const char* kPopulationGrowthColumn = "population_growth";
inline constexpr const char* kImpedanceYearsColumn = "impedance_years";
inline constexpr const char* kConstraintsColumn = "constraints";

// The largest members file read: far more rows than a region keeps runs.
inline constexpr std::uintmax_t kMaxMembersFileBytes = 1 << 20;

// Reads the members from CSV text: a header naming the columns (code and
// description required, the others optional, any order, any case), then one
// row per member. Lists inside a cell are separated by semicolons, blanks or
// (in a quoted cell) commas. A Failure naming the file, row and column at
// fault; nothing of the region is consulted yet.
std::vector<SweepMember> ParseSweepMembers(std::string_view text, const std::string& fileName);

// The same from a file (a regular file of at most kMaxMembersFileBytes).
std::vector<SweepMember> ReadSweepMembers(const std::filesystem::path& file);

// Checks every member against the region before anything is written: the
// code and description as the naming page checks them (and no code twice),
// as many growth factors as the baseline has periods (or one), impedance years
// that are rising forecast years whose DATA\IMPD<yy>.TXT exists, constraint
// years that are forecast years. A Failure naming the row and column.
void CheckSweepMembers(const std::vector<SweepMember>& members, const ForecastInputs& region,
                       const std::string& fileName);

// A member's growth factor for a period (1-based): its only one, or that period's.
double GrowthFactor(const std::vector<double>& factors, int period);

}  // namespace forecast::sweeps
