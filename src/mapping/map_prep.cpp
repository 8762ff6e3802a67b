#include "mapping/map_prep.h"

#include "mapping/adjacency.h"
#include "mapping/csv_conversion.h"
#include "mapping/densities.h"
#include "mapping/mapping_data.h"
#include "mapping/mapping_settings.h"
#include "mapping/zone_layer.h"

#include <chrono>

namespace forecast::mapping {

namespace {

class StepTimer {
 public:
  explicit StepTimer(const StepReporter& report) : report_(report), start_(std::chrono::steady_clock::now()) {}
  void Done(const std::string& step) {
    const auto now = std::chrono::steady_clock::now();
    if (report_) report_(step, std::chrono::duration<double>(now - start_).count());
    start_ = now;
  }

 private:
  const StepReporter& report_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

MapPrepResult PrepareMapData(const std::filesystem::path& appFolder, const std::string& zoneField,
                             platform::MessageSink& messages, const StepReporter& reportStep) {
  MapPrepResult result;
  StepTimer timer(reportStep);

  MappingSettings settings;
  if (!LoadSettingsVars(appFolder, &settings, messages)) return result;
  timer.Done("settings");

  std::vector<MappingRun> runs;
  if (!LoadPoliciesFromDB(appFolder, settings, &runs, messages)) return result;
  timer.Done("run list (" + std::to_string(runs.size()) + " runs)");

  if (!ConvertVoranFilesToCSV(appFolder, "MappingOptions", messages)) return result;
  timer.Done("conversion");

  // A zone field other than the one the databases were built with changes who neighbours whom.
  bool fieldChanged = false;
  if (!zoneField.empty()) {
    platform::RecordingMessages quiet;
    std::string stored;
    fieldChanged = !LoadZoneFieldName(appFolder, &stored, quiet) || stored != zoneField;
    if (fieldChanged && !SaveZoneFieldName(appFolder, zoneField)) {
      messages.Show("The zone field name cannot be written to " + ZoneFieldFile(appFolder).string() + ".", "");
      return result;
    }
  }
  const bool outOfDate = DBsOutOfDate(appFolder, settings, runs, messages) || fieldChanged;
  timer.Done("freshness test");
  if (!outOfDate) {
    result.outcome = MapPrepResult::Outcome::Current;
    return result;
  }

  const std::filesystem::path layer = ZoneLayerPath(appFolder);
  if (!std::filesystem::exists(layer)) {
    messages.Show("Error in Find Adjacent Neighbors: Zone shapefile not found.", "");
    return result;
  }
  std::string field = zoneField;
  if (field.empty() && !LoadZoneFieldName(appFolder, &field, messages)) {
    std::string error;
    const auto fields = ReadLayerFieldNames(layer, &error);
    if (!fields) {
      messages.Show(error, "");
      return result;
    }
    result.offeredFields = OfferedZoneFields(*fields);
    result.outcome = MapPrepResult::Outcome::NeedsZoneField;
    return result;
  }
  std::vector<LayerFeature> features;
  std::string error;
  if (!ReadLayerFeatures(layer, field, &features, &error)) {
    messages.Show(error, "");
    return result;
  }
  timer.Done("zone layer (" + std::to_string(features.size()) + " features)");

  ZoneVariables variables;
  if (!ReadDBs(appFolder, settings, runs, &variables, messages)) return result;
  timer.Done("zone values");

  const Adjacency adjacency = FindAdjacentNeighbors(features, settings.zones);
  result.notes = adjacency.notes;
  if (!WriteAdjacencyFile(appFolder, adjacency)) {
    messages.Show("The file adjacency.txt cannot be written in " + appFolder.string() + ".", "");
    return result;
  }
  timer.Done("adjacency");

  Densities densities;
  if (!ComputeWeightedDensitiesAndDensityGradient(settings, runs, variables, adjacency.neighbours, &densities,
                                                  messages)) {
    return result;
  }
  for (const char* type : kDensityTypes) {
    if (!SaveMappingOptionDB(appFolder, type, settings, runs, densities, messages)) return result;
    result.databases.push_back(DensityDatabasePath(appFolder, type));
  }
  timer.Done("densities");
  result.outcome = MapPrepResult::Outcome::Built;
  return result;
}

}  // namespace forecast::mapping
