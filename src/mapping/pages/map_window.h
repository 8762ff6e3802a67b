#pragma once

#include "mapping/map_render.h"
#include "mapping/map_values.h"
#include "mapping/zone_shapes.h"
#include "platform/messages.h"

#include <QWidget>

#include <filesystem>
#include <functional>

class QComboBox;
class QCheckBox;
class QSpinBox;
class QTableWidget;

namespace forecast::mapping {

// Draws one map and lets the user pan (drag), zoom (wheel) and identify zones.
class MapCanvas : public QWidget {
 public:
  explicit MapCanvas(QWidget* parent = nullptr);
  void SetLayer(ZoneShapes shapes);
  void SetMap(std::vector<double> values, MapView view);
  void ZoomToRegion();
  const MapView& View() const { return view_; }
  const std::vector<double>& Values() const { return values_; }
  const ZoneShapes& Shapes() const { return shapes_; }
  // The zone under a point of the widget, or 0.
  int ZoneAt(const QPointF& point) const;
  // The tooltip of a zone: its number and value with the unit.
  QString ZoneTip(int zone) const;
  // How far the map is zoomed in: 1 shows the whole region.
  double Zoom() const { return zoomPan_.m11(); }
  std::function<void(int zone)> onZoneClicked;

 protected:
  void paintEvent(QPaintEvent*) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ZoneShapes shapes_;
  std::vector<QPainterPath> paths_;
  std::vector<double> values_;
  MapView view_;
  QTransform zoomPan_;
  QTransform layerToWidget_;
  QPointF pressAt_;
  QPointF lastAt_;
  bool dragging_ = false;
};

// The map window of MAP IT: a variable of a run and year, or its change
// against another run and year, classed and coloured; zones identified in a
// side table; export as PNG, PDF and GeoPackage.
class MapWindow : public QWidget {
 public:
  // Messages go to `messages`, the wizard's, which must outlive the window.
  MapWindow(const std::filesystem::path& appFolder, MapData mapData, ZoneShapes shapes, std::string zoneField,
            platform::MessageSink& messages, QWidget* parent = nullptr);
  MapCanvas* Canvas() const { return canvas_; }
  // Chooses what the map shows, as the lists would.
  void Show(const std::string& variable, const std::string& run, int year);
  std::function<void()> onClosed;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillYears(QComboBox* runs, QComboBox* years);
  void Redraw();
  void Identify(int zone);
  void Export();
  void Print();

 public:
  // Writes the map (PNG, PDF) or the zones (GeoPackage, by the extension) to a
  // file; a refused or failed write is said in a message. The Export button's work.
  bool ExportTo(const std::filesystem::path& path);

 private:

  std::filesystem::path appFolder_;
  MapData data_;
  std::string zoneField_;
  platform::MessageSink& messages_;
  MapCanvas* canvas_;
  QComboBox* variable_;
  QComboBox* run_;
  QComboBox* year_;
  QComboBox* method_;
  QSpinBox* classes_;
  QCheckBox* compare_;
  QCheckBox* percent_;
  QComboBox* compareRun_;
  QComboBox* compareYear_;
  QTableWidget* table_;
  int identified_ = 0;
};

}  // namespace forecast::mapping
