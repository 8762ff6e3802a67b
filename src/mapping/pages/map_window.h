#pragma once

#include "mapping/change_map.h"
#include "mapping/map_render.h"
#include "mapping/map_values.h"
#include "mapping/sweep_bands.h"
#include "gis/zone_shapes.h"
#include "platform/messages.h"

#include <QWidget>

#include <filesystem>
#include <functional>

class QComboBox;
class QCheckBox;
class QLabel;
class QPushButton;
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
  // How far the map is zoomed in: 1 shows the whole region, MaxZoom the most.
  double Zoom() const { return zoomPan_.m11(); }
  // The zone drawn outlined as chosen; 0 for none.
  void SetHighlight(int zone);
  int Highlight() const { return highlight_; }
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
  int highlight_ = 0;
};

// The save dialog of Export: the name typed and the type chosen from the list
// of filters; an empty file when cancelled. Tests answer in its place.
struct ExportChoice {
  std::filesystem::path file;
  std::string filter;
};
using ExportDialog = std::function<ExportChoice(QWidget* owner, const std::string& filters)>;

// The open dialog of "Open sweep...": a collected sweep; empty when cancelled.
// Tests answer in its place.
using OpenSweepDialog = std::function<std::filesystem::path(QWidget* owner)>;

// The map window of MAP IT: a variable of a run and year, or its change
// against another run and year, or the median or spread of a collected sweep,
// classed and coloured; zones identified in a side table; export as PNG, PDF
// and GeoPackage.
class MapWindow : public QWidget {
 public:
  // Messages go to `messages`, the wizard's, which must outlive the window.
  MapWindow(const std::filesystem::path& appFolder, MapData mapData, ZoneShapes shapes, std::string zoneField,
            platform::MessageSink& messages, QWidget* parent = nullptr);
  MapCanvas* Canvas() const { return canvas_; }
  const MapData& Data() const { return data_; }
  // Chooses what the map shows, as the lists would.
  void Show(const std::string& variable, const std::string& run, int year);
  std::function<void()> onClosed;
  void SetExportDialog(ExportDialog dialog) { exportDialog_ = std::move(dialog); }
  void SetOpenSweepDialog(OpenSweepDialog dialog) { openSweepDialog_ = std::move(dialog); }
  // Opens a collected sweep and shows it; a file that holds no bands, or the
  // bands of another region, is said in a message. The work of "Open sweep...".
  bool OpenSweep(const std::filesystem::path& file);
  // Whether the map shows the open sweep rather than a run.
  bool ShowsSweep() const;
  // What the window last finished, as its status line says it.
  QString Status() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillYears(QComboBox* runs, QComboBox* years);
  // The variables of the region's runs, or of the sweep; the chosen one kept where it is offered.
  void FillVariables();
  // Between a run and the sweep: the lists, the zones and what can be chosen.
  void UseSweep();
  void Redraw();
  void RedrawSweep();
  void Identify(int zone);
  void IdentifyInSweep(int zone);
  void Export();
  void Print();
  void SayDone(const QString& text);
  // The values the map shows of a variable: the run's, or their change; a Failure when there are none.
  ChangeMap Shown(const std::string& variable) const;
  // What the map shows, in words: "run BL, 2030" or "Change from run BL, 2000 to run BL, 2030".
  QString Shows() const;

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
  QLabel* identifyCaption_;
  QLabel* status_;
  QPushButton* openSweep_;
  QCheckBox* showSweep_;
  QComboBox* sweepMeasure_;
  ExportDialog exportDialog_;
  OpenSweepDialog openSweepDialog_;
  ZoneShapes regionShapes_;
  std::filesystem::path sweepFile_;
  SweepContents sweep_;
  ZoneShapes sweepShapes_;
  int identified_ = 0;
};

}  // namespace forecast::mapping
