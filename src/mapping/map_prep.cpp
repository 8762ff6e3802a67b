/*
 * Prepares a region's map data: settings, run list, CSV conversion, a freshness test, the zone
 * field, the zone values, the adjacency and the three density databases, in that order. Prepare
 * throws at the first failure. PrepareMapData catches the failure, shows it on the message sink
 * and marks the result Failed, keeping the run list, notes and fields gathered until then. When
 * the databases are current, Prepare stops before reading the layer. When the zone field is
 * missing or faulty, it stops with the fields to choose from and a suggested one instead of
 * failing. The field helpers here also explain why a field does not fit the zones.
 */
#include "mapping/map_prep.h"

#include "gis/adjacency.h"
#include "mapping/csv_conversion.h"
#include "mapping/densities.h"
#include "mapping/mapping_data.h"
#include "mapping/mapping_errors.h"
#include "mapping/mapping_settings.h"
#include "mapping/zone_layer.h"

#include "platform/app_path.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace forecast::mapping {

namespace {

// Reports each step's time since the timer was made or since the last Done, then restarts the
// clock; an empty reporter is skipped. It holds the reporter by reference, so the reporter must
// outlive the timer.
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

// The zone numbers 1..Z that no feature of the field holds.
std::vector<int> MissingZones(const std::vector<LayerFeature>& features, int zones) {
  // The vector is sized zones + 1 so that it can be indexed by zone number; a zone count of zero
  // or less gives no missing zones.
  std::vector<bool> found(static_cast<size_t>(std::max(zones, 0)) + 1, false);
  for (const LayerFeature& feature : features) {
    // Values outside 1..zones and features without a value are ignored here, so they never count
    // as a held zone.
    if (feature.zoneValue && *feature.zoneValue >= 1 && *feature.zoneValue <= zones) {
      found[static_cast<size_t>(*feature.zoneValue)] = true;
    }
  }
  std::vector<int> missing;
  for (int z = 1; z <= zones; ++z) {
    if (!found[static_cast<size_t>(z)]) missing.push_back(z);
  }
  return missing;
}

}  // namespace

// Returns nothing when every zone 1..Z is held by some feature; duplicated or out-of-range values
// alone do not make it fail. For example, with 3 zones and features holding 1 and 1, zones 2 and 3
// are missing, and zone 1 is reported as shared by both features.
std::optional<std::string> ZoneFieldProblem(const std::vector<LayerFeature>& features, int zones) {
  const std::vector<int> missing = MissingZones(features, zones);
  if (missing.empty()) return std::nullopt;
  const std::string range = "the zone numbers 1 to " + std::to_string(zones);
  // When no zone is held at all, the short message is given without causes.
  if (static_cast<int>(missing.size()) == zones) return "does not hold " + range + ": no feature has one of them.";
  std::vector<std::string> missingNumbers;
  for (int zone : missing) missingNumbers.push_back(std::to_string(zone));
  std::string text = "does not hold all of " + range + ": no feature has zone" + (missing.size() == 1 ? " " : "s ") +
                     platform::ListInWords(missingNumbers);
  // The likely causes, each named: a feature without a zone number, and
  // features that share one (a typing slip; islands share one too).
  std::vector<std::string> withoutZone;
  // Keyed by the zone value, out-of-range values included, so the shared zones are listed in
  // ascending order.
  std::map<long long, std::vector<std::string>> featuresOfZone;
  for (const LayerFeature& feature : features) {
    if (feature.zoneValue) {
      featuresOfZone[*feature.zoneValue].push_back(std::to_string(feature.number));
    } else {
      withoutZone.push_back(std::to_string(feature.number));
    }
  }
  if (!withoutZone.empty()) {
    text += withoutZone.size() == 1 ? "; feature " + withoutZone.front() + " has no zone number"
                                    : "; features " + platform::ListInWords(withoutZone) + " have no zone number";
  }
  std::vector<std::string> shared;
  for (const auto& [zone, holders] : featuresOfZone) {
    if (holders.size() > 1) shared.push_back(std::to_string(zone) + " (features " + platform::ListInWords(holders) + ")");
  }
  if (!shared.empty()) text += "; zones on more than one feature: " + platform::ListInWords(shared);
  return text + ".";
}

