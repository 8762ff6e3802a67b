#pragma once

#include "mapping/mapping_settings.h"
#include "mapping/zone_variables.h"
#include "platform/messages.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace forecast::mapping {

// A forecast run with complete results, as the maps show it.
struct MappingRun {
  std::string code;         // run_type, e.g. BL
  std::string description;  // run_type_desc
  // Index 0 the region's current data year, then the run's forecast years.
  std::vector<int> years;
};

// The run's result database in VORAN_SYS.
std::filesystem::path ResultDatabasePath(const std::filesystem::path& appFolder, const std::string& runCode);

// Whether a run's result database still holds the results of its inputs as
// they are now and, when not, why and the command that mends it.
struct RunResultsCheck {
  bool current = true;
  std::string why;
};
// The review's test, given by the caller (the mapping modules do not read the
// wizard's session). An empty test takes every run as current.
using ResultsCurrentTest = std::function<RunResultsCheck(const std::string& runCode)>;

// A run with a result database that the map leaves out because its results
// are not current, and why.
struct LeftOutRun {
  std::string code;
  std::string why;
};

// The runs of the runtype table, in its order, that have forecast periods and
// a result database holding an EMP and an HH table of Z rows for every
// forecast year, and whose results are current. A run without a result
// database is passed over; one whose results are not current is added to
// `leftOut` when given. A table that cannot be read throws MappingFailure.
void LoadPoliciesFromDB(const std::filesystem::path& appFolder, const MappingSettings& settings,
                        std::vector<MappingRun>* runs, const ResultsCurrentTest& resultsCurrent = {},
                        std::vector<LeftOutRun>* leftOut = nullptr);

// A fresh container with the base-year values of the GIS tables and every
// run's forecast values, named by GetFieldName. A run's database that is not
// there is shown and passed over; any other failure throws MappingFailure.
void ReadDBs(const std::filesystem::path& appFolder, const MappingSettings& settings,
             const std::vector<MappingRun>& runs, ZoneVariables* variables, platform::MessageSink& messages);

// One base-year table: employment (GIS_EMP.csv), households (GIS_HH.csv)
// or land use (GIS_LU.csv, whose Usable is the sum of the zone's first five
// values: residential, commercial, basic, streets and vacant land). Throws
// MappingFailure worded for the planner.
void ReadGISFile(const std::filesystem::path& appFolder, const MappingSettings& settings, CategoryKind kind,
                 ZoneVariables* variables);

}  // namespace forecast::mapping
