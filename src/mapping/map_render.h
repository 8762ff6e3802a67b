#pragma once

#include "gis/zone_shapes.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <filesystem>
#include <string>
#include <vector>

class QPainter;

namespace forecast::mapping {

// What a map shows besides its zones: title lines and the classes.
struct MapView {
  QString title;                // the variable
  QString subtitle;             // run and year, or the comparison
  QString method;               // how the classes were made
  std::vector<double> bounds;   // class bounds, see ClassBounds
  bool diverging = false;       // a difference map: blue below zero, red above
  QString unit;                 // of the values: "jobs", "acres", "%" for a change in percent
  // Zones (index zone - 1) whose base is too small for a change in percent:
  // a class of their own, "new or near zero".
  std::vector<bool> nearZero;
};

// Whether a zone is drawn in the class "new or near zero".
bool IsNearZero(const MapView& view, int zone);

// How many zones each class holds, and how many have no data.
struct ClassCounts {
  std::vector<int> zones;
  int noData = 0;
  int nearZero = 0;
};
ClassCounts CountZonesByClass(const ZoneShapes& shapes, const std::vector<double>& values, const MapView& view);

// A line of the legend, top to bottom: how the classes were made, the unit,
// each class ("120 – 250 (12 zones)"), "new or near zero (3 zones)" when a
// change map has such zones, and no data when there is any.
struct LegendEntry {
  enum class Swatch { None, Class, NearZero, NoData };
  QString text;
  Swatch swatch = Swatch::None;
  int classIndex = -1;
};
std::vector<LegendEntry> LegendEntries(const MapView& view, const ClassCounts& counts);

// A legend line: the class's bounds and how many zones it holds, "120 – 250
// (12 zones)"; a change in percent "-10% – 0% (no zones)". Other units head the legend.
QString LegendLabel(double low, double high, const QString& unit, int zones);

// The fill of a class: a sequential ramp from pale yellow to dark red, or a
// diverging ramp from blue through near-white to red.
QColor ClassColour(int classIndex, int classCount, bool diverging);

// The fill of a class of a change map: blue for losses, darker the further
// from zero; red for gains; near-white for a class holding both.
QColor ChangeColour(int classIndex, const std::vector<double>& bounds);

// The fill of a class of the map.
QColor ClassFill(int classIndex, const MapView& view);

// The zones' outlines as painter paths in layer coordinates, made once per layer.
std::vector<QPainterPath> ZonePaths(const ZoneShapes& shapes);

// Paints title, zones and legend into the area; sizes are in the painter's
// units, fitted to the area. values holds zone z at index
// z - 1; zoomPan moves the fitted map in page coordinates (pan and zoom of a
// window). Returns the transform from layer coordinates to the painter's.
QTransform PaintMap(QPainter& painter, const QRectF& area, const ZoneShapes& shapes,
                    const std::vector<QPainterPath>& paths, const std::vector<double>& values, const MapView& view,
                    const QTransform& zoomPan = QTransform());

// The map as a sheet of paper shows it: laid out as on a page of kPageDotsPerInch,
// whatever the device's resolution, so that a printed map and an exported PDF
// of the same sheet look alike.
constexpr double kPageDotsPerInch = 150;
void PaintMapPage(QPainter& painter, const QRectF& area, const ZoneShapes& shapes, const std::vector<double>& values,
                  const MapView& view);

// How far a window may zoom in: till about 50 m of the region fill its width,
// when the layer's unit of length is known.
double MaxZoom(const ZoneShapes& shapes);

struct RenderedMap {
  QImage image;
  QTransform layerToImage;
};
RenderedMap RenderMap(const ZoneShapes& shapes, const std::vector<double>& values, const MapView& view,
                      QSize size = QSize(1400, 1000));

// The map as a picture file or as one PDF page; a Failure with the reason.
void WriteMapPng(const std::filesystem::path& file, const ZoneShapes& shapes, const std::vector<double>& values,
                 const MapView& view);
void WriteMapPdf(const std::filesystem::path& file, const ZoneShapes& shapes, const std::vector<double>& values,
                 const MapView& view);

}  // namespace forecast::mapping
