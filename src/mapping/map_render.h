#pragma once

#include "mapping/zone_shapes.h"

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
};

// How many zones each class holds, and how many have no data.
struct ClassCounts {
  std::vector<int> zones;
  int noData = 0;
};
ClassCounts CountZonesByClass(const ZoneShapes& shapes, const std::vector<double>& values,
                              const std::vector<double>& bounds);

// A legend line: the class's bounds and how many zones it holds, "120 – 250
// (12 zones)"; a change in percent "-10% – 0% (no zones)". Other units head the legend.
QString LegendLabel(double low, double high, const QString& unit, int zones);

// The fill of a class: a sequential ramp from pale yellow to dark red, or a
// diverging ramp from blue through near-white to red.
QColor ClassColour(int classIndex, int classCount, bool diverging);

// The zones' outlines as painter paths in layer coordinates, made once per layer.
std::vector<QPainterPath> ZonePaths(const ZoneShapes& shapes);

// Paints title, zones and legend into the area. values holds zone z at index
// z - 1; zoomPan moves the fitted map in page coordinates (pan and zoom of a
// window). Returns the transform from layer coordinates to the painter's.
QTransform PaintMap(QPainter& painter, const QRectF& area, const ZoneShapes& shapes,
                    const std::vector<QPainterPath>& paths, const std::vector<double>& values, const MapView& view,
                    const QTransform& zoomPan = QTransform());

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
