/*
 * Shows zone values as a classed map. MapCanvas paints the zones, zooms with the wheel about the
 * cursor, pans by left-drag, shows a tip per zone, and reports a click through onZoneClicked.
 * MapWindow holds the choice controls and rebuilds the map through Redraw whenever one of them
 * changes. Redraw draws one of three things: a run's values for a year, the change from another
 * run and year, or the map of a collected sweep. A clicked zone is remembered in identified_, so
 * each Redraw lists its values again in the side table. Export and Print work from what the canvas
 * holds, and the status line records the last one done.
 */
#include "mapping/pages/map_window.h"

#include "mapping/change_map.h"
#include "mapping/classification.h"
#include "mapping/export_kind.h"
#include "mapping/map_words.h"
#include "mapping/sweep_map.h"
#include "platform/output_file.h"
#include "gis/gis_module.h"
#include "mapping/zone_layer.h"
#include "wizard/pages/page_printer.h"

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
  // Move events arrive even with no button held, which the zone tips need.
  setMouseTracking(true);
  setMinimumSize(420, 320);
  setObjectName("mapCanvas");
}

// The loops below pair paths_[i] with shapes_.shapes[i]. Resetting the zoom opens a new layer on
// the whole region.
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

void MapCanvas::SetHighlight(int zone) {
  highlight_ = zone;
  update();
}

