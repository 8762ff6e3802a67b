#include "mapping/pages/map_window.h"

#include "mapping/classification.h"
#include "mapping/map_words.h"
#include "platform/output_file.h"
#include "platform/text.h"
#include "mapping/gis_module.h"
#include "mapping/zone_layer.h"
#include "printing/page_printer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace forecast::mapping {

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setMinimumSize(420, 320);
  setObjectName("mapCanvas");
}

void MapCanvas::SetLayer(ZoneShapes shapes) {
  shapes_ = std::move(shapes);
  paths_ = ZonePaths(shapes_);
  zoomPan_ = QTransform();
  update();
}

void MapCanvas::SetMap(std::vector<double> values, MapView view) {
  values_ = std::move(values);
  view_ = std::move(view);
  update();
}

void MapCanvas::ZoomToRegion() {
  zoomPan_ = QTransform();
  update();
}

void MapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  layerToWidget_ = PaintMap(painter, QRectF(rect()), shapes_, paths_, values_, view_, zoomPan_);
}

int MapCanvas::ZoneAt(const QPointF& point) const {
  bool invertible = false;
  const QPointF layerPoint = layerToWidget_.inverted(&invertible).map(point);
  if (!invertible) return 0;
  for (size_t i = 0; i < paths_.size(); ++i) {
    if (paths_[i].contains(layerPoint)) return shapes_.shapes[i].zone;
  }
  return 0;
}

QString MapCanvas::ZoneTip(int zone) const {
  if (zone < 1 || static_cast<size_t>(zone) > values_.size()) return {};
  const double value = values_[static_cast<size_t>(zone - 1)];
  return QStringLiteral("Zone %1: %2").arg(zone).arg(
      QString::fromStdString(ValueWithUnit(value, view_.unit.toStdString(), view_.diverging)));
}

void MapCanvas::wheelEvent(QWheelEvent* event) {
  double factor = std::pow(1.0015, event->angleDelta().y());
  // Zooming out stops at the whole region.
  if (zoomPan_.m11() * factor <= 1.0) {
    ZoomToRegion();
    return;
  }
  const QPointF at = event->position();
  QTransform step;
  step.translate(at.x(), at.y());
  step.scale(factor, factor);
  step.translate(-at.x(), -at.y());
  // Zoomed about the cursor, so the point under it stays put.
  zoomPan_ = zoomPan_ * step;
  update();
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
  pressAt_ = lastAt_ = event->position();
  dragging_ = event->button() == Qt::LeftButton;
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    const QPointF delta = event->position() - lastAt_;
    lastAt_ = event->position();
    zoomPan_ = zoomPan_ * QTransform::fromTranslate(delta.x(), delta.y());
    update();
    return;
  }
  const int zone = ZoneAt(event->position());
  if (zone > 0 && static_cast<size_t>(zone) <= values_.size()) {
    QToolTip::showText(event->globalPosition().toPoint(), ZoneTip(zone), this);
  } else {
    QToolTip::hideText();
  }
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  if ((event->position() - pressAt_).manhattanLength() < 4 && onZoneClicked) {
    const int zone = ZoneAt(event->position());
    if (zone > 0) onZoneClicked(zone);
  }
}

