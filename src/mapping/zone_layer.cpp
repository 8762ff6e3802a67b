/*
 * Finds the zone shapefile and the text file that keeps the name of its zone-number field, and
 * reads, filters and writes that name. LoadZoneFieldName returns nothing when the file is absent
 * but throws when the file is there and unusable. KeptZoneFieldName turns both cases, and any
 * Failure it catches, into an empty string. SaveZoneFieldName creates the file's folder before it
 * writes.
 */
#include "mapping/zone_layer.h"

#include "mapping/mapping_errors.h"
#include "platform/app_path.h"
#include "platform/text.h"
#include "platform/text_file.h"


namespace forecast::mapping {

std::filesystem::path ZoneLayerPath(const std::filesystem::path& appFolder) {
  return platform::ResolveChild(appFolder, "Zone.shp");
}

std::filesystem::path ZoneFieldFile(const std::filesystem::path& appFolder) {
  return platform::ResolveAppPath(appFolder, "\\VORAN_SYS\\shapefileJoinField.txt");
}

// Keeps the input order and drops every entry equal to kMapScratchField, repeats of it included;
// other duplicates pass through unchanged.
std::vector<std::string> OfferedZoneFields(const std::vector<std::string>& fieldNames) {
  std::vector<std::string> offered;
  for (const std::string& name : fieldNames) {
    if (name != kMapScratchField) offered.push_back(name);
  }
  return offered;
}

std::optional<std::string> LoadZoneFieldName(const std::filesystem::path& appFolder) {
  const std::filesystem::path file = ZoneFieldFile(appFolder);
  if (!std::filesystem::exists(file)) return std::nullopt;
  const auto lines = platform::ReadTextLines(file);
  if (!lines || lines->empty()) {
    throw MappingFailure("Error in Load Zone Field Name: Cannot find the name of the field that contains the zone number.");
  }
  // Only the first line counts and later lines are ignored; trimming keeps surrounding spaces out
  // of the field name.
  const std::string first = platform::Trim(lines->front());
  if (first.empty()) {
    throw MappingFailure(
        "Error in Load Zone Field Name: The line that should contain the name of the field that contains the zone "
        "number is blank.");
  }
  return first;
}

std::string KeptZoneFieldName(const std::filesystem::path& appFolder) {
  try {
    return LoadZoneFieldName(appFolder).value_or("");
  } catch (const Failure&) {
    return {};
  }
}

bool SaveZoneFieldName(const std::filesystem::path& appFolder, const std::string& name) {
  std::error_code ignored;
  // Creating the folder is best effort: its error code is dropped, and only the write's result is
  // returned.
  std::filesystem::create_directories(ZoneFieldFile(appFolder).parent_path(), ignored);
  return platform::WriteTextLines(ZoneFieldFile(appFolder), {name});
}

}  // namespace forecast::mapping
