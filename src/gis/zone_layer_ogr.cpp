// The GIS module's reading and writing of layer files through GDAL. It uses
// nothing of the program's own libraries, so that the module stands alone.
#include "gis/gdal_drivers.h"
#include "gis/gis_module.h"

#include <gdal.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_api.h>
#include <ogr_geometry.h>
#include <ogr_srs_api.h>
#include <cpl_error.h>
#include <strings.h>

#include <cmath>
#include <map>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace forecast::mapping::gis {

namespace {

using Dataset = GDALDatasetUniquePtr;
using Feature = OGRFeatureUniquePtr;
// The C functions take handles; the owners hold the objects behind them.
GDALDatasetH Handle(const Dataset& dataset) { return GDALDataset::ToHandle(dataset.get()); }
OGRFeatureH Handle(const Feature& feature) { return OGRFeature::ToHandle(feature.get()); }
// The Feature owns each read feature and frees it when the loop variable leaves scope; the null at
// the layer's end stops the while loops.
Feature NextFeature(OGRLayerH layer) { return Feature(OGRFeature::FromHandle(OGR_L_GetNextFeature(layer))); }

// The first layer of the file, kept open by the dataset; a Failure when there is none.
OGRLayerH OpenFirstLayer(const std::filesystem::path& file, Dataset* dataset) {
  RegisterDrivers();
  {
    // Keeps GDAL's own open errors off the console; the Failure below gives the reason instead.
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    dataset->reset(GDALDataset::FromHandle(
        GDALOpenEx(file.string().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
  }
  if (!*dataset) throw Failure(file.string() + " cannot be opened as a vector layer.");
  // The layer belongs to the dataset, so callers must keep the dataset alive while they use it.
  OGRLayerH layer = GDALDatasetGetLayerCount(Handle(*dataset)) > 0 ? GDALDatasetGetLayer(Handle(*dataset), 0) : nullptr;
  if (!layer) throw Failure(file.string() + " holds no layer.");
  return layer;
}

// The layer as messages name it: the region's zone layer as the suite writes it,
// any other by the name the user gave.
std::string LayerName(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // Any capitalisation of zone.shp is named in lower case, so ZONE.SHP becomes zone.shp; other
  // names stay as given.
  return strcasecmp(name.c_str(), "zone.shp") == 0 ? std::string("zone.shp") : name;
}

// The text as a number when all of it is one.
std::optional<double> WholeText(const std::string& text) {
  // strtod skips leading blanks itself and trailing spaces and tabs are skipped after it, so " 12
  // " gives 12 while "12a" and "" give nothing.
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == start || !end || *end != '\0') return std::nullopt;
  return value;
}

std::optional<long long> WholeNumber(OGRFeatureH feature, int field, std::string* text) {
  // An unset or null field returns nothing and leaves text untouched.
  if (!OGR_F_IsFieldSetAndNotNull(feature, field)) return std::nullopt;
  *text = OGR_F_GetFieldAsString(feature, field);
  const std::optional<double> value = WholeText(*text);
  // Rejects inf and NaN, magnitudes above 1e15 so the cast stays in range and exact, and
  // fractions: "7.0" gives 7, while "7.5" and "1e16" give nothing.
  if (!value || !std::isfinite(*value) || std::abs(*value) > 1e15 || std::floor(*value) != *value) return std::nullopt;
  return static_cast<long long>(*value);
}

// Far beyond the range of any map projection: a zone reaching 1e308 would be
// every zone's neighbour and shrink every map to a dot.
constexpr double kMaxCoordinate = 1e10;

bool CoordinatesUsable(OGRGeometryH geometry) {
  // Recurses into parts and rings before checking this geometry's own points; a NaN fails too,
  // since any comparison with it is false.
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
  // Dimension is tested first, so a point or line is reported as such whatever its coordinates.
  const int dimension = OGR_G_GetDimension(flat);
  if (dimension == 0) return "is a point, not an area";
  if (dimension == 1) return "is a line, not an area";
  if (!CoordinatesUsable(flat)) {
    return "has coordinates that are not numbers or lie beyond any map (more than 1e10 from the origin)";
  }
  return {};
}

// The feature's shape, curves made straight, as two-dimensional WKB.
std::vector<unsigned char> Shape(const OGRFeature& feature, std::string* problem) {
  const OGRGeometry* geometry = feature.GetGeometryRef();
  // A missing or empty shape gives empty WKB with no problem text.
  if (!geometry || geometry->IsEmpty()) return {};
  // Curves become straight segments; other shapes are cloned, so flattenTo2D never alters the
  // feature's own geometry.
  const OGRGeometryUniquePtr flat(geometry->hasCurveGeometry() ? geometry->getLinearGeometry() : geometry->clone());
  if (!flat) return {};
  *problem = ShapeProblem(OGRGeometry::ToHandle(flat.get()));
  if (!problem->empty()) return {};
  // Z and M are dropped only after the checks; the export is little-endian, and a failed export
  // leaves the WKB empty.
  flat->flattenTo2D();
  std::vector<unsigned char> wkb(static_cast<size_t>(flat->WkbSize()));
  if (flat->exportToWkb(wkbNDR, wkb.data()) != OGRERR_NONE) wkb.clear();
  return wkb;
}


}  // namespace

bool ReadFieldNames(const std::filesystem::path& file, std::vector<std::string>* names, std::string* error) {
  return ReportingFailure(error, [&] {
    Dataset dataset;
    OGRLayerH layer = OpenFirstLayer(file, &dataset);
    OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
    // Cleared only after the layer opened, so a file that cannot be opened leaves names as they
    // were.
    names->clear();
    for (int i = 0; i < OGR_FD_GetFieldCount(definition); ++i) {
      names->emplace_back(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, i)));
    }
  });
}