MapWindow::MapWindow(const std::filesystem::path& appFolder, MapData mapData, ZoneShapes shapes, std::string zoneField,
                     platform::MessageSink& messages, QWidget* parent)
    : QWidget(parent, Qt::Window),
      appFolder_(appFolder),
      data_(std::move(mapData)),
      zoneField_(std::move(zoneField)),
      messages_(messages) {
  setWindowTitle(QStringLiteral("VORAN - MAP IT"));
  setObjectName("mapWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* outer = new QVBoxLayout(this);
  const auto combo = [&](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    // Sized to the longest entry, with room to spare for short run codes and years.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMinimumContentsLength(5);
    return box;
  };
  variable_ = combo("variable");
  // The list speaks in words; each entry keeps its variable's code.
  for (const std::string& name : MapVariables(data_.settings)) {
    variable_->addItem(QString::fromStdString(VariableCaption(data_.settings, name)), QString::fromStdString(name));
  }
  run_ = combo("run");
  compareRun_ = combo("compareRun");
  for (const MappingRun& run : data_.runs) {
    run_->addItem(QString::fromStdString(run.code));
    compareRun_->addItem(QString::fromStdString(run.code));
  }
  year_ = combo("year");
  compareYear_ = combo("compareYear");
  method_ = combo("method");
  method_->addItem("Quantiles", static_cast<int>(ClassMethod::Quantile));
  method_->addItem("Equal intervals", static_cast<int>(ClassMethod::EqualInterval));
  method_->addItem("Natural breaks", static_cast<int>(ClassMethod::NaturalBreaks));
  classes_ = new QSpinBox(this);
  classes_->setObjectName("classes");
  classes_->setRange(3, 9);
  classes_->setValue(5);
  compare_ = new QCheckBox("Change from", this);
  compare_->setObjectName("compare");
  percent_ = new QCheckBox("in percent", this);
  percent_->setObjectName("percent");
  // Two rows, so that the window fits a small screen: what the map shows, then
  // what it is compared with and what can be done with it.
  auto* choices = new QHBoxLayout();
  for (QWidget* widget : std::initializer_list<QWidget*>{new QLabel("Variable", this), variable_, new QLabel("Run", this),
                                                         run_, new QLabel("Year", this), year_,
                                                         new QLabel("Classes", this), method_, classes_}) {
    choices->addWidget(widget);
  }
  choices->addStretch(1);
  auto* actions = new QHBoxLayout();
  for (QWidget* widget : std::initializer_list<QWidget*>{compare_, compareRun_, compareYear_, percent_}) {
    actions->addWidget(widget);
  }
  actions->addStretch(1);
  auto* whole = new QPushButton("Whole region", this);
  whole->setObjectName("zoomRegion");
  auto* exportButton = new QPushButton("Export...", this);
  exportButton->setObjectName("export");
  auto* print = new QPushButton("Print", this);
  print->setObjectName("cmdPrint");
  actions->addWidget(whole);
  actions->addWidget(exportButton);
  actions->addWidget(print);
  outer->addLayout(choices);
  outer->addLayout(actions);
  auto* body = new QHBoxLayout();
  canvas_ = new MapCanvas(this);
  canvas_->SetLayer(std::move(shapes));
  table_ = new QTableWidget(0, 2, this);
  table_->setObjectName("zoneValues");
  table_->setHorizontalHeaderLabels({"Variable", "Value"});
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setMinimumWidth(540);
  // The zone table waits empty until a zone is clicked; say so above it.
  auto* side = new QVBoxLayout();
  auto* hint = new QLabel("Click a zone on the map to list its values.", this);
  hint->setObjectName("identifyHint");
  hint->setWordWrap(true);
  side->addWidget(hint);
  side->addWidget(table_, 1);
  body->addWidget(canvas_, 1);
  body->addLayout(side);
  outer->addLayout(body, 1);

  FillYears(run_, year_);
  FillYears(compareRun_, compareYear_);
  if (year_->count() > 0) year_->setCurrentIndex(year_->count() - 1);
  canvas_->onZoneClicked = [this](int zone) { Identify(zone); };
  connect(whole, &QPushButton::clicked, canvas_, &MapCanvas::ZoomToRegion);
  connect(exportButton, &QPushButton::clicked, this, [this] { Export(); });
  // The map as it stands, title and legend included, through the pages' printer.
  connect(print, &QPushButton::clicked, this, [this] { Print(); });
  connect(run_, &QComboBox::currentIndexChanged, this, [this] {
    FillYears(run_, year_);
    Redraw();
  });
  connect(compareRun_, &QComboBox::currentIndexChanged, this, [this] {
    FillYears(compareRun_, compareYear_);
    Redraw();
  });
  for (QComboBox* box : {variable_, year_, method_, compareYear_}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
  }
  connect(classes_, &QSpinBox::valueChanged, this, [this] { Redraw(); });
  connect(compare_, &QCheckBox::toggled, this, [this] { Redraw(); });
  connect(percent_, &QCheckBox::toggled, this, [this] { Redraw(); });
  // Below this the lists and buttons no longer fit beside each other.
  setMinimumSize(minimumSizeHint());
  // As large as is comfortable, but never beyond the screen it opens on.
  const QSize wanted(1400, 900);
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
  resize(screen.isEmpty() ? wanted : wanted.boundedTo(screen.size()));
  Redraw();
}

void MapWindow::FillYears(QComboBox* runs, QComboBox* years) {
  const QSignalBlocker blocker(years);
  const QString kept = years->currentText();
  years->clear();
  if (const MappingRun* run = data_.FindRun(runs->currentText().toStdString())) {
    for (int year : run->years) years->addItem(QString::number(year));
  }
  const int index = years->findText(kept);
  if (index >= 0) years->setCurrentIndex(index);
}

void MapWindow::Show(const std::string& variable, const std::string& run, int year) {
  const int index = variable_->findData(QString::fromStdString(variable));
  if (index >= 0) variable_->setCurrentIndex(index);
  run_->setCurrentText(QString::fromStdString(run));
  year_->setCurrentText(QString::number(year));
  Redraw();
}

void MapWindow::Redraw() {
  const std::string variable = variable_->currentData().toString().toStdString();
  const std::string run = run_->currentText().toStdString();
  MapView view;
  view.title = variable_->currentText();
  view.unit = QString::fromStdString(VariableUnit(data_.settings, variable));
  std::vector<double> values;
  try {
    values = VariableValues(data_, variable, run, year_->currentText().toInt());
  } catch (const Failure& failure) {
    // Nothing to draw: the map says why in its subtitle.
    view.subtitle = QString::fromStdString(failure.what());
    canvas_->SetMap({}, view);
    return;
  }
  const bool comparing = compare_->isChecked();
  compareRun_->setEnabled(comparing);
  compareYear_->setEnabled(comparing);
  percent_->setEnabled(comparing);
  method_->setEnabled(!comparing);
  if (comparing) {
    try {
      const std::vector<double> against =
          VariableValues(data_, variable, compareRun_->currentText().toStdString(), compareYear_->currentText().toInt());
      values = DifferenceValues(values, against, percent_->isChecked());
    } catch (const Failure&) {
      // without the other run's values the map stays that of the run alone
    }
    view.subtitle = QStringLiteral("Change from run %1, %2 to run %3, %4%5")
                        .arg(compareRun_->currentText(), compareYear_->currentText(), run_->currentText(),
                             year_->currentText(), percent_->isChecked() ? QStringLiteral(", in percent") : QString());
    view.bounds = DivergingBounds(values, classes_->value());
    view.diverging = true;
    view.method = QStringLiteral("Change");
    if (percent_->isChecked()) view.unit = QStringLiteral("%");
  } else {
    const auto method = static_cast<ClassMethod>(method_->currentData().toInt());
    view.subtitle = QStringLiteral("run %1, %2").arg(run_->currentText(), year_->currentText());
    view.bounds = ClassBounds(values, method, classes_->value());
    view.method = QStringLiteral("Classes by ") + QString::fromStdString(ClassMethodName(method));
  }
  canvas_->SetMap(std::move(values), view);
  if (identified_ > 0) Identify(identified_);
}

void MapWindow::Identify(int zone) {
  identified_ = zone;
  table_->setRowCount(0);
  const auto add = [this](const QString& name, const QString& value) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(name));
    auto* valueItem = new QTableWidgetItem(value);
    valueItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, 1, valueItem);
  };
  add("Zone", QString::number(zone));
  for (const std::string& variable : MapVariables(data_.settings)) {
    std::vector<double> values;
    try {
      values = VariableValues(data_, variable, run_->currentText().toStdString(), year_->currentText().toInt());
    } catch (const Failure&) {
      continue;  // a variable the run lacks has no row
    }
    if (zone > static_cast<int>(values.size())) continue;
    const double value = values[static_cast<size_t>(zone - 1)];
    // The unit stands with the value, so the name goes without it.
    add(QString::fromStdString(VariableName(data_.settings, variable)),
        QString::fromStdString(ValueWithUnit(value, VariableUnit(data_.settings, variable))));
  }
}

