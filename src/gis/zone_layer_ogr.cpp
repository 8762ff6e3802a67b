// Built into the GIS module: the only code that touches GDAL. It uses nothing
// of the program's own libraries, so that the module stands alone.
#include "gis/gis_module.h"

#include <gdal.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>
#include <strings.h>

#include <cmath>
#include <map>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace forecast::mapping::gis {

namespace {

void RegisterDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

using Dataset = GDALDatasetUniquePtr;
using Feature = OGRFeatureUniquePtr;
// The C functions take handles; the owners hold the objects behind them.
GDALDatasetH Handle(const Dataset& dataset) { return GDALDataset::ToHandle(dataset.get()); }
OGRFeatureH Handle(const Feature& feature) { return OGRFeature::ToHandle(feature.get()); }
Feature NextFeature(OGRLayerH layer) { return Feature(OGRFeature::FromHandle(OGR_L_GetNextFeature(layer))); }

OGRLayerH OpenFirstLayer(const std::filesystem::path& file, Dataset* dataset, std::string* error) {
  RegisterDrivers();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  dataset->reset(
      GDALDataset::FromHandle(GDALOpenEx(file.string().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
  CPLPopErrorHandler();
  if (!*dataset) {
    *error = file.string() + " cannot be opened as a vector layer.";
    return nullptr;
  }
  OGRLayerH layer = GDALDatasetGetLayerCount(Handle(*dataset)) > 0 ? GDALDatasetGetLayer(Handle(*dataset), 0) : nullptr;
  if (!layer) *error = file.string() + " holds no layer.";
  return layer;
}

// The layer as messages name it: the region's zone layer as the suite writes it,
// any other by the name the user gave.
std::string LayerName(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  return strcasecmp(name.c_str(), "zone.shp") == 0 ? std::string("zone.shp") : name;
}

// The text as a number when all of it is one.
std::optional<double> WholeText(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == start || !end || *end != '\0') return std::nullopt;
  return value;
}

std::optional<long long> WholeNumber(OGRFeatureH feature, int field, std::string* text) {
  if (!OGR_F_IsFieldSetAndNotNull(feature, field)) return std::nullopt;
  *text = OGR_F_GetFieldAsString(feature, field);
  const std::optional<double> value = WholeText(*text);
  if (!value || !std::isfinite(*value) || std::abs(*value) > 1e15 || std::floor(*value) != *value) return std::nullopt;
  return static_cast<long long>(*value);
}

// Far beyond the range of any map projection: a zone reaching 1e308 would be
// every zone's neighbour and shrink every map to a dot.
constexpr double kMaxCoordinate = 1e10;

bool CoordinatesUsable(OGRGeometryH geometry) {
  for (int i = 0; i < OGR_G_GetGeometryCount(geometry); ++i) {
    if (!CoordinatesUsable(OGR_G_GetGeometryRef(geometry, i))) return false;
  }
  for (int i = 0; i < OGR_G_GetPointCount(geometry); ++i) {
    if (!(std::abs(OGR_G_GetX(geometry, i)) <= kMaxCoordinate) || !(std::abs(OGR_G_GetY(geometry, i)) <= kMaxCoordinate)) {
      return false;
    }
  }
  return true;
}

// Why a shape cannot be a zone's, or "".
std::string ShapeProblem(OGRGeometryH flat) {
  const int dimension = OGR_G_GetDimension(flat);
  if (dimension == 0) return "is a point, not an area";
  if (dimension == 1) return "is a line, not an area";
  if (!CoordinatesUsable(flat)) {
    return "has coordinates that are not numbers or lie beyond any map (more than 1e10 from the origin)";
  }
  return {};
}

std::vector<unsigned char> Shape(OGRFeatureH feature, std::string* problem) {
  OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
  if (!geometry || OGR_G_IsEmpty(geometry)) return {};
  OGRGeometryH flat = OGR_G_Clone(geometry);
  if (OGR_G_HasCurveGeometry(flat, FALSE)) {
    OGRGeometryH linear = OGR_G_GetLinearGeometry(flat, 0, nullptr);
    OGR_G_DestroyGeometry(flat);
    flat = linear;
  }
  if (flat) *problem = ShapeProblem(flat);
  if (!problem->empty()) {
    OGR_G_DestroyGeometry(flat);
    return {};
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

bool ReadFieldNames(const std::filesystem::path& file, std::vector<std::string>* names, std::string* error) {
  Dataset dataset;
  OGRLayerH layer = OpenFirstLayer(file, &dataset, error);
  if (!layer) return false;
  OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
  names->clear();
  for (int i = 0; i < OGR_FD_GetFieldCount(definition); ++i) {
    names->emplace_back(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, i)));
  }
  return true;
}

bool ReadFeatures(const std::filesystem::path& file, const std::string& fieldName,
                       std::vector<LayerFeature>* features, std::string* error) {
  features->clear();
  Dataset dataset;
  OGRLayerH layer = OpenFirstLayer(file, &dataset, error);
  if (!layer) return false;
  OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
  int field = -1;
  for (int i = 0; i < OGR_FD_GetFieldCount(definition) && field < 0; ++i) {
    if (strcasecmp(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, i)), fieldName.c_str()) == 0) field = i;
  }
  if (field < 0) {
    *error = "Error in Find Adjacent Neighbors: Field " + fieldName + " not found in " + LayerName(file) + ".";
    return false;
  }
  OGR_L_ResetReading(layer);
  while (const Feature feature = NextFeature(layer)) {
    LayerFeature item;
    item.number = static_cast<long long>(OGR_F_GetFID(Handle(feature)));
    item.zoneValue = WholeNumber(Handle(feature), field, &item.zoneText);
    item.wkb = Shape(Handle(feature), &item.shapeProblem);
    features->push_back(std::move(item));
  }
  return true;
}

bool WriteZoneTable(const std::filesystem::path& geopackage, const std::filesystem::path& zoneLayer,
                    const std::string& zoneField, const ZoneTable& table, std::string* error) {
  Dataset source;
  OGRLayerH layer = OpenFirstLayer(zoneLayer, &source, error);
  if (!layer) return false;
  const int field = OGR_FD_GetFieldIndex(OGR_L_GetLayerDefn(layer), zoneField.c_str());
  if (field < 0) {
    *error = "Error in Find Adjacent Neighbors: Field " + zoneField + " not found in " + LayerName(zoneLayer) + ".";
    return false;
  }
  // Every zone's features joined into one multipolygon.
  std::map<long long, OGRGeometryH> shapes;
  OGR_L_ResetReading(layer);
  while (const Feature feature = NextFeature(layer)) {
    std::string text;
    const auto zone = WholeNumber(Handle(feature), field, &text);
    OGRGeometryH geometry = OGR_F_GetGeometryRef(Handle(feature));
    if (!zone || !geometry) continue;
    OGRGeometryH& joined = shapes[*zone];
    if (!joined) joined = OGR_G_CreateGeometry(wkbMultiPolygon);
    OGRGeometryH parts = OGR_G_ForceToMultiPolygon(OGR_G_Clone(geometry));
    for (int i = 0; parts && i < OGR_G_GetGeometryCount(parts); ++i) {
      OGR_G_AddGeometry(joined, OGR_G_GetGeometryRef(parts, i));
    }
    if (parts) OGR_G_DestroyGeometry(parts);
  }
  const auto release = [&] {
    for (auto& entry : shapes) OGR_G_DestroyGeometry(entry.second);
  };

  GDALDriverH driver = GDALGetDriverByName("GPKG");
  std::error_code ignored;
  std::filesystem::remove(geopackage, ignored);
  Dataset target(
      driver ? GDALDataset::FromHandle(GDALCreate(driver, geopackage.string().c_str(), 0, 0, 0, GDT_Unknown, nullptr))
             : nullptr);
  if (!target) {
    *error = "Cannot create " + geopackage.string() + ".";
    release();
    return false;
  }
  OGRLayerH zones = GDALDatasetCreateLayer(Handle(target), "zones", OGR_L_GetSpatialRef(layer), wkbMultiPolygon, nullptr);
  bool ok = zones != nullptr;
  const auto addField = [&](const char* name, OGRFieldType type) {
    OGRFieldDefnH definition = OGR_Fld_Create(name, type);
    ok = ok && OGR_L_CreateField(zones, definition, TRUE) == OGRERR_NONE;
    OGR_Fld_Destroy(definition);
  };
  addField("Zone", OFTInteger);
  for (const std::string& column : table.columns) addField(column.c_str(), OFTReal);
  ok = ok && GDALDatasetStartTransaction(Handle(target), FALSE) == OGRERR_NONE;
  for (size_t row = 0; ok && row < table.zones.size(); ++row) {
    const Feature owner(OGRFeature::FromHandle(OGR_F_Create(OGR_L_GetLayerDefn(zones))));
    OGRFeatureH feature = Handle(owner);
    OGR_F_SetFieldInteger(feature, 0, table.zones[row]);
    for (size_t c = 0; c < table.columns.size(); ++c) {
      const double value = table.values[row][c];
      if (std::isnan(value)) OGR_F_SetFieldNull(feature, static_cast<int>(c + 1));
      else OGR_F_SetFieldDouble(feature, static_cast<int>(c + 1), value);
    }
    const auto shape = shapes.find(table.zones[row]);
    if (shape != shapes.end()) OGR_F_SetGeometry(feature, shape->second);
    ok = OGR_L_CreateFeature(zones, feature) == OGRERR_NONE;
  }
  ok = ok && GDALDatasetCommitTransaction(Handle(target)) == OGRERR_NONE;
  release();
  // The close writes too; its failure shows only as the last error.
  CPLErrorReset();
  target.reset();
  ok = ok && CPLGetLastErrorType() < CE_Failure;
  if (!ok) {
    *error = "The zones cannot be written to " + geopackage.string() + ".";
    std::filesystem::remove(geopackage, ignored);
  }
  return ok;
}

}  // namespace forecast::mapping::gis

namespace forecast::mapping::gis {

double ReadMetresPerUnit(const std::filesystem::path& file) {
  Dataset dataset;
  std::string error;
  OGRLayerH layer = OpenFirstLayer(file, &dataset, &error);
  OGRSpatialReferenceH srs = layer ? OGR_L_GetSpatialRef(layer) : nullptr;
  // Degrees have no length of their own; an unknown system none that can be trusted.
  if (!srs || OSRIsGeographic(srs)) return 0;
  const double metres = OSRGetLinearUnits(srs, nullptr);
  return std::isfinite(metres) && metres > 0 ? metres : 0;
}

}  // namespace forecast::mapping::gis

extern "C" const forecast::mapping::GisFunctions* ForecastGisFunctions() {
  static const forecast::mapping::GisFunctions functions{
      forecast::mapping::gis::ReadFieldNames, forecast::mapping::gis::ReadFeatures,
      forecast::mapping::gis::WriteVoronoiLayer, forecast::mapping::gis::WriteZoneTable,
      forecast::mapping::gis::ReadMetresPerUnit};
  return &functions;
}
