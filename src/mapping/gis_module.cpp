/*
 * Loads the GIS module once per process and passes layer reads and writes through its table of
 * functions. Every call here first goes through LoadGisModule, so a module that cannot be loaded
 * makes each read fail or return zero and makes each write fail or throw. The GeoPackage write
 * goes to a temporary file that is renamed into place only once the module has written it.
 */
#include "mapping/gis_module.h"

#include "platform/failure.h"
#include "platform/output_file.h"
#include "platform/process_runner.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>

namespace forecast::mapping {

namespace {

constexpr const char* kModuleName = "libforecast_gis.so";

}  // namespace

// The first call does the loading; every later call returns the same table or, when loading
// failed, reports the same reason.
const GisFunctions* LoadGisModule(std::string* error) {
  static std::once_flag once;
  static const GisFunctions* functions = nullptr;
  static std::string reason;
  std::call_once(once, [] {
    const std::filesystem::path module = platform::InstalledProgramsFolder() / kModuleName;
    // The installed programs folder is tried first; the bare name is then tried on the system
    // library search path.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = dlopen(kModuleName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      // The reason names the path in the installed folder, even when the bare-name lookup was the
      // last one tried.
      reason = "The GIS module " + module.string() + " cannot be loaded" + (why ? std::string(": ") + why : "") + ".";
      return;
    }
    using Entry = const GisFunctions* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "ForecastGisFunctions"));
    if (!entry) {
      reason = "The GIS module " + module.string() + " has no entry point.";
      return;
    }
    // The table the module returns is used as is for the rest of the process.
    functions = entry();
  });
  if (!functions && error) *error = reason;
  return functions;
}

std::optional<std::vector<std::string>> ReadLayerFieldNames(const std::filesystem::path& file, std::string* error) {
  const GisFunctions* gis = LoadGisModule(error);
  std::vector<std::string> names;
  if (!gis || !gis->readFieldNames(file, &names, error)) return std::nullopt;
  return names;
}

// Returns 0 when the module cannot be loaded; any loading reason is dropped.
double ReadLayerMetresPerUnit(const std::filesystem::path& file) {
  std::string error;
  const GisFunctions* gis = LoadGisModule(&error);
  return gis ? gis->readMetresPerUnit(file) : 0;
}

bool ReadLayerFeatures(const std::filesystem::path& file, const std::string& fieldName,
                       std::vector<LayerFeature>* features, std::string* error) {
  // Cleared first, so a caller sees no features from an earlier read when this read fails.
  features->clear();
  const GisFunctions* gis = LoadGisModule(error);
  return gis && gis->readFeatures(file, fieldName, features, error);
}

void WriteVoronoiZoneLayer(const std::filesystem::path& shapefile, const std::vector<ZoneSite>& sites, bool islands) {
  std::string error;
  const GisFunctions* gis = LoadGisModule(&error);
  // The Failure carries the module's reason, or the loading reason when the module could not be
  // loaded.
  if (!gis || !gis->writeVoronoiLayer(shapefile, sites, islands, &error)) throw Failure(error);
}

}  // namespace forecast::mapping

namespace forecast::mapping {

bool WriteZoneGeoPackage(const std::filesystem::path& geopackage, const std::filesystem::path& zoneLayer,
                         const std::string& zoneField, const ZoneTable& table, std::string* error) {
  const GisFunctions* gis = LoadGisModule(error);
  if (!gis) return false;
  // Written beside and renamed into place: a failure leaves no file, not even an empty one.
  platform::TemporaryOutput temporary(geopackage);
  if (!gis->writeZoneTable(temporary.Path(), zoneLayer, zoneField, table, error)) {
    // The reason names the file the user asked for, not the temporary one.
    const std::string written = temporary.Path().string();
    // Each occurrence of the temporary path in the reason is replaced by the path the user asked
    // for.
    for (size_t at = error->find(written); at != std::string::npos; at = error->find(written, at)) {
      error->replace(at, written.size(), geopackage.string());
    }
    return false;
  }
  // A commit that fails replaces any reason already held with a message naming the requested file.
  if (!temporary.Commit()) {
    *error = "The zones cannot be written to " + geopackage.string() + ".";
    return false;
  }
  return true;
}

}  // namespace forecast::mapping
