// The neighbour search: which zones of a layer touch which.
#include "gis/adjacency.h"

#include "gis/geos_work.h"
#include "platform/app_path.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <geos_c.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace forecast::mapping {

namespace {

// A planner knows a shape by its zone; the layer's own (0-based) feature
// number follows to find it in a GIS.
std::string FeatureName(const LayerFeature& feature) {
  if (feature.zoneValue) return "Zone " + std::to_string(*feature.zoneValue) + " (feature " + std::to_string(feature.number) + ")";
  return "Feature " + std::to_string(feature.number);
}

// The same without the zone, for the notes that are about the zone number itself.
std::string FeatureNumber(const LayerFeature& feature) { return "Feature " + std::to_string(feature.number); }

// The shape as GEOS reads it; an invalid one (a ring crossing itself, a
// collapsed ring) is repaired without losing any of its lines, so the repair
// never changes who touches whom.
GEOSGeometry* ReadShape(GeosWork& geos, const LayerFeature& feature, std::vector<LayerNote>* notes) {
  if (!feature.shapeProblem.empty()) {
    notes->push_back({LayerNote::Kind::MissingShape, FeatureName(feature) + " " + feature.shapeProblem + "; a zone must be an area, so it is left out."});
    return nullptr;
  }
  if (feature.wkb.empty()) {
    notes->push_back({LayerNote::Kind::MissingShape, FeatureName(feature) + " has no shape; its zone has no neighbours through it."});
    return nullptr;
  }
  GEOSGeometry* shape = geos.Keep(GEOSGeomFromWKB_buf_r(geos.Handle(), feature.wkb.data(), feature.wkb.size()));
  if (!shape) {
    notes->push_back({LayerNote::Kind::MissingShape, FeatureName(feature) + " has a shape that cannot be read (" + geos.LastError() + "); it is left out."});
    return nullptr;
  }
  if (GEOSisEmpty_r(geos.Handle(), shape) == 1) {
    notes->push_back({LayerNote::Kind::MissingShape, FeatureName(feature) + " has an empty shape; its zone has no neighbours through it."});
    return nullptr;
  }
  if (GEOSisValid_r(geos.Handle(), shape) != 1) {
    char* reason = GEOSisValidReason_r(geos.Handle(), shape);
    const std::string why = reason ? reason : "invalid";
    if (reason) GEOSFree_r(geos.Handle(), reason);
    GEOSGeometry* repaired = geos.Keep(GEOSMakeValid_r(geos.Handle(), shape));
    if (repaired) {
      notes->push_back({LayerNote::Kind::InvalidShape, FeatureName(feature) + " has an invalid shape (" + why + "); it was repaired for the search."});
      return repaired;
    }
    notes->push_back({LayerNote::Kind::InvalidShape, FeatureName(feature) + " has an invalid shape (" + why + "); it is searched as it stands."});
  }
  return shape;
}

}  // namespace

Adjacency FindAdjacentNeighbors(const std::vector<LayerFeature>& features, int maxZone, ExpectedZones expected) {
  Adjacency result;
  GeosWork geos;
  GEOSContextHandle_t h = geos.Handle();

  // Zone numbers first: a feature without a usable one takes no part.
  std::vector<int> zones(features.size(), 0);
  for (size_t i = 0; i < features.size(); ++i) {
    const LayerFeature& feature = features[i];
    if (!feature.zoneValue) {
      result.notes.push_back({LayerNote::Kind::ZoneNumber, FeatureNumber(feature) + (feature.zoneText.empty() ? " has no zone number"
                                                                              : " has the zone value \"" +
                                                                                    feature.zoneText +
                                                                                    "\", which is not a zone number") +
                             "; it is left out."});
    } else if (*feature.zoneValue < 1 || *feature.zoneValue > maxZone) {
      result.notes.push_back({LayerNote::Kind::ZoneNumber, FeatureNumber(feature) + " has the zone number " + std::to_string(*feature.zoneValue) +
                             ", outside 1 to " + std::to_string(maxZone) + "; it is left out."});
    } else {
      zones[i] = static_cast<int>(*feature.zoneValue);
    }
  }

  // A zone number on several features is allowed (islands), but when a zone
  // is missing a typing slip is the likely cause: the features that share a
  // number are named with the missing zones.
  std::map<int, std::vector<size_t>> featuresOfZone;
  for (size_t i = 0; i < features.size(); ++i) {
    if (zones[i] != 0) featuresOfZone[zones[i]].push_back(i);
  }
  const int highestExpected =
      expected == ExpectedZones::UpToMax ? maxZone : (featuresOfZone.empty() ? 0 : featuresOfZone.rbegin()->first);
  std::vector<std::string> missing;
  for (int zone = 1; zone <= highestExpected; ++zone) {
    if (featuresOfZone.count(zone) == 0) missing.push_back(std::to_string(zone));
  }
  for (const auto& [zone, holders] : featuresOfZone) {
    if (holders.size() < 2 || missing.empty()) continue;
    std::vector<std::string> numbers;
    for (size_t k : holders) numbers.push_back(std::to_string(features[k].number));
    result.notes.push_back({LayerNote::Kind::SharedZone, "Features " + platform::ListInWords(numbers) + " all have the zone number " +
                           std::to_string(zone) + ", while no feature has the zone number " +
                           platform::ListInWords(missing) + "; is one of them mistyped?"});
  }

  std::vector<GEOSGeometry*> shapes(features.size(), nullptr);
  GeosIndex tree(geos);
  for (size_t i = 0; i < features.size(); ++i) {
    if (zones[i] == 0) continue;
    shapes[i] = ReadShape(geos, features[i], &result.notes);
    if (shapes[i]) tree.Insert(shapes[i], i);
  }

  std::vector<size_t> candidates;
  std::map<int, std::set<int>> seen;
  for (size_t i = 0; i < features.size(); ++i) {
    if (zones[i] == 0) continue;
    const int zone = zones[i];
    std::vector<int>& list = result.neighbours[zone];
    std::string line = std::to_string(zone);
    if (shapes[i]) {
      candidates = tree.Query(shapes[i]);
      // Layer order, so the file does not depend on the tree's inner order.
      std::sort(candidates.begin(), candidates.end());
      // Prepared once per feature and freed after its search, so memory stays flat.
      std::unique_ptr<const GEOSPreparedGeometry, std::function<void(const GEOSPreparedGeometry*)>> prepared(
          GEOSPrepare_r(h, shapes[i]), [h](const GEOSPreparedGeometry* p) { GEOSPreparedGeom_destroy_r(h, p); });
      for (size_t j : candidates) {
        if (zones[j] == zone) continue;
        char touches = prepared ? GEOSPreparedIntersects_r(h, prepared.get(), shapes[j]) : 2;
        if (touches == 2) touches = GEOSIntersects_r(h, shapes[i], shapes[j]);
        if (touches == 2) {
          result.notes.push_back({LayerNote::Kind::Contact, "Whether " + FeatureName(features[i]) + " and " + FeatureName(features[j]) +
                                 " touch cannot be decided (" + geos.LastError() + "); they are taken as apart."});
          continue;
        }
        if (touches != 1) continue;
        line += " " + std::to_string(zones[j]);
        if (seen[zone].insert(zones[j]).second) list.push_back(zones[j]);
      }
    }
    result.lines.push_back(std::move(line));
  }
  return result;
}

bool WriteAdjacencyFile(const std::filesystem::path& appFolder, const Adjacency& adjacency) {
  return platform::WriteTextLines(platform::ResolveAppPath(appFolder, "\\VORAN_SYS\\adjacency.txt"), adjacency.lines);
}

}  // namespace forecast::mapping
