#pragma once

#include "mapping/densities.h"
#include "gis/gis_module.h"
#include "mapping/mapping_data.h"
#include "mapping/mapping_settings.h"
#include "mapping/zone_variables.h"
#include "platform/messages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace forecast::mapping {

// Everything a map can show: the settings, the runs, the container and the
// three indicators read back from their databases.
struct MapData {
  MappingSettings settings;
  std::vector<MappingRun> runs;
  std::vector<LeftOutRun> leftOut;  // runs with results that are not current
  ZoneVariables variables;
  Densities densities;
  const MappingRun* FindRun(const std::string& code) const;
  const LeftOutRun* FindLeftOut(const std::string& code) const;
};

// Loads the map data of a prepared region (the databases must be current).
bool LoadMapData(const std::filesystem::path& appFolder, MapData* data, platform::MessageSink& messages,
                 const ResultsCurrentTest& resultsCurrent = {});

// The variables a map offers: the employment codes, the household codes,
// Usable and the three indicator types.
std::vector<std::string> MapVariables(const MappingSettings& settings);

// The value of every zone 1..Z (index zone - 1) of a variable in a run's year;
// the undefined value where there is none. A Failure with the reason for an
// unknown variable, run or year.
std::vector<double> VariableValues(const MapData& data, const std::string& variable, const std::string& run, int year);

// Every zone with every value of the container (named as the container names
// them, but the base year's Usable as Usable_<year>) and the three indicators
// of every run and year (named type_run_year), for export. No value, and the
// undefined density, are NaN.
ZoneTable ExportTable(const MapData& data);

}  // namespace forecast::mapping
