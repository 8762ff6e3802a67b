#pragma once
// The neighbour search: which zones of a layer touch which.

#include "gis/layer_reading.h"

#include <map>
#include <string>
#include <vector>

namespace forecast::mapping {

// A fault of the layer met and how it was handled, in one sentence, with its
// kind, so that a long list can show some of each kind.
struct LayerNote {
  enum class Kind {
    ZoneNumber,    // no usable zone number: the feature is left out
    SharedZone,    // a zone number on several features while zones are missing
    MissingShape,  // no shape, an empty or unreadable one, or no area
    InvalidShape,  // a shape that crosses itself or collapses
    Contact,       // whether two shapes touch cannot be decided
  };
  Kind kind = Kind::ZoneNumber;
  std::string text;
};

// Who touches whom in a zone layer.
struct Adjacency {
  // One line per feature with a usable zone number, in layer order: the zone,
  // then a blank and the zone of every other-zone feature its shape
  // intersects, in layer order (a neighbour of two features appears twice).
  std::vector<std::string> lines;
  // Per zone, the distinct neighbouring zones over all of its features, in the
  // order first met. A zone without neighbours has an empty list.
  std::map<int, std::vector<int>> neighbours;
  // The layer's faults met and how they were handled, one sentence each.
  std::vector<LayerNote> notes;
};

// Which zones a layer ought to hold: all of 1..maxZone when the region's zone
// count is known, else only those up to the highest number the layer holds
// (a layer read on its own may be any part of a region).
enum class ExpectedZones { UpToMax, UpToHighestHeld };

// Finds every feature's neighbours: two shapes are neighbours when they share
// at least one point, so a common edge, a single common corner or an overlap
// all count. Zone values must lie in 1..maxZone; other features are named in
// the notes and left out.
Adjacency FindAdjacentNeighbors(const std::vector<LayerFeature>& features, int maxZone,
                                ExpectedZones expected = ExpectedZones::UpToMax);

// Writes the lines to VORAN_SYS\adjacency.txt.
bool WriteAdjacencyFile(const std::filesystem::path& appFolder, const Adjacency& adjacency);

}  // namespace forecast::mapping
