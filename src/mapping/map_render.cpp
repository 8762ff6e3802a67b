#include "mapping/map_render.h"

#include "mapping/classification.h"
#include "mapping/map_words.h"
#include "platform/failure.h"
#include "platform/text_file.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <set>

namespace forecast::mapping {

namespace {

const QColor kNoDataFill(236, 236, 236);
const QColor kNoDataHatch(140, 140, 140);
const QColor kOutline(80, 80, 80);

QColor Mix(const QColor& a, const QColor& b, double t) {
  const auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// A ramp of colour stops, read at t in [0, 1].
QColor Ramp(const std::vector<QColor>& stops, double t) {
  t = std::clamp(t, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
  const size_t below = std::min(static_cast<size_t>(t), stops.size() - 2);
  return Mix(stops[below], stops[below + 1], t - static_cast<double>(below));
}

double ValueOfZone(const std::vector<double>& values, int zone) {
  return zone >= 1 && static_cast<size_t>(zone) <= values.size() ? values[static_cast<size_t>(zone - 1)] : std::nan("");
}

void FillNoData(QPainter& painter, const QPainterPath& path) {
  painter.fillPath(path, kNoDataFill);
  QBrush hatch(kNoDataHatch, Qt::BDiagPattern);
  painter.fillPath(path, hatch);
}

// The height of a legend line, and the width the legend needs for its longest line.
double LegendRow(double height, int classes) { return std::min(34.0, height / (classes + 5)); }

double LegendWidth(const QPainter& painter, double height, const MapView& view, const ClassCounts& counts) {
  const int classes = static_cast<int>(view.bounds.size()) - 1;
  const double row = LegendRow(height, classes);
  QFont font = painter.font();
  font.setPixelSize(std::max(1, static_cast<int>(row * 0.5)));
  const QFontMetricsF metrics(font);
  double widest = std::max(metrics.horizontalAdvance(view.method), metrics.horizontalAdvance("in " + view.unit));
  for (int i = 0; i < classes; ++i) {
    const QString label = LegendLabel(view.bounds[static_cast<size_t>(i)], view.bounds[static_cast<size_t>(i + 1)],
                                      view.unit, counts.zones[static_cast<size_t>(i)]);
    widest = std::max(widest, row * 1.1 + metrics.horizontalAdvance(label));
  }
  return widest + row * 0.5;
}

void PaintLegend(QPainter& painter, const QRectF& area, const MapView& view, const std::vector<int>& counts,
                 int noDataZones) {
  const int classes = static_cast<int>(view.bounds.size()) - 1;
  const double row = LegendRow(area.height(), classes);
  const double box = row * 0.7;
  QFont font = painter.font();
  font.setPixelSize(static_cast<int>(row * 0.5));
  painter.setFont(font);
  painter.setPen(Qt::black);
  double y = area.top();
  painter.drawText(QRectF(area.left(), y, area.width(), row), Qt::AlignLeft | Qt::AlignVCenter,
                   view.method.isEmpty() ? QStringLiteral("Classes") : view.method);
  y += row;
  // The unit heads the classes; a percent sign stands by each number instead.
  if (!view.unit.isEmpty() && view.unit != QStringLiteral("%")) {
    painter.drawText(QRectF(area.left(), y, area.width(), row), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("in ") + view.unit);
    y += row;
  }
  const auto label = [&](const QRectF& swatch, const QString& text) {
    painter.drawText(QRectF(swatch.right() + row * 0.4, y, area.width() - box - row * 0.4, row),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  for (int i = 0; i < classes; ++i, y += row) {
    const QRectF swatch(area.left(), y + (row - box) / 2, box, box);
    painter.fillRect(swatch, ClassColour(i, classes, view.diverging));
    painter.setPen(kOutline);
    painter.drawRect(swatch);
    painter.setPen(Qt::black);
    label(swatch, LegendLabel(view.bounds[static_cast<size_t>(i)], view.bounds[static_cast<size_t>(i + 1)], view.unit,
                              counts[static_cast<size_t>(i)]));
  }
  if (noDataZones > 0 || classes < 1) {
    const QRectF swatch(area.left(), y + (row - box) / 2, box, box);
    QPainterPath path;
    path.addRect(swatch);
    FillNoData(painter, path);
    painter.setPen(kOutline);
    painter.drawRect(swatch);
    painter.setPen(Qt::black);
    label(swatch, QStringLiteral("No data ") + QString::fromStdString(ZoneCountText(noDataZones)));
  }
}

// A length of 1, 2 or 5 times a power of ten, near the one asked for.
double RoundLength(double wanted) {
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * power <= wanted) return step * power;
  }
  return power;
}

void PaintNorthArrow(QPainter& painter, const QRectF& mapArea, double unit);

// A scale bar at the bottom left of the map, when the layer's unit of length
// is known, and a north arrow at its top right.
void PaintScaleAndNorth(QPainter& painter, const QRectF& mapArea, const QTransform& layerToPage, double metresPerUnit,
                        double unit) {
  PaintNorthArrow(painter, mapArea, unit);
  if (!(metresPerUnit > 0)) return;
  const double pagePerMetre = std::hypot(layerToPage.m11(), layerToPage.m12()) / metresPerUnit;
  if (!(pagePerMetre > 0) || !std::isfinite(pagePerMetre)) return;
  const double metres = RoundLength(mapArea.width() / 5 / pagePerMetre);
  const double length = metres * pagePerMetre;
  const QPointF start(mapArea.left() + unit, mapArea.bottom() - unit);
  painter.save();
  painter.setPen(QPen(Qt::black, std::max(1.0, unit / 8)));
  painter.fillRect(QRectF(start.x(), start.y() - unit * 0.3, length / 2, unit * 0.3), Qt::black);
  painter.drawRect(QRectF(start.x(), start.y() - unit * 0.3, length, unit * 0.3));
  QFont font = painter.font();
  font.setPixelSize(static_cast<int>(unit * 0.7));
  painter.setFont(font);
  const QString text = metres >= 1000 ? QStringLiteral("%1 km").arg(metres / 1000) : QStringLiteral("%1 m").arg(metres);
  painter.drawText(QRectF(start.x(), start.y() - unit * 1.4, length * 2, unit), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("0"));
  painter.drawText(QRectF(start.x() + length - unit * 4, start.y() - unit * 1.4, unit * 8, unit),
                   Qt::AlignHCenter | Qt::AlignBottom, text);
  painter.restore();
}

// North: the layer's y axis as drawn on the page.
void PaintNorthArrow(QPainter& painter, const QRectF& mapArea, double unit) {
  painter.save();
  painter.setPen(QPen(Qt::black, std::max(1.0, unit / 8)));
  QFont font = painter.font();
  font.setPixelSize(static_cast<int>(unit * 0.7));
  painter.setFont(font);
  const QPointF tip(mapArea.right() - unit * 1.5, mapArea.top() + unit * 1.5);
  QPainterPath arrow;
  arrow.moveTo(tip);
  arrow.lineTo(tip + QPointF(-unit * 0.6, unit * 1.8));
  arrow.lineTo(tip + QPointF(0, unit * 1.3));
  arrow.lineTo(tip + QPointF(unit * 0.6, unit * 1.8));
  arrow.closeSubpath();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillPath(arrow, Qt::black);
  painter.drawText(QRectF(tip.x() - unit, tip.y() + unit * 1.9, unit * 2, unit), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("N"));
  painter.restore();
}

}  // namespace

ClassCounts CountZonesByClass(const ZoneShapes& shapes, const std::vector<double>& values,
                              const std::vector<double>& bounds) {
  // Zones, not features, are counted: a zone of several features counts once.
  std::vector<std::set<int>> zonesOfClass(bounds.size() > 1 ? bounds.size() - 1 : 0);
  std::set<int> withoutData;
  for (const ZoneShape& shape : shapes.shapes) {
    const int cls = ClassOf(ValueOfZone(values, shape.zone), bounds);
    (cls < 0 ? withoutData : zonesOfClass[static_cast<size_t>(cls)]).insert(shape.zone);
  }
  ClassCounts counts;
  for (const auto& zones : zonesOfClass) counts.zones.push_back(static_cast<int>(zones.size()));
  counts.noData = static_cast<int>(withoutData.size());
  return counts;
}

QString LegendLabel(double low, double high, const QString& unit, int zones) {
  const QString percent = unit == QStringLiteral("%") ? unit : QString();
  return QString::fromStdString(BoundText(low)) + percent + QStringLiteral(" – ") +
         QString::fromStdString(BoundText(high)) + percent + QStringLiteral(" ") +
         QString::fromStdString(ZoneCountText(zones));
}

QColor ClassColour(int classIndex, int classCount, bool diverging) {
  static const std::vector<QColor> sequential = {QColor(255, 255, 204), QColor(254, 217, 118), QColor(253, 141, 60),
                                                 QColor(227, 26, 28), QColor(128, 0, 38)};
  static const std::vector<QColor> divergent = {QColor(33, 102, 172), QColor(146, 197, 222), QColor(247, 247, 247),
                                                QColor(244, 165, 130), QColor(178, 24, 43)};
  const double t = classCount <= 1 ? 0.5 : static_cast<double>(classIndex) / (classCount - 1);
  return Ramp(diverging ? divergent : sequential, t);
}

std::vector<QPainterPath> ZonePaths(const ZoneShapes& shapes) {
  std::vector<QPainterPath> paths;
  paths.reserve(shapes.shapes.size());
  for (const ZoneShape& shape : shapes.shapes) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& polygon : shape.polygons) {
      for (const Ring& ring : polygon) {
        if (ring.empty()) continue;
        path.moveTo(ring[0].first, ring[0].second);
        for (size_t i = 1; i < ring.size(); ++i) path.lineTo(ring[i].first, ring[i].second);
        path.closeSubpath();
      }
    }
    paths.push_back(path);
  }
  return paths;
}

QTransform PaintMap(QPainter& painter, const QRectF& area, const ZoneShapes& shapes,
                    const std::vector<QPainterPath>& paths, const std::vector<double>& values, const MapView& view,
                    const QTransform& zoomPan) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(area, Qt::white);
  const double unit = std::min(area.width(), area.height()) / 40.0;
  // Title and subtitle above, legend on the right, the map in the rest.
  QFont font = painter.font();
  font.setPixelSize(static_cast<int>(unit * 1.3));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QRectF titleArea(area.left() + unit, area.top() + unit * 0.5, area.width() - 2 * unit, unit * 2);
  painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter, view.title);
  font.setBold(false);
  font.setPixelSize(static_cast<int>(unit * 0.9));
  painter.setFont(font);
  painter.drawText(titleArea.translated(0, unit * 1.8), Qt::AlignLeft | Qt::AlignVCenter, view.subtitle);
  // Wide enough for its longest line, within reason: the map keeps more than half.
  const ClassCounts counts = CountZonesByClass(shapes, values, view.bounds);
  const double legendWidth = std::min(
      std::max({area.width() * 0.22, unit * 9, LegendWidth(painter, area.height() - unit * 6, view, counts)}),
      area.width() * 0.45);
  const QRectF mapArea(area.left() + unit, area.top() + unit * 5, area.width() - legendWidth - 3 * unit,
                       area.height() - unit * 6);
  const QRectF legendArea(mapArea.right() + unit, mapArea.top(), legendWidth, mapArea.height());

  QTransform toArea;
  const double width = std::max(shapes.maxX - shapes.minX, 1e-9);
  const double height = std::max(shapes.maxY - shapes.minY, 1e-9);
  const double scale = std::min(mapArea.width() / width, mapArea.height() / height);
  // North up: the layer's y grows upwards, the page's downwards.
  toArea.translate(mapArea.center().x(), mapArea.center().y());
  toArea.scale(scale, -scale);
  toArea.translate(-(shapes.minX + shapes.maxX) / 2, -(shapes.minY + shapes.maxY) / 2);
  toArea *= zoomPan;

  const int classes = static_cast<int>(view.bounds.size()) - 1;
  QPen outline(kOutline);
  outline.setCosmetic(true);
  outline.setWidthF(0.6);
  // Zones of one class are filled as one path, and all outlines drawn at once:
  // far fewer painter calls on large layers.
  std::vector<QPainterPath> byClass(static_cast<size_t>(std::max(classes, 0)));
  QPainterPath noData;
  QPainterPath outlines;
  for (size_t i = 0; i < shapes.shapes.size() && i < paths.size(); ++i) {
    const int cls = ClassOf(ValueOfZone(values, shapes.shapes[i].zone), view.bounds);
    (cls < 0 ? noData : byClass[static_cast<size_t>(cls)]).addPath(paths[i]);
    outlines.addPath(paths[i]);
  }
  painter.save();
  painter.setClipRect(mapArea.adjusted(-unit, -unit, unit, unit));
  painter.setTransform(toArea, true);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int c = 0; c < classes; ++c) {
    painter.fillPath(byClass[static_cast<size_t>(c)], ClassColour(c, classes, view.diverging));
  }
  if (!noData.isEmpty()) {
    painter.fillPath(noData, kNoDataFill);
    // The hatch is laid in page coordinates, so its lines keep their spacing at any scale.
    QBrush hatch(kNoDataHatch, Qt::BDiagPattern);
    hatch.setTransform(toArea.inverted());
    painter.fillPath(noData, hatch);
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.strokePath(outlines, outline);
  painter.restore();
  if (!shapes.Empty()) PaintScaleAndNorth(painter, mapArea, toArea, shapes.metresPerUnit, unit);
  PaintLegend(painter, legendArea, view, counts.zones, counts.noData);
  painter.restore();
  return toArea;
}