bool ReadFeatures(const std::filesystem::path& file, const std::string& fieldName,
                       std::vector<LayerFeature>* features, std::string* error) {
  // Cleared before any reading, so a failure never leaves features from an earlier call.
  features->clear();
  return ReportingFailure(error, [&] {
    Dataset dataset;
    OGRLayerH layer = OpenFirstLayer(file, &dataset);
    OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
    int field = -1;
    // The first field whose name matches in any case wins, so zone finds ZONE.
    for (int i = 0; i < OGR_FD_GetFieldCount(definition) && field < 0; ++i) {
      if (strcasecmp(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, i)), fieldName.c_str()) == 0) field = i;
    }
    if (field < 0) {
      throw Failure("Error in Find Adjacent Neighbors: Field " + fieldName + " not found in " + LayerName(file) + ".");
    }
    // Reading restarts so the loop sees every feature from the first.
    OGR_L_ResetReading(layer);
    while (const Feature feature = NextFeature(layer)) {
      LayerFeature item;
      item.number = static_cast<long long>(OGR_F_GetFID(Handle(feature)));
      item.zoneValue = WholeNumber(Handle(feature), field, &item.zoneText);
      item.wkb = Shape(*feature, &item.shapeProblem);
      features->push_back(std::move(item));
    }
  });
}

