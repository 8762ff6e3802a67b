/*
 * Builds GeoJSON text for small test layers and writes it to a file. Ring formats x,y pairs,
 * Polygon wraps one ring, Square closes a rectangle, and MultiPolygon combines Polygon texts by
 * cutting out their coordinate arrays. WriteGeoJson then puts features, each made of properties
 * text and geometry text, into one FeatureCollection. Nothing is checked along the way, so
 * malformed input yields malformed JSON.
 */
#include "layer_fixture.h"

#include "platform/number_text.h"

#include <fstream>

namespace forecast::mapping::testing {

// Gives "[[x, y], [x, y], ...]", with each number in FormatShortest's form; the ring is not closed
// unless the caller repeats its first point.
std::string Ring(const std::vector<std::pair<double, double>>& points) {
  std::string text = "[";
  for (size_t i = 0; i < points.size(); ++i) {
    text += (i ? ", [" : "[") + platform::FormatShortest(points[i].first) + ", " +
            platform::FormatShortest(points[i].second) + "]";
  }
  return text + "]";
}

std::string Polygon(const std::vector<std::pair<double, double>>& ring) {
  return "{\"type\": \"Polygon\", \"coordinates\": [" + Ring(ring) + "]}";
}

// Goes round the rectangle and returns to its first corner, so the ring is closed as GeoJSON
// requires.
std::string Square(double x0, double y0, double x1, double y1) {
  return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

std::string MultiPolygon(const std::vector<std::string>& polygons) {
  // Takes Polygon() texts and keeps their coordinate arrays.
  std::string text = "{\"type\": \"MultiPolygon\", \"coordinates\": [";
  for (size_t i = 0; i < polygons.size(); ++i) {
    const std::string& polygon = polygons[i];
    // 15 is the length of the "coordinates": text including the space after the colon; the
    // substring then drops the polygon's closing brace.
    const size_t start = polygon.find("\"coordinates\": ") + 15;
    text += (i ? ", " : "") + polygon.substr(start, polygon.size() - start - 1);
  }
  return text + "]}";
}

void WriteGeoJson(const std::filesystem::path& file, const std::vector<JsonFeature>& features) {
  std::ofstream out(file);
  out << "{\"type\": \"FeatureCollection\", \"features\": [\n";
  for (size_t i = 0; i < features.size(); ++i) {
    out << (i ? ",\n" : "") << "{\"type\": \"Feature\", \"properties\": {" << features[i].properties
        << "}, \"geometry\": " << (features[i].geometry.empty() ? "null" : features[i].geometry) << "}";
  }
  out << "\n]}\n";
}

}  // namespace forecast::mapping::testing
