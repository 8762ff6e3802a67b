#include "mapping/map_command.h"

#include "mapping/map_prep.h"
#include "mapping/map_render.h"
#include "mapping/map_values.h"
#include "mapping/zone_layer.h"
#include "mapping/zone_shapes.h"

namespace forecast::mapping {

namespace {

QString RunYear(const std::string& run, int year) {
  return QStringLiteral("run %1, %2").arg(QString::fromStdString(run)).arg(year);
}

}  // namespace

int RunMapCommand(const MapRequest& request, std::ostream& out, std::ostream& err, platform::MessageSink& messages) {
  const std::filesystem::path appFolder = std::filesystem::absolute(request.appFolder);
  const MapPrepResult prepared = PrepareMapData(appFolder, "", messages);
  for (const std::string& note : prepared.notes) err << "zone layer: " << note << '\n';
  if (prepared.outcome == MapPrepResult::Outcome::NeedsZoneField) {
    out << "Choose the field of Zone.shp that holds the zone number first (forecast map-prep --zone-field NAME). "
           "The fields:\n";
    for (const std::string& field : prepared.offeredFields) out << "  " << field << '\n';
    return 2;
  }
  if (prepared.outcome == MapPrepResult::Outcome::Failed) return 1;

  MapData data;
  if (!LoadMapData(appFolder, &data, messages)) return 1;
  std::string error;
  std::string field;
  platform::RecordingMessages quiet;
  if (!LoadZoneFieldName(appFolder, &field, quiet)) {
    err << "forecast: the zone field of Zone.shp is not known.\n";
    return 1;
  }
  if (!request.gpkg.empty()) {
    if (!WriteZoneGeoPackage(request.gpkg, ZoneLayerPath(appFolder), field, ExportTable(data), &error)) {
      err << "forecast: " << error << '\n';
      return 1;
    }
    out << "written: " << request.gpkg.string() << '\n';
    if (request.png.empty() && request.pdf.empty()) return 0;
  }
  auto values = VariableValues(data, request.variable, request.run, request.year, &error);
  if (!values) {
    err << "forecast: " << error << '\n';
    return 1;
  }
  MapView view;
  view.title = QString::fromStdString(request.variable);
  if (!request.compareRun.empty()) {
    const auto against = VariableValues(data, request.variable, request.compareRun, request.compareYear, &error);
    if (!against) {
      err << "forecast: " << error << '\n';
      return 1;
    }
    *values = DifferenceValues(*values, *against, request.percent);
    view.subtitle = QStringLiteral("Change from %1 to %2%3")
                        .arg(RunYear(request.compareRun, request.compareYear), RunYear(request.run, request.year),
                             request.percent ? QStringLiteral(", in percent") : QString());
    view.bounds = DivergingBounds(*values, request.classes);
    view.diverging = true;
    view.method = QStringLiteral("Change");
  } else {
    view.subtitle = RunYear(request.run, request.year);
    view.bounds = ClassBounds(*values, request.method, request.classes);
    view.method = QStringLiteral("Classes by ") + QString::fromStdString(ClassMethodName(request.method));
  }

  std::vector<LayerFeature> features;
  if (!ReadLayerFeatures(ZoneLayerPath(appFolder), field, &features, &error)) {
    err << "forecast: " << error << '\n';
    return 1;
  }
  const ZoneShapes shapes = ToZoneShapes(features, data.settings.zones);
  if (!request.png.empty()) {
    if (!WriteMapPng(request.png, shapes, *values, view, &error)) {
      err << "forecast: " << error << '\n';
      return 1;
    }
    out << "written: " << request.png.string() << '\n';
  }
  if (!request.pdf.empty()) {
    if (!WriteMapPdf(request.pdf, shapes, *values, view, &error)) {
      err << "forecast: " << error << '\n';
      return 1;
    }
    out << "written: " << request.pdf.string() << '\n';
  }
  return 0;
}

}  // namespace forecast::mapping