// The transform used for this paint is kept, so that ZoneAt can map a mouse point back into layer
// coordinates. A highlight of 0 or less draws no outline.
void MapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  layerToWidget_ = PaintMap(painter, QRectF(rect()), shapes_, paths_, values_, view_, zoomPan_);
  if (highlight_ <= 0) return;
  // The chosen zone: a dark outline with a bright one inside, seen on any class colour.
  QPainterPath chosen;
  for (size_t i = 0; i < paths_.size(); ++i) {
    // Every shape carrying the chosen zone number is outlined, not only the first.
    if (shapes_.shapes[i].zone == highlight_) chosen.addPath(layerToWidget_.map(paths_[i]));
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.strokePath(chosen, QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.strokePath(chosen, QPen(QColor(0, 230, 255), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

int MapCanvas::ZoneAt(const QPointF& point) const {
  bool invertible = false;
  // The point is taken back through the last paint's transform. Zones count from 1, so 0 means no
  // zone.
  const QPointF layerPoint = layerToWidget_.inverted(&invertible).map(point);
  if (!invertible) return 0;
  for (size_t i = 0; i < paths_.size(); ++i) {
    // The first path that contains the point wins.
    if (paths_[i].contains(layerPoint)) return shapes_.shapes[i].zone;
  }
  return 0;
}

QString MapCanvas::ZoneTip(int zone) const {
  // Values are held by zone - 1. A zone outside 1..size has no tip.
  if (zone < 1 || static_cast<size_t>(zone) > values_.size()) return {};
  if (IsNearZero(view_, zone)) return QStringLiteral("Zone %1: new or near zero").arg(zone);
  const double value = values_[static_cast<size_t>(zone - 1)];
  return QStringLiteral("Zone %1: %2").arg(zone).arg(
      QString::fromStdString(ValueWithUnit(value, view_.unit.toStdString(), view_.diverging)));
}

void MapCanvas::wheelEvent(QWheelEvent* event) {
  // One wheel step of 120 gives about 1.197 going in and about 0.835 going out.
  double factor = std::pow(1.0015, event->angleDelta().y());
  // Zooming out stops at the whole region, zooming in at a street's width or so.
  if (zoomPan_.m11() * factor <= 1.0) {
    ZoomToRegion();
    return;
  }
  // The factor is capped so that the scale never passes MaxZoom. At the cap, a step inward has
  // nothing left to do and is ignored.
  factor = std::min(factor, MaxZoom(shapes_) / zoomPan_.m11());
  if (factor <= 1.0 && event->angleDelta().y() > 0) return;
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
  // The press point is kept so that the release can tell a click from a drag.
  pressAt_ = lastAt_ = event->position();
  dragging_ = event->button() == Qt::LeftButton;
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    const QPointF delta = event->position() - lastAt_;
    lastAt_ = event->position();
    // The pan is appended in widget coordinates, so the map follows the mouse at any zoom.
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
  // A release within 4 pixels, counted as Manhattan distance, is a click. For example, a press at
  // (10,10) and a release at (12,11) give 3, which counts as a click.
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
  // The window deletes itself once closed; closeEvent calls onClosed first.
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
  run_ = combo("run");
  compareRun_ = combo("compareRun");
  // Both run lists offer the same run codes.
  for (const MappingRun& run : data_.runs) {
    run_->addItem(QString::fromStdString(run.code));
    compareRun_->addItem(QString::fromStdString(run.code));
  }
  year_ = combo("year");
  compareYear_ = combo("compareYear");
  method_ = combo("method");
  // Each entry carries its ClassMethod as an int, which Redraw casts back.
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
  // A collected sweep in place of a run: its median, or how far its members disagree.
  openSweep_ = new QPushButton("Open sweep...", this);
  openSweep_->setObjectName("openSweep");
  showSweep_ = new QCheckBox("Show a sweep", this);
  showSweep_->setObjectName("showSweep");
  // This box is enabled once OpenSweep has read a sweep. Redraw enables the measure list only
  // while a sweep is shown.
  showSweep_->setEnabled(false);
  sweepMeasure_ = combo("sweepMeasure");
  sweepMeasure_->addItem("Median of the members", static_cast<int>(SweepMeasure::Median));
  sweepMeasure_->addItem("Spread of the members (10th to 90th percentile)", static_cast<int>(SweepMeasure::Spread));
  sweepMeasure_->setEnabled(false);
  auto* sweepRow = new QHBoxLayout();
  for (QWidget* widget : std::initializer_list<QWidget*>{openSweep_, showSweep_, sweepMeasure_}) {
    sweepRow->addWidget(widget);
  }
  sweepRow->addStretch(1);
  outer->addLayout(choices);
  outer->addLayout(actions);
  outer->addLayout(sweepRow);
  auto* body = new QHBoxLayout();
  canvas_ = new MapCanvas(this);
  // The region's shapes are kept so that UseSweep can swap back from a sweep's shapes.
  regionShapes_ = std::move(shapes);
  canvas_->SetLayer(regionShapes_);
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
  // Which run and year (or which change) the table lists.
  identifyCaption_ = new QLabel(this);
  identifyCaption_->setObjectName("identifyCaption");
  identifyCaption_->setWordWrap(true);
  side->addWidget(hint);
  side->addWidget(identifyCaption_);
  side->addWidget(table_, 1);
  body->addWidget(canvas_, 1);
  body->addLayout(side);
  outer->addLayout(body, 1);
  // What the window last finished: an export or a print.
  status_ = new QLabel(this);
  status_->setObjectName("statusLine");
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  outer->addWidget(status_);
  // The dialogs sit behind members, and Export and the sweep button call through them. An empty
  // file name means the dialog was cancelled.
  exportDialog_ = [](QWidget* owner, const std::string& filters) {
    QString filter;
    const QString file = QFileDialog::getSaveFileName(owner, "Export the map", QString(),
                                                      QString::fromStdString(filters), &filter);
    return ExportChoice{file.toStdString(), filter.toStdString()};
  };
  openSweepDialog_ = [](QWidget* owner) {
    const QString file = QFileDialog::getOpenFileName(owner, "Open a collected sweep", QString(),
                                                      "Collected sweeps (*.gpkg *.sqlite *.db);;All files (*)");
    return std::filesystem::path(file.toStdString());
  };

  // These run before the connects below, so filling the lists and choosing the year fire no
  // Redraw. The single Redraw at the end draws the first map.
  FillVariables();
  FillYears(run_, year_);
  FillYears(compareRun_, compareYear_);
  // On the first fill no year was chosen, so FillYearList leaves index 0; this then picks the last
  // year offered.
  if (year_->count() > 0) year_->setCurrentIndex(year_->count() - 1);
  canvas_->onZoneClicked = [this](int zone) { Identify(zone); };
  connect(whole, &QPushButton::clicked, canvas_, &MapCanvas::ZoomToRegion);
  connect(exportButton, &QPushButton::clicked, this, [this] { Export(); });
  // The map as it stands, title and legend included, through the pages' printer.
  connect(print, &QPushButton::clicked, this, [this] { Print(); });
  connect(run_, &QComboBox::currentIndexChanged, this, [this] {
    // The years are refilled before Redraw, so that Redraw reads a year the new run has.
    // FillYearList blocks signals, so each change gives one Redraw.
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
  connect(openSweep_, &QPushButton::clicked, this, [this] {
    const std::filesystem::path file = openSweepDialog_(this);
    if (!file.empty()) OpenSweep(file);
  });
  connect(showSweep_, &QCheckBox::toggled, this, [this] { UseSweep(); });
  connect(sweepMeasure_, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
  // Below this the lists and buttons no longer fit beside each other.
  setMinimumSize(minimumSizeHint());
  // As large as is comfortable, but never beyond the screen it opens on.
  const QSize wanted(1400, 900);
  // If there is no screen, the full wanted size is used.
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
  resize(screen.isEmpty() ? wanted : wanted.boundedTo(screen.size()));
  Redraw();
}

namespace {

// The years of a list, the same one kept chosen when it is there, else the nearest.
void FillYearList(QComboBox* years, const std::vector<int>& offered) {
  // Blocked, so that clearing and refilling the list fires no Redraw; callers redraw once
  // themselves.
  const QSignalBlocker blocker(years);
  // The previous year, or 0 when nothing was chosen.
  const int kept = years->currentText().toInt();
  years->clear();
  for (int year : offered) years->addItem(QString::number(year));
  if (years->count() == 0 || kept == 0) return;
  // The same year when the run has it, else the nearest it has.
  int nearest = 0;
  for (int i = 1; i < years->count(); ++i) {
    // The comparison is strict, so a tie keeps the earlier year. Keeping 2012 from {2010, 2015,
    // 2020} picks 2010, and from {2010, 2014} it also picks 2010.
    if (std::abs(years->itemText(i).toInt() - kept) < std::abs(years->itemText(nearest).toInt() - kept)) nearest = i;
  }
  years->setCurrentIndex(nearest);
}

}  // namespace

void MapWindow::FillYears(QComboBox* runs, QComboBox* years) {
  const MappingRun* run = data_.FindRun(runs->currentText().toStdString());
  // A run not found offers no years.
  FillYearList(years, run ? run->years : std::vector<int>{});
}

void MapWindow::FillVariables() {
  const QSignalBlocker blocker(variable_);
  // The variable is kept by its code, not its caption, so the same variable stays chosen when the
  // list switches between a run's and a sweep's variables.
  const QString kept = variable_->currentData().toString();
  variable_->clear();
  // The list speaks in words; each entry keeps its variable's code.
  if (ShowsSweep()) {
    for (const SweepVariable& variable : sweep_.variables) {
      variable_->addItem(QString::fromStdString(SweepVariableCaption(sweep_, data_.settings, variable.name)),
                         QString::fromStdString(variable.name));
    }
  } else {
    for (const std::string& name : MapVariables(data_.settings)) {
      variable_->addItem(QString::fromStdString(VariableCaption(data_.settings, name)), QString::fromStdString(name));
    }
  }
  // MatchFixedString compares without regard to case. If the code is not found, the first entry is
  // chosen.
  const int index = kept.isEmpty() ? -1 : variable_->findData(kept, Qt::UserRole, Qt::MatchFixedString);
  if (variable_->count() > 0) variable_->setCurrentIndex(std::max(index, 0));
}

// A ticked box shows nothing until a sweep file has been opened.
bool MapWindow::ShowsSweep() const { return showSweep_->isChecked() && !sweepFile_.empty(); }

bool MapWindow::OpenSweep(const std::filesystem::path& file) {
  SweepContents contents;
  ZoneShapes shapes;
  // Contents and shapes are committed only after the whole block succeeds. On a failure, the
  // window keeps the sweep it had.
  const bool opened = platform::ShowingFailure(messages_, [&] {
    contents = ReadSweepContents(file);
    // Drawn on the region's zones, the bands must be of as many zones as the region's.
    if (!SweepHoldsZones(file) && contents.zones != data_.settings.zones) {
      throw Failure(file.string() + " holds the bands of " + std::to_string(contents.zones) +
                    " zones, but this region has " + std::to_string(data_.settings.zones) +
                    ". Open a sweep of this region.");
    }
    shapes = ReadSweepZoneShapes(file, contents.zones, appFolder_);
  });
  if (!opened) return false;
  sweepFile_ = file;
  sweep_ = std::move(contents);
  sweepShapes_ = std::move(shapes);
  // A long name is shortened in the middle, so that the row keeps to the window's width; the tip has it whole.
  const QString name = showSweep_->fontMetrics().elidedText(QString::fromStdString(file.filename().string()),
                                                            Qt::ElideMiddle, 320);
  showSweep_->setText(QStringLiteral("Show the sweep ") + name);
  showSweep_->setToolTip(QString::fromStdString(file.string()));
  showSweep_->setEnabled(true);
  // Ticking a box that is already ticked emits nothing, so UseSweep is called directly. Either
  // way, UseSweep runs once.
  if (showSweep_->isChecked()) {
    UseSweep();
  } else {
    showSweep_->setChecked(true);  // UseSweep through its signal
  }
  return true;
}

void MapWindow::UseSweep() {
  const bool sweep = ShowsSweep();
  // The layers may number their zones differently, so the identified zone and its table are
  // dropped.
  identified_ = 0;
  canvas_->SetHighlight(0);
  table_->setRowCount(0);
  identifyCaption_->clear();
  canvas_->SetLayer(sweep ? sweepShapes_ : regionShapes_);
  FillVariables();
  if (sweep) {
    FillYearList(year_, sweep_.years);
  } else {
    FillYears(run_, year_);
  }
  Redraw();
}

void MapWindow::Show(const std::string& variable, const std::string& run, int year) {
  // Each setter below may already fire a Redraw. The run is set before the year, so that the year
  // is looked up in the new run's list. A year the list lacks leaves the current one, and the
  // final Redraw covers the case where nothing changed.
  const int index = variable_->findData(QString::fromStdString(variable));
  if (index >= 0) variable_->setCurrentIndex(index);
  run_->setCurrentText(QString::fromStdString(run));
  year_->setCurrentText(QString::number(year));
  Redraw();
}

ChangeMap MapWindow::Shown(const std::string& variable) const {
  ChangeMap shown;
  // Redraw and Identify catch any Failure thrown from here.
  shown.values = VariableValues(data_, variable, run_->currentText().toStdString(), year_->currentText().toInt());
  if (!compare_->isChecked()) return shown;
  const std::vector<double> against =
      VariableValues(data_, variable, compareRun_->currentText().toStdString(), compareYear_->currentText().toInt());
  // When comparing, the compared run and year are passed as the values to compare against.
  return MakeChangeMap(shown.values, against, percent_->isChecked());
}

QString MapWindow::Shows() const {
  if (ShowsSweep()) return canvas_->View().subtitle;
  // For example, comparing run BL, 2000 in percent gives "Change from run BL, 2000 to run BL,
  // 2005, in percent".
  const QString runYear = QStringLiteral("run %1, %2").arg(run_->currentText(), year_->currentText());
  if (!compare_->isChecked()) return runYear;
  return QStringLiteral("Change from run %1, %2 to %3%4")
      .arg(compareRun_->currentText(), compareYear_->currentText(), runYear,
           percent_->isChecked() ? QStringLiteral(", in percent") : QString());
}

void MapWindow::Redraw() {
  const std::string variable = variable_->currentData().toString().toStdString();
  const bool sweep = ShowsSweep();
  // While a sweep is shown, the comparison is off even if its box is ticked.
  const bool comparing = compare_->isChecked() && !sweep;
  run_->setEnabled(!sweep);
  compare_->setEnabled(!sweep);
  compareRun_->setEnabled(comparing);
  compareYear_->setEnabled(comparing);
  percent_->setEnabled(comparing);
  sweepMeasure_->setEnabled(sweep);
  if (sweep) {
    RedrawSweep();
    return;
  }
  MapView view;
  view.title = variable_->currentText();
  view.unit = QString::fromStdString(VariableUnit(data_.settings, variable));
  ChangeMap shown;
  try {
    shown = Shown(variable);
  } catch (const Failure& failure) {
    // Nothing to draw: the map says why in its subtitle.
    view.subtitle = QString::fromStdString(failure.what());
    canvas_->SetMap({}, view);
    return;
  }
  const auto method = static_cast<ClassMethod>(method_->currentData().toInt());
  view.subtitle = Shows();
  view.method = QStringLiteral("Classes by ") + QString::fromStdString(ClassMethodName(method));
  if (comparing) {
    // A change map gets its own bounds and diverging colours, and marks zones that are new or near
    // zero.
    view.bounds = ChangeBounds(shown.values, method, classes_->value());
    view.diverging = true;
    view.nearZero = std::move(shown.nearZero);
    if (percent_->isChecked()) view.unit = QStringLiteral("%");
  } else {
    view.bounds = ClassBounds(shown.values, method, classes_->value());
  }
  canvas_->SetMap(std::move(shown.values), view);
  // Keeps the zone table in step with the new choice.
  if (identified_ > 0) Identify(identified_);
}

void MapWindow::RedrawSweep() {
  SweepMapChoice choice;
  choice.file = sweepFile_;
  choice.variable = variable_->currentData().toString().toStdString();
  choice.year = year_->currentText().toInt();
  choice.measure = static_cast<SweepMeasure>(sweepMeasure_->currentData().toInt());
  choice.method = static_cast<ClassMethod>(method_->currentData().toInt());
  choice.classes = classes_->value();
  try {
    SweepMap map = MakeSweepMap(choice, sweep_, data_.settings);
    canvas_->SetMap(std::move(map.values), std::move(map.view));
  } catch (const Failure& failure) {
    // Nothing to draw (the file changed or went away): the map says why in its subtitle.
    MapView view;
    view.title = variable_->currentText();
    view.subtitle = QString::fromStdString(failure.what());
    canvas_->SetMap({}, view);
  }
  // Re-identifies the remembered zone after a sweep redraw as well.
  if (identified_ > 0) Identify(identified_);
}

namespace {

// The new row goes at the end. The value cell is aligned right so that numbers line up.
void AddRow(QTableWidget* table, const QString& name, const QString& value) {
  const int row = table->rowCount();
  table->insertRow(row);
  table->setItem(row, 0, new QTableWidgetItem(name));
  auto* valueItem = new QTableWidgetItem(value);
  valueItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  table->setItem(row, 1, valueItem);
}

}  // namespace

void MapWindow::IdentifyInSweep(int zone) {
  const std::string variable = variable_->currentData().toString().toStdString();
  const int year = year_->currentText().toInt();
  identifyCaption_->setText(QStringLiteral("Zone %1: %2, %3").arg(zone).arg(variable_->currentText(), Shows()));
  AddRow(table_, "Zone", QString::number(zone));
  SweepZoneBand band;
  try {
    band = ReadSweepZoneBand(sweepFile_, variable, year, zone);
  } catch (const Failure&) {
    // Without a band, the table lists the zone's number alone.
    return;  // a zone without a band lists its number alone
  }
  const std::string unit = SweepVariableUnit(sweep_, data_.settings, variable);
  const auto value = [&unit](double number) { return QString::fromStdString(ValueWithUnit(number, unit)); };
  AddRow(table_, "Members", QString::number(band.members));
  AddRow(table_, "Lowest", value(band.min));
  AddRow(table_, "10th percentile", value(band.p10));
  AddRow(table_, "Median", value(band.median));
  AddRow(table_, "90th percentile", value(band.p90));
  AddRow(table_, "Highest", value(band.max));
  // The spread is worked out from the 10th percentile, the median and the 90th percentile, and
  // shown in percent.
  AddRow(table_, "Spread", QString::fromStdString(ValueWithUnit(SpreadOf(band.p10, band.median, band.p90), "%")));
  for (const auto& [member, number] : band.memberValues) {
    AddRow(table_, QStringLiteral("Member ") + QString::fromStdString(member), value(number));
  }
}

void MapWindow::Identify(int zone) {
  // Remembered so that each Redraw can list the zone again.
  identified_ = zone;
  canvas_->SetHighlight(zone);
  table_->setRowCount(0);
  if (ShowsSweep()) {
    IdentifyInSweep(zone);
    return;
  }
  identifyCaption_->setText(QStringLiteral("Zone %1: %2").arg(zone).arg(Shows()));
  const auto add = [this](const QString& name, const QString& value) { AddRow(table_, name, value); };
  add("Zone", QString::number(zone));
  const bool comparing = compare_->isChecked();
  // Each variable is read for the current choice, or for the change from the compared run and
  // year, so the table matches the map's subtitle.
  for (const std::string& variable : MapVariables(data_.settings)) {
    ChangeMap shown;
    try {
      shown = Shown(variable);
    } catch (const Failure&) {
      continue;  // a variable the run lacks has no row
    }
    // A zone beyond a variable's values gets no row.
    if (zone > static_cast<int>(shown.values.size())) continue;
    const size_t at = static_cast<size_t>(zone - 1);
    // In a percent change, every row is in percent.
    const std::string unit = comparing && percent_->isChecked() ? "%" : VariableUnit(data_.settings, variable);
    // The unit stands with the value, so the name goes without it.
    add(QString::fromStdString(VariableName(data_.settings, variable)),
        at < shown.nearZero.size() && shown.nearZero[at]
            ? QStringLiteral("new or near zero")
            : QString::fromStdString(ValueWithUnit(shown.values[at], unit, comparing)));
  }
}

void MapWindow::SayDone(const QString& text) { status_->setText(text); }

QString MapWindow::Status() const { return status_->text(); }

void MapWindow::Print() {
  // The whole region fitted to the sheet, whatever part the window shows, laid out as the exported PDF.
  const bool printed = printing::ActivePagePrinter().PrintMap(this, [this](QPainter& painter, const QRectF& area) {
    PaintMapPage(painter, area, canvas_->Shapes(), canvas_->Values(), canvas_->View());
  });
  if (printed) SayDone(QStringLiteral("Printed: ") + canvas_->View().title + QStringLiteral(", ") + canvas_->View().subtitle);
}

void MapWindow::Export() {
  const ExportChoice choice = exportDialog_(this, ExportFilters());
  if (choice.file.empty()) return;
  // ExportPath turns the chosen file and filter into the path whose kind decides the export.
  ExportTo(ExportPath(choice.file, choice.filter));
}

bool MapWindow::ExportTo(const std::filesystem::path& path) {
  // On a failure, the message goes to messages_ and the status line stays as it was.
  const bool written = platform::ShowingFailure(messages_, [&] {
    // Refused: a folder, a device, or one of the region's own files.
    platform::RequireWritableOutput(path, appFolder_);
    switch (ExportKindOfPath(path)) {
      case ExportKind::GeoPackage:
        // The zones with every value of the region's runs: not what a sweep map shows, whose bands are a file already.
        if (ShowsSweep()) {
          throw Failure("The bands of the sweep are in " + sweepFile_.string() +
                        " already; export the map of the sweep as a PNG picture or a PDF page.");
        }
        WriteZoneGeoPackage(path, ZoneLayerPath(appFolder_), zoneField_, ExportTable(data_));
        break;
      case ExportKind::Pdf:
        // PDF and PNG take what the canvas holds, so they match the drawn map, a sweep's included.
        WriteMapPdf(path, canvas_->Shapes(), canvas_->Values(), canvas_->View());
        break;
      case ExportKind::Png:
        WriteMapPng(path, canvas_->Shapes(), canvas_->Values(), canvas_->View());
        break;
    }
  });
  if (written) SayDone(QStringLiteral("Exported: ") + QString::fromStdString(path.string()));
  return written;
}

void MapWindow::closeEvent(QCloseEvent* event) {
  // Called before the event is accepted and the window is deleted.
  if (onClosed) onClosed();
  event->accept();
}

}  // namespace forecast::mapping
