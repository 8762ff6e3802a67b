/*
 * Writes the demo's zone layer, Zone.shp in the app folder, through the GIS module's Voronoi layer
 * writer, from each zone's number and point.
 */
#include "demo/demo_region.h"

#include "gis/voronoi_zone_layer.h"
#include "platform/app_path.h"

namespace forecast::inputs {

void WriteDemoZoneLayer(const std::filesystem::path& appFolder, const DemoRegion& region) {
  std::vector<mapping::ZoneSite> sites;
  for (const DemoZone& zone : region.zones) sites.push_back({zone.number, zone.x, zone.y});
  mapping::WriteVoronoiZoneLayer(platform::ResolveChild(appFolder, "Zone.shp"), sites, true);
}

}  // namespace forecast::inputs
