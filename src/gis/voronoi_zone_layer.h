#pragma once
// The demo region's zone layer: Voronoi cells of the zone centres, written as a shapefile.

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::mapping {

// A zone's centre, in miles east and north of the region's centre.
struct ZoneSite {
  int zone = 0;
  double x = 0;
  double y = 0;
};

// Writes a polygon shapefile (.shp, .shx, .dbf, .prj) with one polygon per
// zone: the part of the region nearer to its centre than to any other, within
// a round region boundary, so zones near one another share edges. The
// attribute table holds NAME, ZONE, ACRES and VoranCalc. With islands, the
// outermost zone gets an island as a second part of its shape, and an island
// of its nearest other zone, a feature of its own, meets that island at a
// single corner. A Failure says what could not be written.
void WriteVoronoiZoneLayer(const std::filesystem::path& shapefile, const std::vector<ZoneSite>& sites, bool islands);

}  // namespace forecast::mapping
