#pragma once
// The GIS module's C function table, its loading with dlopen, and the GeoPackage export.

#include "gis/voronoi_zone_layer.h"
#include "gis/layer_reading.h"
#include "platform/failure.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::mapping {

// Zones with named values, for export: row r is zone zones[r], values[r][c]
// the value of column c (NaN for none).
struct ZoneTable {
  std::vector<std::string> columns;
  std::vector<int> zones;
  std::vector<std::vector<double>> values;
};

// The layer files are read and written by GDAL, which brings in a hundred
// shared libraries. It lives in a module of its own, loaded on first use, so
// that every other start of the program stays quick.
struct GisFunctions {
  bool (*readFieldNames)(const std::filesystem::path& file, std::vector<std::string>* names, std::string* error);
  bool (*readFeatures)(const std::filesystem::path& file, const std::string& fieldName,
                       std::vector<LayerFeature>* features, std::string* error);
  bool (*writeVoronoiLayer)(const std::filesystem::path& shapefile, const std::vector<ZoneSite>& sites, bool islands,
                            std::string* error);
  bool (*writeZoneTable)(const std::filesystem::path& geopackage, const std::filesystem::path& zoneLayer,
                         const std::string& zoneField, const ZoneTable& table, std::string* error);
  double (*readMetresPerUnit)(const std::filesystem::path& file);
};

// Writes a GeoPackage layer "zones": one multipolygon per zone of the zone
// layer (its features joined), a Zone column and one column per table column.
// A Failure with the reason leaves no file.
void WriteZoneGeoPackage(const std::filesystem::path& geopackage, const std::filesystem::path& zoneLayer,
                         const std::string& zoneField, const ZoneTable& table);

// The module's functions, loaded from beside the program once; a Failure with
// the reason when the module cannot be loaded.
const GisFunctions& LoadGisModule();

// Calls one of the module's functions, which tell a failure by false and a
// reason, and turns that into a Failure: the module's plain status values stop here.
template <class Call>
void CallGisModule(Call&& call) {
  std::string error;
  if (!call(LoadGisModule(), &error)) throw Failure(error);
}

// The other side of CallGisModule, in the module: runs the work, which throws
// a Failure, and hands its message over the C table as false and a reason.
template <class Work>
bool ReportingFailure(std::string* error, Work&& work) {
  try {
    work();
    return true;
  } catch (const Failure& failure) {
    *error = failure.what();
    return false;
  }
}

// The module's own definitions of the functions above.
namespace gis {
bool ReadFieldNames(const std::filesystem::path& file, std::vector<std::string>* names, std::string* error);
bool ReadFeatures(const std::filesystem::path& file, const std::string& fieldName, std::vector<LayerFeature>* features,
                  std::string* error);
bool WriteVoronoiLayer(const std::filesystem::path& shapefile, const std::vector<ZoneSite>& sites, bool islands,
                       std::string* error);
bool WriteZoneTable(const std::filesystem::path& geopackage, const std::filesystem::path& zoneLayer,
                    const std::string& zoneField, const ZoneTable& table, std::string* error);
double ReadMetresPerUnit(const std::filesystem::path& file);
}  // namespace gis

}  // namespace forecast::mapping

// The module's one entry point.
extern "C" const forecast::mapping::GisFunctions* ForecastGisFunctions();
