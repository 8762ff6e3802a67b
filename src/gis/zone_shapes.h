#pragma once
// The zones' outlines for drawing, read from the zone layer.

#include "gis/layer_reading.h"

#include <utility>
#include <vector>

namespace forecast::mapping {

using Ring = std::vector<std::pair<double, double>>;

// A feature's outline for drawing: polygons of rings (outer ring first).
struct ZoneShape {
  int zone = 0;
  std::vector<std::vector<Ring>> polygons;
  std::pair<double, double> inside{0, 0};  // a point surely inside the shape, for labels and tests
};

struct ZoneShapes {
  std::vector<ZoneShape> shapes;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double metresPerUnit = 0;  // of the coordinates; 0 when unknown (no scale bar is drawn then)
  bool Empty() const { return shapes.empty(); }
};

// The outlines of the features with a zone number in 1..maxZone.
ZoneShapes ToZoneShapes(const std::vector<LayerFeature>& features, int maxZone);

}  // namespace forecast::mapping
