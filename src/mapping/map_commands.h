#pragma once

#include "mapping/map_prep.h"
#include "platform/messages.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace forecast::mapping {

// The fields to choose the zone field from, the one holding the zone numbers
// marked, after the reason the tried field failed (on err).
void PrintZoneFieldChoice(const MapPrepResult& result, const std::string& option, std::ostream& out, std::ostream& err);

// One line per run left off the map: why, and the command that mends it.
void PrintLeftOutRuns(const std::vector<LeftOutRun>& leftOut, std::ostream& err);

// forecast map-prep: prepares the map data and prints one line per step with
// its time, then the databases written; the runs left off the map are named
// on err with their reason. 0 when done or current, 2 when the
// zone field must be chosen (the fields are listed), 1 on a failure.
int RunMapPrepCommand(const std::filesystem::path& appFolder, const std::string& zoneField, std::ostream& out,
                      std::ostream& err, platform::MessageSink& messages, const ResultsCurrentTest& resultsCurrent = {});

// forecast adjacency: the adjacency lines of any polygon layer OGR reads;
// the layer's faults go to err.
int RunAdjacencyCommand(const std::filesystem::path& layerFile, const std::string& field, std::ostream& out,
                        std::ostream& err);

}  // namespace forecast::mapping