RenderedMap RenderMap(const ZoneShapes& shapes, const std::vector<double>& values, const MapView& view, QSize size) {
  RenderedMap rendered;
  rendered.image = QImage(size, QImage::Format_RGB32);
  rendered.image.fill(Qt::white);
  QPainter painter(&rendered.image);
  rendered.layerToImage = PaintMap(painter, QRectF(QPointF(0, 0), QSizeF(size)), shapes, ZonePaths(shapes), values, view);
  return rendered;
}

namespace {

// Written whole through a temporary file, so that a full disk leaves nothing half-made.
void WriteBytes(const std::filesystem::path& file, const QByteArray& bytes) {
  if (bytes.isEmpty() || !platform::WriteFileAtomically(file, std::string(bytes.constData(), static_cast<size_t>(bytes.size())))) {
    throw Failure("The map cannot be written to " + file.string() +
                  (platform::DiskTooFullFor(file, static_cast<std::uintmax_t>(bytes.size())) ? ": the disk is full." : "."));
  }
}

}  // namespace

void WriteMapPng(const std::filesystem::path& file, const ZoneShapes& shapes, const std::vector<double>& values,
                 const MapView& view) {
  const RenderedMap rendered = RenderMap(shapes, values, view);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!rendered.image.save(&buffer, "PNG")) bytes.clear();
  WriteBytes(file, bytes);
}

void WriteMapPdf(const std::filesystem::path& file, const ZoneShapes& shapes, const std::vector<double>& values,
                 const MapView& view) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setResolution(150);
    writer.setTitle(view.title);
    QPainter painter;
    if (!painter.begin(&writer)) throw Failure("The map cannot be written to " + file.string() + ".");
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    PaintMap(painter, QRectF(0, 0, page.width(), page.height()), shapes, ZonePaths(shapes), values, view);
    if (!painter.end()) bytes.clear();
  }
  WriteBytes(file, bytes);
}

}  // namespace forecast::mapping
