/*
 * Carries out the map-prep and adjacency command lines and holds the printing they share with the
 * map command. Each command turns the outcome of its work into lines on out and err and returns 0
 * when done, 2 when the zone field must be chosen, and 1 on a failure. The adjacency command reads
 * any polygon layer directly and prints its neighbour lines without preparing any map data.
 */
#include "mapping/map_commands.h"

#include "gis/adjacency.h"
#include "mapping/map_prep.h"
#include "mapping/zone_layer.h"

#include <cstdio>

namespace forecast::mapping {

namespace {

// Zone numbers are 16-bit throughout the suite.
constexpr int kLargestZoneNumber = 32767;

// Formats the time with three decimals, for example 1.25 as "1.250 s".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", seconds);
  return text;
}

}  // namespace

void PrintZoneFieldChoice(const MapPrepResult& result, const std::string& option, std::ostream& out,
                          std::ostream& err) {
  // The reason the tried field failed goes to err, before the list of fields on out; the suggested
  // field in the list is marked.
  if (!result.fieldProblem.empty()) err << "forecast: " << result.fieldProblem << '\n';
  out << "Choose the field of Zone.shp that holds the zone numbers with " << option << ". The fields:\n";
  for (const std::string& field : result.offeredFields) {
    out << "  " << field << (field == result.suggestedField ? "  (holds the zone numbers)" : "") << '\n';
  }
}

void PrintLeftOutRuns(const std::vector<LeftOutRun>& leftOut, std::ostream& err) {
  for (const LeftOutRun& run : leftOut) err << "forecast: run " << run.code << " is left off the map. " << run.why << '\n';
}

int RunMapPrepCommand(const std::filesystem::path& appFolder, const std::string& zoneField, std::ostream& out,
                      std::ostream& err, platform::MessageSink& messages, const ResultsCurrentTest& resultsCurrent) {
  // Each finished step is printed with its time as the preparation goes on, before the outcome is
  // known.
  const MapPrepResult result = PrepareMapData(
      std::filesystem::absolute(appFolder), zoneField, messages,
      [&](const std::string& step, double seconds) { out << step << ": " << Seconds(seconds) << '\n'; },
      resultsCurrent);
  for (const LayerNote& note : result.notes) err << "zone layer: " << note.text << '\n';
  PrintLeftOutRuns(result.leftOut, err);
  // Built lists the databases written, and Current means nothing was rebuilt; both return 0.
  // Failed falls through to the final return of 1.
  switch (result.outcome) {
    case MapPrepResult::Outcome::Built:
      for (const auto& database : result.databases) out << "written: " << database.string() << '\n';
      return 0;
    case MapPrepResult::Outcome::Current:
      out << "The density databases are current; nothing to rebuild.\n";
      return 0;
    case MapPrepResult::Outcome::NeedsZoneField:
      PrintZoneFieldChoice(result, "--zone-field NAME", out, err);
      return 2;
    case MapPrepResult::Outcome::Failed:
      break;
  }
  return 1;
}

int RunAdjacencyCommand(const std::filesystem::path& layerFile, const std::string& field, std::ostream& out,
                        std::ostream& err) {
  std::vector<LayerFeature> features;
  try {
    // A layer or field that cannot be read ends the command with 1 and prints no lines.
    features = ReadLayerFeatures(layerFile, field);
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << '\n';
    return 1;
  }
  // The expected zones run up to the highest number the layer holds, because no region says how
  // many zones there are.
  const Adjacency adjacency = FindAdjacentNeighbors(features, kLargestZoneNumber, ExpectedZones::UpToHighestHeld);
  for (const LayerNote& note : adjacency.notes) err << note.text << '\n';
  std::string text;
  // The lines end in CRLF; the layer's notes go to err apart from them.
  for (const std::string& line : adjacency.lines) text += line + "\r\n";
  out << text;
  out.flush();
  return 0;
}

}  // namespace forecast::mapping
