#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::mapping::testing {

// A feature of a small GeoJSON layer: its properties and its geometry, both as JSON.
struct JsonFeature {
  std::string properties;  // e.g. "\"ZONE\": 3"
  std::string geometry;    // e.g. Square(0, 0, 1, 1)
};

// A polygon geometry of one ring of x,y pairs.
std::string Ring(const std::vector<std::pair<double, double>>& points);
std::string Polygon(const std::vector<std::pair<double, double>>& ring);
std::string Square(double x0, double y0, double x1, double y1);
std::string MultiPolygon(const std::vector<std::string>& polygons);

void WriteGeoJson(const std::filesystem::path& file, const std::vector<JsonFeature>& features);

}  // namespace forecast::mapping::testing
