#pragma once

#include "gis/layer_reading.h"
#include "platform/messages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace forecast::mapping {

// The field of the zone layer that the chooser never offers: the map's own scratch field.
inline constexpr const char* kMapScratchField = "VoranCalc";

// Zone.shp in the application folder, found without regard to case.
std::filesystem::path ZoneLayerPath(const std::filesystem::path& appFolder);
// VORAN_SYS\shapefileJoinField.txt.
std::filesystem::path ZoneFieldFile(const std::filesystem::path& appFolder);

// The fields offered for the zone number: all but the map's scratch field.
std::vector<std::string> OfferedZoneFields(const std::vector<std::string>& fieldNames);

// The zone field name from shapefileJoinField.txt. Nothing when the file is
// missing (the user is then asked); MappingFailure when it has no line or a
// blank first line.
std::optional<std::string> LoadZoneFieldName(const std::filesystem::path& appFolder);
// LoadZoneFieldName, empty when there is none or it cannot be read.
std::string KeptZoneFieldName(const std::filesystem::path& appFolder);
// Writes the chosen name as the file's only line.
bool SaveZoneFieldName(const std::filesystem::path& appFolder, const std::string& name);

}  // namespace forecast::mapping