namespace {

// Every zone's features of the layer joined into one multipolygon per zone.
std::map<long long, OGRGeometryUniquePtr> ZoneShapes(OGRLayerH layer, int field) {
  std::map<long long, OGRGeometryUniquePtr> shapes;
  OGR_L_ResetReading(layer);
  while (const Feature feature = NextFeature(layer)) {
    std::string text;
    const auto zone = WholeNumber(Handle(feature), field, &text);
    const OGRGeometry* geometry = feature->GetGeometryRef();
    // Features without a whole-number zone or without a shape are left out.
    if (!zone || !geometry) continue;
    // operator[] makes an empty slot for a new zone; the multipolygon is created once, and every
    // later feature of that zone adds its parts to it.
    OGRGeometryUniquePtr& joined = shapes[*zone];
    if (!joined) joined.reset(OGRGeometryFactory::createGeometry(wkbMultiPolygon));
    // forceToMultiPolygon takes the clone and may return null, which the loop guard skips;
    // OGR_G_AddGeometry copies each part into joined.
    const OGRGeometryUniquePtr parts(OGRGeometryFactory::forceToMultiPolygon(geometry->clone()));
    OGRGeometryH partsHandle = OGRGeometry::ToHandle(parts.get());
    for (int i = 0; parts && i < OGR_G_GetGeometryCount(partsHandle); ++i) {
      OGR_G_AddGeometry(OGRGeometry::ToHandle(joined.get()), OGR_G_GetGeometryRef(partsHandle, i));
    }
  }
  return shapes;
}

void WriteGeoPackage(const std::filesystem::path& geopackage, const std::filesystem::path& zoneLayer,
                    const std::string& zoneField, const ZoneTable& table) {
  Dataset source;
  OGRLayerH layer = OpenFirstLayer(zoneLayer, &source);
  const int field = OGR_FD_GetFieldIndex(OGR_L_GetLayerDefn(layer), zoneField.c_str());
  if (field < 0) {
    throw Failure("Error in the GeoPackage export: Field " + zoneField + " not found in " + LayerName(zoneLayer) + ".");
  }
  const std::map<long long, OGRGeometryUniquePtr> shapes = ZoneShapes(layer, field);

  GDALDriverH driver = GDALGetDriverByName("GPKG");
  std::error_code ignored;
  // A file left by an earlier export is removed so GPKG creates it anew; a failed removal is
  // ignored here.
  std::filesystem::remove(geopackage, ignored);
  Dataset target(
      driver ? GDALDataset::FromHandle(GDALCreate(driver, geopackage.string().c_str(), 0, 0, 0, GDT_Unknown, nullptr))
             : nullptr);
  if (!target) throw Failure("Cannot create " + geopackage.string() + ".");
  // The zones layer takes the source layer's coordinate system.
  OGRLayerH zones = GDALDatasetCreateLayer(Handle(target), "zones", OGR_L_GetSpatialRef(layer), wkbMultiPolygon, nullptr);
  // Once any step fails, ok stops every later field, feature and commit from being attempted.
  bool ok = zones != nullptr;
  const auto addField = [&](const char* name, OGRFieldType type) {
    OGRFieldDefnH definition = OGR_Fld_Create(name, type);
    ok = ok && OGR_L_CreateField(zones, definition, TRUE) == OGRERR_NONE;
    OGR_Fld_Destroy(definition);
  };
  addField("Zone", OFTInteger);
  // Field 0 is Zone, and table column c becomes field c + 1.
  for (const std::string& column : table.columns) addField(column.c_str(), OFTReal);
  // All features are written inside one transaction.
  ok = ok && GDALDatasetStartTransaction(Handle(target), FALSE) == OGRERR_NONE;
  for (size_t row = 0; ok && row < table.zones.size(); ++row) {
    const Feature owner(OGRFeature::FromHandle(OGR_F_Create(OGR_L_GetLayerDefn(zones))));
    OGRFeatureH feature = Handle(owner);
    OGR_F_SetFieldInteger(feature, 0, table.zones[row]);
    for (size_t c = 0; c < table.columns.size(); ++c) {
      const double value = table.values[row][c];
      // A NaN in the table is written as a null field.
      if (std::isnan(value)) OGR_F_SetFieldNull(feature, static_cast<int>(c + 1));
      else OGR_F_SetFieldDouble(feature, static_cast<int>(c + 1), value);
    }
    const auto shape = shapes.find(table.zones[row]);
    // A zone with no shape in the layer is still written, without geometry.
    if (shape != shapes.end()) OGR_F_SetGeometry(feature, OGRGeometry::ToHandle(shape->second.get()));
    ok = OGR_L_CreateFeature(zones, feature) == OGRERR_NONE;
  }
  ok = ok && GDALDatasetCommitTransaction(Handle(target)) == OGRERR_NONE;
  // The close writes too; its failure shows only as the last error.
  CPLErrorReset();
  target.reset();
  // An error of CE_Failure or worse raised during the close fails the export.
  ok = ok && CPLGetLastErrorType() < CE_Failure;
  if (!ok) {
    // The half-written file is removed before the Failure is thrown.
    std::filesystem::remove(geopackage, ignored);
    throw Failure("The zones cannot be written to " + geopackage.string() + ".");
  }
}

}  // namespace

bool WriteZoneTable(const std::filesystem::path& geopackage, const std::filesystem::path& zoneLayer,
                    const std::string& zoneField, const ZoneTable& table, std::string* error) {
  return ReportingFailure(error, [&] { WriteGeoPackage(geopackage, zoneLayer, zoneField, table); });
}

}  // namespace forecast::mapping::gis

namespace forecast::mapping::gis {

double ReadMetresPerUnit(const std::filesystem::path& file) {
  Dataset dataset;
  OGRLayerH layer = nullptr;
  try {
    layer = OpenFirstLayer(file, &dataset);
  } catch (const Failure&) {
    // Reports no error of its own: a file that cannot be opened yields 0 like an unknown scale.
    return 0;  // a layer that cannot be read has no scale to trust
  }
  OGRSpatialReferenceH srs = OGR_L_GetSpatialRef(layer);
  // Degrees have no length of their own; an unknown system none that can be trusted.
  if (!srs || OSRIsGeographic(srs)) return 0;
  // Metres per coordinate unit, such as 0.3048 for a foot grid; a non-finite or non-positive value
  // counts as unknown.
  const double metres = OSRGetLinearUnits(srs, nullptr);
  return std::isfinite(metres) && metres > 0 ? metres : 0;
}

}  // namespace forecast::mapping::gis

// extern "C" keeps the name unmangled so it can be looked up by that name; the table is built once
// on first call, lives for the program, and its entries follow the member order of GisFunctions.
extern "C" const forecast::mapping::GisFunctions* ForecastGisFunctions() {
  static const forecast::mapping::GisFunctions functions{
      forecast::mapping::gis::ReadFieldNames, forecast::mapping::gis::ReadFeatures,
      forecast::mapping::gis::WriteVoronoiLayer, forecast::mapping::gis::WriteZoneTable,
      forecast::mapping::gis::ReadMetresPerUnit};
  return &functions;
}
