#pragma once

#include "platform/messages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace forecast::mapping {

// The field of the zone layer that the chooser never offers: the map's own scratch field.
inline constexpr const char* kMapScratchField = "VoranCalc";

// One feature of a polygon layer as the neighbour search needs it.
struct LayerFeature {
  long long number = 0;                 // the feature's number in the layer
  std::optional<long long> zoneValue;   // the zone field's value; nothing when empty or not a whole number
  std::string zoneText;                 // the value as stored, for messages
  std::vector<unsigned char> wkb;       // two-dimensional shape; empty when the feature has none
  // Why the shape cannot be a zone's ("is a point, not an area"); its wkb is then empty.
  std::string shapeProblem;
};

// Zone.shp in the application folder, found without regard to case.
std::filesystem::path ZoneLayerPath(const std::filesystem::path& appFolder);
// VORAN_SYS\shapefileJoinField.txt.
std::filesystem::path ZoneFieldFile(const std::filesystem::path& appFolder);

// The attribute field names of the first layer of any vector file OGR reads,
// in field order. A Failure with the reason when it cannot be opened.
std::vector<std::string> ReadLayerFieldNames(const std::filesystem::path& file);

// The fields offered for the zone number: all but the map's scratch field.
std::vector<std::string> OfferedZoneFields(const std::vector<std::string>& fieldNames);

// The length in metres of one unit of the first layer's coordinates; 0 when
// the layer has no projected coordinate system (none, or degrees).
double ReadLayerMetresPerUnit(const std::filesystem::path& file);

// Every feature of the first layer, in the layer's order, with the value of the
// named field (matched without regard to case). A Failure with the reason when
// the file cannot be read or has no such field.
std::vector<LayerFeature> ReadLayerFeatures(const std::filesystem::path& file, const std::string& fieldName);

// The zone field name from shapefileJoinField.txt. Nothing when the file is
// missing (the user is then asked); MappingFailure when it has no line or a
// blank first line.
std::optional<std::string> LoadZoneFieldName(const std::filesystem::path& appFolder);
// LoadZoneFieldName, empty when there is none or it cannot be read.
std::string KeptZoneFieldName(const std::filesystem::path& appFolder);
// Writes the chosen name as the file's only line.
bool SaveZoneFieldName(const std::filesystem::path& appFolder, const std::string& name);

}  // namespace forecast::mapping
