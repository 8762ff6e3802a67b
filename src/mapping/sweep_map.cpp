// The map of a collected sweep: its values, its words and its zones.
#include "mapping/sweep_map.h"

#include "mapping/zone_layer.h"
#include "platform/failure.h"

namespace forecast::mapping {

// ReadSweepMapValues throws the Failure when the file has no such bands, so nothing is titled or
// classed then. A spread map always uses "%" as its unit, whatever the variable's own unit is. A
// median map takes the variable's unit in the region's words.
SweepMap MakeSweepMap(const SweepMapChoice& choice, const SweepContents& contents, const MappingSettings& region) {
  const SweepMapValues read = ReadSweepMapValues(choice.file, choice.variable, choice.year, choice.measure);
  SweepMap map;
  map.values = read.values;
  MapView& view = map.view;
  view.title = QString::fromStdString(SweepVariableCaption(contents, region, choice.variable));
  // E.g. "Sweep bands.gpkg, 2030", the file's name without its folder.
  const QString sweep = QStringLiteral("Sweep %1, %2").arg(QString::fromStdString(choice.file.filename().string())).arg(choice.year);
  if (choice.measure == SweepMeasure::Spread) {
    view.subtitle = QStringLiteral("%1: spread of %2 members (10th to 90th percentile, in percent of the median)")
                        .arg(sweep)
                        .arg(read.members);
    view.unit = QStringLiteral("%");
  } else {
    view.subtitle = QStringLiteral("%1: median of %2 members").arg(sweep).arg(read.members);
    view.unit = QString::fromStdString(SweepVariableUnit(contents, region, choice.variable));
  }
  // Classes are computed from the values just read, with the chosen method and count.
  view.bounds = ClassBounds(map.values, choice.method, choice.classes);
  view.method = QStringLiteral("Classes by ") + QString::fromStdString(ClassMethodName(choice.method));
  return map;
}

// A sweep GeoPackage holding its own zones is read by the field "Zone"; otherwise the region
// folder must supply the layer.
ZoneShapes ReadSweepZoneShapes(const std::filesystem::path& file, int zones, const std::filesystem::path& appFolder) {
  if (SweepHoldsZones(file)) {
    ZoneShapes shapes = ToZoneShapes(ReadLayerFeatures(file, "Zone"), zones);
    shapes.metresPerUnit = ReadLayerMetresPerUnit(file);
    return shapes;
  }
  // With no region folder there is no layer to fall back on, so the Failure asks for one.
  if (appFolder.empty()) throw Failure(file.string() + " holds no zone layer; give the region with --project DIR.");
  const std::filesystem::path region = std::filesystem::absolute(appFolder);
  const std::string field = KeptZoneFieldName(region);
  // An empty kept field name fails here, before the layer is opened.
  if (field.empty()) throw Failure("The zone field of Zone.shp is not known; run forecast map-prep first.");
  ZoneShapes shapes = ToZoneShapes(ReadLayerFeatures(ZoneLayerPath(region), field), zones);
  shapes.metresPerUnit = ReadLayerMetresPerUnit(ZoneLayerPath(region));
  return shapes;
}

}  // namespace forecast::mapping