// Returns the first field, in the given order, whose every feature holds a value in 1..zones and
// which holds every zone; otherwise an empty string.
std::string SuggestedZoneField(const std::filesystem::path& layer, const std::vector<std::string>& fields, int zones) {
  for (const std::string& field : fields) {
    std::vector<LayerFeature> features;
    try {
      features = ReadLayerFeatures(layer, field);
    } catch (const Failure&) {
      continue;  // a field that cannot be read is no suggestion
    }
    if (features.empty()) continue;
    const bool allZones = std::all_of(features.begin(), features.end(), [zones](const LayerFeature& feature) {
      return feature.zoneValue && *feature.zoneValue >= 1 && *feature.zoneValue <= zones;
    });
    // The first test refuses stray values, and the second refuses zones that no feature holds.
    if (allZones && MissingZones(features, zones).empty()) return field;
  }
  return {};
}

// The kinds are listed in the order they first appear, each with at most shownOfEachKind notes:
// seven notes of one kind with five shown give five lines and "... and 2 more of this kind."
std::string LayerFaultsText(const std::vector<LayerNote>& notes, const std::filesystem::path& faultsFile, size_t shownOfEachKind) {
  std::string text = "The zone layer Zone.shp has faults; the neighbour search went on as follows:";
  std::vector<LayerNote::Kind> kinds;
  for (const LayerNote& note : notes) {
    if (std::find(kinds.begin(), kinds.end(), note.kind) == kinds.end()) kinds.push_back(note.kind);
  }
  for (LayerNote::Kind kind : kinds) {
    size_t count = 0;
    for (const LayerNote& note : notes) {
      if (note.kind != kind) continue;
      if (count++ < shownOfEachKind) text += "\n" + note.text;
    }
    if (count > shownOfEachKind) text += "\n... and " + std::to_string(count - shownOfEachKind) + " more of this kind.";
  }
  // The sentence naming the file is left out when no faults file was written.
  if (!faultsFile.empty()) {
    text += "\n\nThe whole list (" + platform::CountOf(static_cast<long long>(notes.size()), "fault") + ") is in " +
            faultsFile.string() + ".";
  }
  return text;
}

// No notes removes any earlier faults file and returns an empty path; a failed write also returns
// an empty path.
std::filesystem::path WriteLayerFaults(const std::filesystem::path& appFolder, const std::vector<LayerNote>& notes) {
  const std::filesystem::path file = platform::ResolveAppPath(appFolder, std::string("\\VORAN_SYS\\") + kLayerFaultsFile);
  if (notes.empty()) {
    platform::RemoveFileIfExists(file);
    return {};
  }
  std::vector<std::string> lines = {"Faults of the zone layer Zone.shp and how the neighbour search went on:"};
  for (const LayerNote& note : notes) lines.push_back(note.text);
  return platform::WriteTextLines(file, lines) ? file : std::filesystem::path();
}

