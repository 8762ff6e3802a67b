#pragma once
// A map of a collected sweep as `forecast map --sweep` and the map window draw it.

#include "gis/zone_shapes.h"
#include "mapping/classification.h"
#include "mapping/map_render.h"
#include "mapping/mapping_settings.h"
#include "mapping/sweep_bands.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::mapping {

// What is asked of a sweep's map.
struct SweepMapChoice {
  std::filesystem::path file;
  std::string variable;
  int year = 0;
  SweepMeasure measure = SweepMeasure::Median;
  ClassMethod method = ClassMethod::Quantile;
  int classes = 5;
};

struct SweepMap {
  std::vector<double> values;  // zone z at index z - 1
  MapView view;
};

// The values and the view of the map: titled in the words of the region's maps
// ("Total employment"), the sweep, year and measure below ("Sweep bands.gpkg,
// 2030: median of 6 members"), classed as chosen. `region` names the
// categories of a sweep that does not (empty when no region is known). A
// Failure with the reason when the file holds no such bands.
SweepMap MakeSweepMap(const SweepMapChoice& choice, const SweepContents& contents, const MappingSettings& region);

// The zones a sweep is drawn on: its own layer when it holds one, else the
// region's zone layer (appFolder, read by its kept zone field). A Failure when
// there is neither.
ZoneShapes ReadSweepZoneShapes(const std::filesystem::path& file, int zones, const std::filesystem::path& appFolder);

}  // namespace forecast::mapping
