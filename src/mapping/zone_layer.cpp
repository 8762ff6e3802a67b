#include "mapping/zone_layer.h"

#include "mapping/mapping_errors.h"
#include "platform/app_path.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <gdal.h>
#include <ogr_api.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace forecast::mapping {

namespace {

void RegisterDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

struct DatasetCloser {
  void operator()(void* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;
struct FeatureDestroyer {
  void operator()(OGRFeatureH feature) const { OGR_F_Destroy(feature); }
};
using Feature = std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, FeatureDestroyer>;

OGRLayerH OpenFirstLayer(const std::filesystem::path& file, Dataset* dataset, std::string* error) {
  RegisterDrivers();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  dataset->reset(GDALOpenEx(file.string().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  CPLPopErrorHandler();
  if (!*dataset) {
    *error = file.string() + " cannot be opened as a vector layer.";
    return nullptr;
  }
  OGRLayerH layer = GDALDatasetGetLayerCount(dataset->get()) > 0 ? GDALDatasetGetLayer(dataset->get(), 0) : nullptr;
  if (!layer) *error = file.string() + " holds no layer.";
  return layer;
}

std::optional<long long> WholeNumber(OGRFeatureH feature, int field, std::string* text) {
  if (!OGR_F_IsFieldSetAndNotNull(feature, field)) return std::nullopt;
  *text = OGR_F_GetFieldAsString(feature, field);
  const std::optional<double> value = platform::ParseNumber(*text);
  if (!value || !std::isfinite(*value) || std::abs(*value) > 1e15 || std::floor(*value) != *value) return std::nullopt;
  return static_cast<long long>(*value);
}

std::vector<unsigned char> Shape(OGRFeatureH feature) {
  OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
  if (!geometry || OGR_G_IsEmpty(geometry)) return {};
  OGRGeometryH flat = OGR_G_Clone(geometry);
  if (OGR_G_HasCurveGeometry(flat, FALSE)) {
    OGRGeometryH linear = OGR_G_GetLinearGeometry(flat, 0, nullptr);
    OGR_G_DestroyGeometry(flat);
    flat = linear;
  }
  std::vector<unsigned char> wkb;
  if (flat) {
    OGR_G_FlattenTo2D(flat);
    wkb.resize(static_cast<size_t>(OGR_G_WkbSize(flat)));
    if (OGR_G_ExportToWkb(flat, wkbNDR, wkb.data()) != OGRERR_NONE) wkb.clear();
    OGR_G_DestroyGeometry(flat);
  }
  return wkb;
}

}  // namespace

std::filesystem::path ZoneLayerPath(const std::filesystem::path& appFolder) {
  return platform::ResolveChild(appFolder, "Zone.shp");
}

std::filesystem::path ZoneFieldFile(const std::filesystem::path& appFolder) {
  return platform::ResolveAppPath(appFolder, "\\VORAN_SYS\\shapefileJoinField.txt");
}

std::optional<std::vector<std::string>> ReadLayerFieldNames(const std::filesystem::path& file, std::string* error) {
  Dataset dataset;
  OGRLayerH layer = OpenFirstLayer(file, &dataset, error);
  if (!layer) return std::nullopt;
  OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
  std::vector<std::string> names;
  for (int i = 0; i < OGR_FD_GetFieldCount(definition); ++i) {
    names.emplace_back(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, i)));
  }
  return names;
}

std::vector<std::string> OfferedZoneFields(const std::vector<std::string>& fieldNames) {
  std::vector<std::string> offered;
  for (const std::string& name : fieldNames) {
    if (name != kMapScratchField) offered.push_back(name);
  }
  return offered;
}

bool ReadLayerFeatures(const std::filesystem::path& file, const std::string& fieldName,
                       std::vector<LayerFeature>* features, std::string* error) {
  features->clear();
  Dataset dataset;
  OGRLayerH layer = OpenFirstLayer(file, &dataset, error);
  if (!layer) return false;
  OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
  int field = -1;
  for (int i = 0; i < OGR_FD_GetFieldCount(definition) && field < 0; ++i) {
    if (platform::EqualsNoCase(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, i)), fieldName)) field = i;
  }
  if (field < 0) {
    *error = "Error in Find Adjacent Neighbors: Field " + fieldName + " not found in zone.shp.";
    return false;
  }
  OGR_L_ResetReading(layer);
  while (Feature feature{OGR_L_GetNextFeature(layer)}) {
    LayerFeature item;
    item.number = static_cast<long long>(OGR_F_GetFID(feature.get()));
    item.zoneValue = WholeNumber(feature.get(), field, &item.zoneText);
    item.wkb = Shape(feature.get());
    features->push_back(std::move(item));
  }
  return true;
}

bool LoadZoneFieldName(const std::filesystem::path& appFolder, std::string* name, platform::MessageSink& messages) {
  const std::filesystem::path file = ZoneFieldFile(appFolder);
  if (!std::filesystem::exists(file)) return false;
  const auto lines = platform::ReadTextLines(file);
  if (!lines || lines->empty()) {
    messages.Show("Error in Load Zone Field Name: Cannot find the name of the field that contains the zone number.", "");
    return false;
  }
  const std::string first = platform::Trim(lines->front());
  if (first.empty()) {
    name->clear();
    messages.Show(
        "Error in Load Zone Field Name: The line that should contain the name of the field that contains the zone "
        "number is blank.",
        "");
    return false;
  }
  *name = first;
  return true;
}

bool SaveZoneFieldName(const std::filesystem::path& appFolder, const std::string& name) {
  std::error_code ignored;
  std::filesystem::create_directories(ZoneFieldFile(appFolder).parent_path(), ignored);
  return platform::WriteTextLines(ZoneFieldFile(appFolder), {name});
}

}  // namespace forecast::mapping
