#pragma once

#include "platform/messages.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace forecast::mapping {

// What the preparation of the map data came to.
struct MapPrepResult {
  enum class Outcome { Built, Current, NeedsZoneField, Failed };
  Outcome outcome = Outcome::Failed;
  std::vector<std::string> offeredFields;          // with NeedsZoneField: the fields to choose from
  std::vector<std::filesystem::path> databases;    // with Built: the density databases written
  std::vector<std::string> notes;                  // faults of the zone layer and how they were handled
};

// Called after every step with its name and its time in seconds.
using StepReporter = std::function<void(const std::string& step, double seconds)>;

// Everything the map reads: settings, run list, conversion of the GIS print
// files, the freshness test of the density databases and, when they are out of
// date, the zone layer, the zone values, the neighbour search with
// adjacency.txt and the three density databases. The zone field comes from
// zoneField when given (and is then kept in shapefileJoinField.txt; one other
// than the kept one makes the databases out of date), else from that file;
// with neither the result lists the fields to offer.
MapPrepResult PrepareMapData(const std::filesystem::path& appFolder, const std::string& zoneField,
                             platform::MessageSink& messages, const StepReporter& reportStep = {});

}  // namespace forecast::mapping