void MapWindow::Print() {
  // The whole region fitted to the sheet, whatever part the window shows.
  printing::ActivePagePrinter().PrintMap(this, [this](QPainter& painter, const QRectF& area) {
    PaintMap(painter, area, canvas_->Shapes(), ZonePaths(canvas_->Shapes()), canvas_->Values(), canvas_->View());
  });
}

void MapWindow::Export() {
  const QString file = QFileDialog::getSaveFileName(this, "Export the map", QString(),
                                                    "PNG picture (*.png);;PDF page (*.pdf);;GeoPackage (*.gpkg)");
  if (file.isEmpty()) return;
  ExportTo(file.toStdString());
}

bool MapWindow::ExportTo(const std::filesystem::path& path) {
  return platform::ShowingFailure(messages_, [&] {
    // Refused: a folder, a device, or one of the region's own files.
    platform::RequireWritableOutput(path, appFolder_);
    const std::string extension = platform::ToLower(path.extension().string());
    if (extension == ".gpkg") {
      WriteZoneGeoPackage(path, ZoneLayerPath(appFolder_), zoneField_, ExportTable(data_));
    } else if (extension == ".pdf") {
      WriteMapPdf(path, canvas_->Shapes(), canvas_->Values(), canvas_->View());
    } else {
      WriteMapPng(path, canvas_->Shapes(), canvas_->Values(), canvas_->View());
    }
  });
}

void MapWindow::closeEvent(QCloseEvent* event) {
  if (onClosed) onClosed();
  event->accept();
}

}  // namespace forecast::mapping
