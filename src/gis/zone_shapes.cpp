// The zones' outlines for drawing, read from the zone layer.
#include "gis/zone_shapes.h"

#include "gis/geos_work.h"

#include <geos_c.h>

#include <algorithm>
#include <limits>

namespace forecast::mapping {

namespace {

Ring ReadRing(GEOSContextHandle_t h, const GEOSGeometry* ring) {
  Ring points;
  const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(h, ring);
  unsigned size = 0;
  // A sequence that cannot be read gives an empty ring.
  if (!sequence || !GEOSCoordSeq_getSize_r(h, sequence, &size)) return points;
  points.reserve(size);
  for (unsigned i = 0; i < size; ++i) {
    double x = 0, y = 0;
    GEOSCoordSeq_getXY_r(h, sequence, i, &x, &y);
    points.emplace_back(x, y);
  }
  return points;
}

// A polygon becomes one entry, outer ring first and holes after; multipolygons and collections
// recurse, and any other type, such as a point or line, adds nothing.
void AddPolygons(GEOSContextHandle_t h, const GEOSGeometry* geometry, ZoneShape* shape) {
  const int type = GEOSGeomTypeId_r(h, geometry);
  if (type == GEOS_POLYGON) {
    std::vector<Ring> rings = {ReadRing(h, GEOSGetExteriorRing_r(h, geometry))};
    for (int i = 0; i < GEOSGetNumInteriorRings_r(h, geometry); ++i) {
      rings.push_back(ReadRing(h, GEOSGetInteriorRingN_r(h, geometry, i)));
    }
    shape->polygons.push_back(std::move(rings));
  } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
    for (int i = 0; i < GEOSGetNumGeometries_r(h, geometry); ++i) AddPolygons(h, GEOSGetGeometryN_r(h, geometry, i), shape);
  }
}

}  // namespace

ZoneShapes ToZoneShapes(const std::vector<LayerFeature>& features, int maxZone) {
  ZoneShapes result;
  const GeosWork geos;
  const GEOSContextHandle_t h = geos.Handle();
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  for (const LayerFeature& feature : features) {
    // Only features with a zone in 1..maxZone and a shape are drawn; zone 0, negative zones and
    // zones above maxZone are skipped.
    if (!feature.zoneValue || *feature.zoneValue < 1 || *feature.zoneValue > maxZone || feature.wkb.empty()) continue;
    const GeosWork::Owned owned = geos.Own(GEOSGeomFromWKB_buf_r(h, feature.wkb.data(), feature.wkb.size()));
    GEOSGeometry* geometry = owned.get();
    // WKB that GEOS cannot read is skipped.
    if (!geometry) continue;
    ZoneShape shape;
    shape.zone = static_cast<int>(*feature.zoneValue);
    AddPolygons(h, geometry, &shape);
    // A point on the surface lies inside the area, where a centroid could fall outside a
    // ring-shaped zone; if none comes back, inside stays (0, 0).
    if (const GeosWork::Owned point = geos.Own(GEOSPointOnSurface_r(h, geometry))) {
      GEOSGeomGetX_r(h, point.get(), &shape.inside.first);
      GEOSGeomGetY_r(h, point.get(), &shape.inside.second);
    }
    for (const auto& polygon : shape.polygons) {
      // Only outer rings widen the bounds, since holes lie inside them.
      for (const auto& [x, y] : polygon.empty() ? Ring{} : polygon.front()) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
      }
    }
    if (!shape.polygons.empty()) result.shapes.push_back(std::move(shape));
  }
  // With no shapes the bounds stay 0 rather than the max/lowest start values; metresPerUnit is
  // left at 0 here.
  if (!result.shapes.empty()) {
    result.minX = minX;
    result.minY = minY;
    result.maxX = maxX;
    result.maxY = maxY;
  }
  return result;
}

}  // namespace forecast::mapping
