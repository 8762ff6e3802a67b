/*
 * Runs the `forecast map` command in two forms: one draws or exports a region's prepared map data,
 * the other draws a collected sweep. The region form refuses bad targets, prepares the map data if
 * needed, loads it, checks the requested runs, and only then writes the GeoPackage export and the
 * PNG and PDF pictures. The sweep form checks its targets and reads the sweep and its zone shapes;
 * it draws only PNG and PDF. Both return 2 for a refused target and 1 for any other failure, and
 * print on err why they stopped.
 */
#include "mapping/map_command.h"

#include "mapping/change_map.h"
#include "mapping/map_commands.h"
#include "mapping/map_prep.h"
#include "mapping/map_render.h"
#include "mapping/map_values.h"
#include "mapping/map_words.h"
#include "mapping/sweep_map.h"
#include "platform/failure.h"
#include "platform/output_file.h"
#include "mapping/zone_layer.h"
#include "gis/zone_shapes.h"

namespace forecast::mapping {

namespace {

// Captions a run and year, for example "run B, 2030".
QString RunYear(const std::string& run, int year) {
  return QStringLiteral("run %1, %2").arg(QString::fromStdString(run)).arg(year);
}

// The export and the map pictures a request asks for; a Failure stops at the first that cannot be made.
void DrawRequestedMap(const MapRequest& request, const std::filesystem::path& appFolder, const MapData& data,
                      const std::string& field, std::ostream& out) {
  // The export comes first; when it is the only thing asked for, the function returns before any
  // run, year or variable is used.
  if (!request.gpkg.empty()) {
    WriteZoneGeoPackage(request.gpkg, ZoneLayerPath(appFolder), field, ExportTable(data));
    out << "written: " << request.gpkg.string() << '\n';
    if (request.png.empty() && request.pdf.empty()) return;
  }
  std::vector<double> values = VariableValues(data, request.variable, request.run, request.year);
  MapView view;
  view.title = QString::fromStdString(VariableCaption(data.settings, request.variable));
  // The unit is "%" only for a comparison in percent; a percent flag without a comparison run
  // keeps the variable's own unit.
  view.unit = QString::fromStdString(request.percent && !request.compareRun.empty()
                                         ? std::string("%")
                                         : VariableUnit(data.settings, request.variable));
  if (!request.compareRun.empty()) {
    // The change map is built from the requested run and year and from the comparison run and
    // year, with the percent flag passed on.
    ChangeMap change = MakeChangeMap(
        values, VariableValues(data, request.variable, request.compareRun, request.compareYear), request.percent);
    // The bounds must be taken from change.values before those values are moved into `values` on
    // the next line.
    view.bounds = ChangeBounds(change.values, request.method, request.classes);
    values = std::move(change.values);
    view.subtitle = QStringLiteral("Change from %1 to %2%3")
                        .arg(RunYear(request.compareRun, request.compareYear), RunYear(request.run, request.year),
                             request.percent ? QStringLiteral(", in percent") : QString());
    view.nearZero = std::move(change.nearZero);
    view.diverging = true;
  } else {
    view.subtitle = RunYear(request.run, request.year);
    // Without a comparison, the classes are taken from the run's own values.
    view.bounds = ClassBounds(values, request.method, request.classes);
  }
  view.method = QStringLiteral("Classes by ") + QString::fromStdString(ClassMethodName(request.method));

  // The shapes come from the region's zone layer, read with the kept zone field; the scale is 0
  // when the GIS module cannot be loaded.
  ZoneShapes shapes = ToZoneShapes(ReadLayerFeatures(ZoneLayerPath(appFolder), field), data.settings.zones);
  shapes.metresPerUnit = ReadLayerMetresPerUnit(ZoneLayerPath(appFolder));
  if (!request.png.empty()) {
    WriteMapPng(request.png, shapes, values, view);
    out << "written: " << request.png.string() << '\n';
  }
  if (!request.pdf.empty()) {
    WriteMapPdf(request.pdf, shapes, values, view);
    out << "written: " << request.pdf.string() << '\n';
  }
}

}  // namespace

int RunMapCommand(const MapRequest& request, std::ostream& out, std::ostream& err, platform::MessageSink& messages,
                  const ResultsCurrentTest& resultsCurrent) {
  // The folder is made absolute so that the output checks and every later step see the same region
  // path.
  const std::filesystem::path appFolder = std::filesystem::absolute(request.appFolder);
  // Refused before any work: a target that is no ordinary file, or one of the region's own.
  for (const std::filesystem::path& target : {request.gpkg, request.png, request.pdf}) {
    try {
      if (!target.empty()) platform::RequireWritableOutput(target, appFolder);
    } catch (const Failure& refused) {
      err << "forecast: " << refused.what() << '\n';
      return 2;
    }
  }
  // An empty zone field lets the preparation use the kept one, and no step times are reported.
  const MapPrepResult prepared = PrepareMapData(appFolder, "", messages, {}, resultsCurrent);
  for (const LayerNote& note : prepared.notes) err << "zone layer: " << note.text << '\n';
  if (prepared.outcome == MapPrepResult::Outcome::NeedsZoneField) {
    // The choice names the map-prep command, because this command takes no zone field of its own.
    PrintZoneFieldChoice(prepared, "forecast map-prep --zone-field NAME first", out, err);
    return 2;
  }
  if (prepared.outcome == MapPrepResult::Outcome::Failed) return 1;

  MapData data;
  if (!LoadMapData(appFolder, &data, messages, resultsCurrent)) return 1;
  // A run is stopped here only when it is in the left-out list; an empty code, a run that is
  // loaded, and a code in neither list pass on.
  for (const std::string& run : {request.run, request.compareRun}) {
    if (const LeftOutRun* leftOut = run.empty() || data.FindRun(run) ? nullptr : data.FindLeftOut(run)) {
      err << "forecast: run " << run << " cannot be mapped. " << leftOut->why << '\n';
      return 1;
    }
  }
  // The zone field is read again after the preparation, which keeps it once it has worked; empty
  // means none has been kept.
  const std::string field = KeptZoneFieldName(appFolder);
  if (field.empty()) {
    err << "forecast: the zone field of Zone.shp is not known.\n";
    return 1;
  }
  try {
    DrawRequestedMap(request, appFolder, data, field, out);
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << '\n';
    return 1;
  }
  // An export holds every run: one left out is said, and the export does not pass for whole.
  if (!request.gpkg.empty() && !data.leftOut.empty()) {
    PrintLeftOutRuns(data.leftOut, err);
    return 1;
  }
  return 0;
}

int RunSweepMapCommand(const MapRequest& request, std::ostream& out, std::ostream& err) {
  // Only the PNG and PDF targets are checked, because a sweep is never exported as a GeoPackage.
  for (const std::filesystem::path& target : {request.png, request.pdf}) {
    try {
      if (target.empty()) continue;
      // With no region, the only files to protect are the sweep and what is no ordinary file.
      platform::RequireWritableOutput(target, request.appFolder.empty() ? request.sweep.parent_path() : request.appFolder);
      std::error_code ec;
      // With an error_code, equivalent gives false when a file does not exist yet, so a new target
      // passes this test.
      if (std::filesystem::equivalent(target, request.sweep, ec)) {
        throw Failure("The map would overwrite the sweep " + request.sweep.string() + "; choose another file.");
      }
    } catch (const Failure& refused) {
      err << "forecast: " << refused.what() << '\n';
      return 2;
    }
  }
  try {
    // The spread flag picks the spread measure; without it the median is drawn.
    SweepMapChoice choice{request.sweep, request.variable, request.year,
                          request.spread ? SweepMeasure::Spread : SweepMeasure::Median, request.method, request.classes};
    const SweepContents contents = ReadSweepContents(request.sweep);
    // A sweep collected before it recorded its variables' tables is named by the region's categories.
    MappingSettings region;
    // The region's settings are loaded only when a region folder is given, and a failure leaves
    // them empty.
    if (!request.appFolder.empty()) {
      try {
        LoadSettingsVars(std::filesystem::absolute(request.appFolder), &region);
      } catch (const Failure&) {
        region = {};  // the words are a nicety; the map is drawn without them
      }
    }
    const SweepMap map = MakeSweepMap(choice, contents, region);
    // The zones come from the sweep file's own layer or, failing that, from the region's zone
    // layer.
    const ZoneShapes shapes = ReadSweepZoneShapes(request.sweep, contents.zones, request.appFolder);
    const MapView& view = map.view;
    if (!request.png.empty()) {
      WriteMapPng(request.png, shapes, map.values, view);
      out << "written: " << request.png.string() << '\n';
    }
    if (!request.pdf.empty()) {
      WriteMapPdf(request.pdf, shapes, map.values, view);
      out << "written: " << request.pdf.string() << '\n';
    }
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace forecast::mapping
