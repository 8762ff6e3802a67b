#pragma once

#include "gis/adjacency.h"
#include "mapping/mapping_data.h"
#include "mapping/zone_layer.h"
#include "platform/messages.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forecast::mapping {

// What the preparation of the map data came to.
struct MapPrepResult {
  enum class Outcome { Built, Current, NeedsZoneField, Failed };
  Outcome outcome = Outcome::Failed;
  std::vector<std::string> offeredFields;          // with NeedsZoneField: the fields to choose from
  std::string suggestedField;                      // with NeedsZoneField: the field holding the zones 1..Z, if any
  std::string failedField;                         // with NeedsZoneField: the field tried, when one failed
  std::string fieldProblem;                        // why it failed, naming it
  std::vector<std::filesystem::path> databases;    // with Built: the density databases written
  std::vector<LayerNote> notes;                    // faults of the zone layer and how they were handled
  std::filesystem::path faultsFile;                // the whole list of them, when there are any and it was written
  std::vector<LeftOutRun> leftOut;                 // runs whose results are not current, left off the map
};

// Called after every step with its name and its time in seconds.
using StepReporter = std::function<void(const std::string& step, double seconds)>;

// Everything the map reads: settings, run list, conversion of the GIS print
// files, the freshness test of the density databases and, when they are out of
// date, the zone layer, the zone values, the neighbour search with
// adjacency.txt and the three density databases. The zone field comes from
// zoneField when given (one other than the kept one makes the databases out of
// date), else from shapefileJoinField.txt. A field is kept in that file only
// once the databases were built with it. With no field, or one whose values
// are not the zone numbers 1 to Z (a kept one is then forgotten), the result
// lists the fields to offer and suggests the one that holds the zone numbers.
MapPrepResult PrepareMapData(const std::filesystem::path& appFolder, const std::string& zoneField,
                             platform::MessageSink& messages, const StepReporter& reportStep = {},
                             const ResultsCurrentTest& resultsCurrent = {});

// The faults of the zone layer for a message that fits on a screen: the first
// `shownOfEachKind` of each kind, in the order the kinds were met, each kind
// followed by how many more it has; then the file that holds them all.
std::string LayerFaultsText(const std::vector<LayerNote>& notes, const std::filesystem::path& faultsFile,
                            size_t shownOfEachKind = 5);

// Writes every fault of the zone layer, one a line, to
// VORAN_SYS/zone-layer-faults.txt and returns its path; with no faults an
// earlier list is removed, so that none is taken for this layer's. An empty
// path when the file cannot be written: the map goes on without it.
std::filesystem::path WriteLayerFaults(const std::filesystem::path& appFolder, const std::vector<LayerNote>& notes);
inline constexpr const char* kLayerFaultsFile = "zone-layer-faults.txt";

// Why a zone field's features cannot be the zones 1..zones ("does not hold
// ..."); nothing when every zone number has a feature.
std::optional<std::string> ZoneFieldProblem(const std::vector<LayerFeature>& features, int zones);

// The first of the fields whose values are all zone numbers 1..zones, each
// of them present; "" when none is.
std::string SuggestedZoneField(const std::filesystem::path& layer, const std::vector<std::string>& fields, int zones);

}  // namespace forecast::mapping
