// The GIS module's C function table, its loading with dlopen, and the GeoPackage export.
#include "gis/gis_module.h"

#include "platform/failure.h"
#include "platform/process_runner.h"
#include "platform/temporary_file.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>

namespace forecast::mapping {

namespace {

constexpr const char* kModuleName = "libforecast_gis.so";

}  // namespace

const GisFunctions& LoadGisModule() {
  static std::once_flag once;
  static const GisFunctions* functions = nullptr;
  static std::string reason;
  std::call_once(once, [] {
    const std::filesystem::path module = platform::InstalledProgramsFolder() / kModuleName;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = dlopen(kModuleName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      reason = "The GIS module " + module.string() + " cannot be loaded" + (why ? std::string(": ") + why : "") + ".";
      return;
    }
    using Entry = const GisFunctions* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "ForecastGisFunctions"));
    if (!entry) {
      reason = "The GIS module " + module.string() + " has no entry point.";
      return;
    }
    functions = entry();
  });
  if (!functions) throw Failure(reason);
  return *functions;
}

std::vector<std::string> ReadLayerFieldNames(const std::filesystem::path& file) {
  std::vector<std::string> names;
  CallGisModule([&](const GisFunctions& gis, std::string* error) { return gis.readFieldNames(file, &names, error); });
  return names;
}

double ReadLayerMetresPerUnit(const std::filesystem::path& file) {
  try {
    return LoadGisModule().readMetresPerUnit(file);
  } catch (const Failure&) {
    return 0;  // without the module the scale is unknown, as for a layer in degrees
  }
}

std::vector<LayerFeature> ReadLayerFeatures(const std::filesystem::path& file, const std::string& fieldName) {
  std::vector<LayerFeature> features;
  CallGisModule([&](const GisFunctions& gis, std::string* error) {
    return gis.readFeatures(file, fieldName, &features, error);
  });
  return features;
}

void WriteVoronoiZoneLayer(const std::filesystem::path& shapefile, const std::vector<ZoneSite>& sites, bool islands) {
  CallGisModule([&](const GisFunctions& gis, std::string* error) {
    return gis.writeVoronoiLayer(shapefile, sites, islands, error);
  });
}

}  // namespace forecast::mapping

namespace forecast::mapping {

void WriteZoneGeoPackage(const std::filesystem::path& geopackage, const std::filesystem::path& zoneLayer,
                         const std::string& zoneField, const ZoneTable& table) {
  const GisFunctions& gis = LoadGisModule();
  // Written beside and renamed into place: a failure leaves no file, not even an empty one.
  platform::TemporaryOutput temporary(geopackage);
  std::string error;
  if (!gis.writeZoneTable(temporary.Path(), zoneLayer, zoneField, table, &error)) {
    // The reason names the file the user asked for, not the temporary one.
    const std::string written = temporary.Path().string();
    for (size_t at = error.find(written); at != std::string::npos; at = error.find(written, at)) {
      error.replace(at, written.size(), geopackage.string());
    }
    throw Failure(error);
  }
  if (!temporary.Commit()) throw Failure("The zones cannot be written to " + geopackage.string() + ".");
}

}  // namespace forecast::mapping