namespace {

// The preparation itself; a failure throws, keeping in `result` the notes found so far.
void Prepare(const std::filesystem::path& appFolder, const std::string& zoneField, platform::MessageSink& messages,
             const StepReporter& reportStep, const ResultsCurrentTest& resultsCurrent, MapPrepResult& result) {
  StepTimer timer(reportStep);

  MappingSettings settings;
  LoadSettingsVars(appFolder, &settings);
  timer.Done("settings");

  std::vector<MappingRun> runs;
  // Runs whose results are not current are put in result.leftOut instead of being mapped.
  LoadPoliciesFromDB(appFolder, settings, &runs, resultsCurrent, &result.leftOut);
  timer.Done("run list (" + platform::CountOf(static_cast<long long>(runs.size()), "run") +
             (result.leftOut.empty() ? std::string() : ", " + std::to_string(result.leftOut.size()) + " left out") + ")");

  ConvertVoranFilesToCSV(appFolder, CsvConversion::GisPrintFiles);
  timer.Done("conversion");

  // A zone field other than the one the databases were built with changes who neighbours whom.
  const std::string kept = KeptZoneFieldName(appFolder);
  // Without any field the map cannot be drawn, whatever the databases say.
  const bool fieldChanged = zoneField.empty() ? kept.empty() : zoneField != kept;
  const bool outOfDate = DBsOutOfDate(appFolder, settings, runs, messages) || fieldChanged;
  timer.Done("freshness test");
  // The layer is not touched when the databases are current and the field is unchanged.
  if (!outOfDate) {
    result.outcome = MapPrepResult::Outcome::Current;
    return;
  }

  const std::filesystem::path layer = ZoneLayerPath(appFolder);
  if (!std::filesystem::exists(layer)) throw MappingFailure("Error in Find Adjacent Neighbors: Zone shapefile not found.");
  std::string field = zoneField;
  if (field.empty()) {
    // A kept name that cannot be read is said, and the planner is asked for one.
    platform::ShowingFailure(messages, [&] { field = LoadZoneFieldName(appFolder).value_or(""); });
  }
  std::vector<LayerFeature> features;
  std::string problem;
  if (!field.empty()) {
    try {
      features = ReadLayerFeatures(layer, field);
    } catch (const Failure&) {
      problem = "The field " + field + " is not in " + layer.filename().string() + ".";
    }
    if (problem.empty()) {
      if (const std::optional<std::string> fault = ZoneFieldProblem(features, settings.zones)) {
        problem = "The field " + field + " of " + layer.filename().string() + " " + *fault;
      }
    }
  }
  // A missing or faulty field ends the preparation as NeedsZoneField, not as a failure.
  if (field.empty() || !problem.empty()) {
    // A kept field that no longer works is forgotten, so that the next start asks again.
    if (!problem.empty() && field == kept) platform::RemoveFileIfExists(ZoneFieldFile(appFolder));
    std::vector<std::string> fields;
    try {
      fields = ReadLayerFieldNames(layer);
    } catch (const Failure& failure) {
      // A layer whose field names cannot be read is a failure of the preparation itself.
      throw MappingFailure(failure.what());
    }
    result.offeredFields = OfferedZoneFields(fields);
    result.suggestedField = SuggestedZoneField(layer, result.offeredFields, settings.zones);
    // failedField is empty when no field was tried at all.
    result.failedField = problem.empty() ? std::string() : field;
    result.fieldProblem = problem;
    result.outcome = MapPrepResult::Outcome::NeedsZoneField;
    return;
  }
  timer.Done("zone layer (" + std::to_string(features.size()) + " features)");

  ZoneVariables variables;
  // The zone values are read only after the field has passed its checks.
  ReadDBs(appFolder, settings, runs, &variables, messages);
  timer.Done("zone values");

  // The neighbour search uses the zone count of the settings.
  const Adjacency adjacency = FindAdjacentNeighbors(features, settings.zones);
  result.notes = adjacency.notes;
  // The notes and the faults file are kept in the result even when writing adjacency.txt fails on
  // the next line.
  result.faultsFile = WriteLayerFaults(appFolder, result.notes);
  if (!WriteAdjacencyFile(appFolder, adjacency)) {
    throw MappingFailure("The file adjacency.txt cannot be written in " + appFolder.string() + ".");
  }
  timer.Done("adjacency");

  Densities densities;
  ComputeWeightedDensitiesAndDensityGradient(settings, runs, variables, adjacency.neighbours, &densities);
  // One database is written for each density type, and its path is added to the result as soon as
  // it is written.
  for (const char* type : kDensityTypes) {
    SaveMappingOptionDB(appFolder, type, settings, runs, densities);
    result.databases.push_back(DensityDatabasePath(appFolder, type));
  }
  timer.Done("densities");
  // The field has worked: it is kept for the next start.
  if (field != kept && !SaveZoneFieldName(appFolder, field)) {
    throw MappingFailure("The zone field name cannot be written to " + ZoneFieldFile(appFolder).string() + ".");
  }
  result.outcome = MapPrepResult::Outcome::Built;
}

}  // namespace

MapPrepResult PrepareMapData(const std::filesystem::path& appFolder, const std::string& zoneField,
                             platform::MessageSink& messages, const StepReporter& reportStep,
                             const ResultsCurrentTest& resultsCurrent) {
  MapPrepResult result;
  // A failure thrown from Prepare is shown on the sink, and the result is marked Failed but keeps
  // whatever Prepare had filled in.
  if (!platform::ShowingFailure(messages,
                                [&] { Prepare(appFolder, zoneField, messages, reportStep, resultsCurrent, result); })) {
    result.outcome = MapPrepResult::Outcome::Failed;
  }
  return result;
}

}  // namespace forecast::mapping
