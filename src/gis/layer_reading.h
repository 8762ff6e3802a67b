#pragma once
// The features of a layer file as the neighbour search and the map read them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace forecast::mapping {

// One feature of a polygon layer as the neighbour search needs it.
struct LayerFeature {
  long long number = 0;                 // the feature's number in the layer
  std::optional<long long> zoneValue;   // the zone field's value; nothing when empty or not a whole number
  std::string zoneText;                 // the value as stored, for messages
  std::vector<unsigned char> wkb;       // two-dimensional shape; empty when the feature has none
  // Why the shape cannot be a zone's ("is a point, not an area"); its wkb is then empty.
  std::string shapeProblem;
};

// The attribute field names of the first layer of any vector file OGR reads,
// in field order. A Failure with the reason when it cannot be opened.
std::vector<std::string> ReadLayerFieldNames(const std::filesystem::path& file);

// The length in metres of one unit of the first layer's coordinates; 0 when
// the layer has no projected coordinate system (none, or degrees).
double ReadLayerMetresPerUnit(const std::filesystem::path& file);

// Every feature of the first layer, in the layer's order, with the value of the
// named field (matched without regard to case). A Failure with the reason when
// the file cannot be read or has no such field.
std::vector<LayerFeature> ReadLayerFeatures(const std::filesystem::path& file, const std::string& fieldName);

}  // namespace forecast::mapping
