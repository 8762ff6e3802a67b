#pragma once

#include "inputs/density_tables.h"
#include "mapping/mapping_data.h"
#include "mapping/mapping_settings.h"
#include "mapping/zone_variables.h"
#include "platform/messages.h"

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace forecast::mapping {

// Marks a density or gradient that cannot be computed; stored as it is.
inline constexpr double kUndefinedDensity = 777777777.0;


// Per type, run code, zone (from 1) and year index: the value.
using DensityTable = std::vector<std::vector<double>>;  // [zone - 1][year index]
using Densities = std::map<std::string, std::map<std::string, DensityTable>>;

// The three indicators of every zone, run and year. The neighbours are those
// of the zone layer: every zone 1..Z needs an entry. Densities are per unit of
// usable land; weighted densities average the zone and its neighbours weighted
// by employment or households; the gradient is the mean relative difference of
// the neighbours' household density to the zone's own. Throws MappingFailure.
void ComputeWeightedDensitiesAndDensityGradient(const MappingSettings& settings, const std::vector<MappingRun>& runs,
                                                const ZoneVariables& variables,
                                                const std::map<int, std::vector<int>>& neighbours,
                                                Densities* densities);

// VORAN_SYS\<type>.mdb.
std::filesystem::path DensityDatabasePath(const std::filesystem::path& appFolder, const std::string& type);

// Writes the type's database afresh: a table <type>_<run> per run with Zone
// and a column <run>_<year> per year, one row per zone. Written beside and
// renamed into place, so a failure (MappingFailure) leaves the old file or none.
void SaveMappingOptionDB(const std::filesystem::path& appFolder, const std::string& type, const MappingSettings& settings,
                         const std::vector<MappingRun>& runs, const Densities& densities);

// Whether any of the three databases must be rebuilt: missing, older than a
// run's result database, lacking a run's table, of the wrong row count, or
// marked -1 in a year of its last row.
bool DBsOutOfDate(const std::filesystem::path& appFolder, const MappingSettings& settings,
                  const std::vector<MappingRun>& runs, platform::MessageSink& messages);

}  // namespace forecast::mapping
