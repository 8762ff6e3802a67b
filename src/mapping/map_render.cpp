/*
 * Paints a zone map with a title, a legend, a scale bar and a north arrow, to any QPainter, an
 * image, or PNG and PDF files. Each zone's value is read from `values` by its 1-based zone number
 * and placed in a class by the view's bounds; zones flagged near zero in the view, or with no
 * class, get their own fills. PaintMap does the layout and drawing and returns the layer-to-area
 * transform, and the callers build on it. ZonePaths turns shapes into painter paths whose order
 * matches `shapes.shapes`, which PaintMap relies on. The same LegendEntries and ClassFill serve
 * map and legend, so swatches match the zone fills.
 */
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

// No-data zones get this light fill with the grey diagonal hatch laid over it, in the map and in
// the legend alike.
const QColor kNoDataFill(236, 236, 236);
const QColor kNoDataHatch(140, 140, 140);
const QColor kOutline(80, 80, 80);
// Apart from both ramps, so that it reads as no step of either.
const QColor kNearZeroFill(150, 110, 180);
const QString kNearZeroLabel = QStringLiteral("new or near zero");

// Blends each channel in a straight line, rounded: t = 0 gives a and t = 1 gives b. Mixing 0 and
// 255 at t = 0.5 gives lround(127.5) = 128. The result is opaque.
QColor Mix(const QColor& a, const QColor& b, double t) {
  const auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// A ramp of colour stops, read at t in [0, 1].
QColor Ramp(const std::vector<QColor>& stops, double t) {
  // Scales t to a position between stops. With 5 stops and t = 0.6 the position is 2.4, so stops 2
  // and 3 are mixed at 0.4. Capping `below` at size − 2 maps t = 1 to stops 3 and 4 at 1.0, which
  // is exactly the last stop, without reading past the end. It needs at least two stops; every
  // caller here passes three or five.
  t = std::clamp(t, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
  const size_t below = std::min(static_cast<size_t>(t), stops.size() - 2);
  return Mix(stops[below], stops[below + 1], t - static_cast<double>(below));
}

// Zone numbers are 1-based. A zone outside 1..values.size() yields NaN rather than an out-of-range
// read.
double ValueOfZone(const std::vector<double>& values, int zone) {
  return zone >= 1 && static_cast<size_t>(zone) <= values.size() ? values[static_cast<size_t>(zone - 1)] : std::nan("");
}

// The pattern brush leaves the gaps between its lines unpainted, so the solid fill goes first to
// give those gaps a colour.
void FillNoData(QPainter& painter, const QPainterPath& path) {
  painter.fillPath(path, kNoDataFill);
  QBrush hatch(kNoDataHatch, Qt::BDiagPattern);
  painter.fillPath(path, hatch);
}

// The pixel size, at most `preferred`, at which each text fits the width
// beside it: a long title or legend line at a small window shrinks rather
// than being cut.
int FittingPixelSize(QFont font, int preferred, const std::vector<std::pair<QString, double>>& textsAndWidths) {
  // Measures every text once at the preferred size and takes the smallest shrink factor, so all
  // the texts share one size. The factor keeps a 2% margin. For example, preferred 20 and a text
  // 300 wide for a width of 200 give 0.98·200/300 ≈ 0.653, and floor(13.07) = 13. Empty texts and
  // non-positive widths do not constrain the size.
  font.setPixelSize(std::max(1, preferred));
  const QFontMetricsF metrics(font);
  double factor = 1;
  for (const auto& [text, width] : textsAndWidths) {
    const double advance = metrics.horizontalAdvance(text);
    if (advance > 0 && width > 0) factor = std::min(factor, 0.98 * width / advance);
  }
  return std::max(1, static_cast<int>(std::floor(preferred * factor)));
}

// The height of a legend line.
double LegendRow(double height, int lines) { return std::min(34.0, height / (lines + 2)); }

void FillNearZero(QPainter& painter, const QRectF& swatch) { painter.fillRect(swatch, kNearZeroFill); }

// Matches PaintLegend's measures for the same height: a row from LegendRow and a font half a row
// high. Swatch entries add 1.1 rows (a 0.7-row box plus a 0.4-row gap), and half a row is added as
// slack. It measures before fitting, so it yields the width the lines need at full size.
double LegendWidth(const QPainter& painter, double height, const std::vector<LegendEntry>& entries) {
  const double row = LegendRow(height, static_cast<int>(entries.size()));
  QFont font = painter.font();
  font.setPixelSize(std::max(1, static_cast<int>(row * 0.5)));
  const QFontMetricsF metrics(font);
  double widest = 0;
  for (const LegendEntry& entry : entries) {
    widest = std::max(widest, (entry.swatch == LegendEntry::Swatch::None ? 0 : row * 1.1) +
                                  metrics.horizontalAdvance(entry.text));
  }
  return widest + row * 0.5;
}

// The row is min(34, height / (entries + 2)), so every entry fits with two rows to spare. For
// example, height 400 with 6 entries gives min(34, 50) = 34 and a box of 23.8.
void PaintLegend(QPainter& painter, const QRectF& area, const MapView& view, const std::vector<LegendEntry>& entries) {
  const double row = LegendRow(area.height(), static_cast<int>(entries.size()));
  const double box = row * 0.7;
  QFont font = painter.font();
  std::vector<std::pair<QString, double>> lines;
  for (const LegendEntry& entry : entries) {
    lines.emplace_back(entry.text, entry.swatch == LegendEntry::Swatch::None ? area.width() : area.width() - box - row * 0.4);
  }
  // Header lines may use the full width, while swatch lines lose the box and the gap. The one font
  // size chosen is the one the most demanding line needs.
  font.setPixelSize(FittingPixelSize(font, static_cast<int>(row * 0.5), lines));
  painter.setFont(font);
  double y = area.top();
  for (const LegendEntry& entry : entries) {
    // Reset on every entry because the swatch outline below leaves the pen grey.
    painter.setPen(Qt::black);
    if (entry.swatch == LegendEntry::Swatch::None) {
      painter.drawText(QRectF(area.left(), y, area.width(), row), Qt::AlignLeft | Qt::AlignVCenter, entry.text);
      y += row;
      continue;
    }
    const QRectF swatch(area.left(), y + (row - box) / 2, box, box);
    if (entry.swatch == LegendEntry::Swatch::Class) {
      painter.fillRect(swatch, ClassFill(entry.classIndex, view));
    } else if (entry.swatch == LegendEntry::Swatch::NearZero) {
      FillNearZero(painter, swatch);
    } else {
      QPainterPath path;
      path.addRect(swatch);
      FillNoData(painter, path);
    }
    painter.setPen(kOutline);
    painter.drawRect(swatch);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(swatch.right() + row * 0.4, y, area.width() - box - row * 0.4, row),
                     Qt::AlignLeft | Qt::AlignVCenter, entry.text);
    y += row;
  }
}

// A length of 1, 2 or 5 times a power of ten, near the one asked for.
double RoundLength(double wanted) {
  // Tries 5, 2 and 1 times the power of ten at or below `wanted`, and takes the first that does
  // not exceed it. For example, 3700 gives power 1000; 5000 is too long, so the result is 2000.
  // For 0.07 the result is 0.05.
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * power <= wanted) return step * power;
  }
  return power;
}

// Declared ahead because PaintScaleAndNorth, defined first, calls it.
void PaintNorthArrow(QPainter& painter, const QRectF& mapArea, double unit);

// "500 m", "2 km", "0.5 m": plain digits, never an exponent.
QString ScaleText(double metres) {
  // From 1000 m upwards the text is in km. Below 1 the number of decimals is what the first
  // significant digit needs: 0.5 → 1 decimal, 0.05 → 2. The 1e-9 stops an exact 0.1 from rounding
  // up to a second decimal. At most 6 decimals are shown.
  const bool km = metres >= 1000;
  const double shown = km ? metres / 1000 : metres;
  const int decimals = shown >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(shown) - 1e-9));
  return QString::number(shown, 'f', std::clamp(decimals, 0, 6)) + (km ? QStringLiteral(" km") : QStringLiteral(" m"));
}

// A scale bar at the bottom left of the map, when the layer's unit of length
// is known, and a north arrow at its top right.
void PaintScaleAndNorth(QPainter& painter, const QRectF& mapArea, const QTransform& layerToPage, double metresPerUnit,
                        double unit) {
  // The arrow is drawn even when the unit of length is unknown. The bar is not.
  PaintNorthArrow(painter, mapArea, unit);
  // Written as !(x > 0) so that NaN is turned away as well as zero and negative values.
  if (!(metresPerUnit > 0)) return;
  // The length of the transform's x axis is page units per layer unit, zoom included. Dividing by
  // metresPerUnit gives page units per metre.
  const double pagePerMetre = std::hypot(layerToPage.m11(), layerToPage.m12()) / metresPerUnit;
  if (!(pagePerMetre > 0) || !std::isfinite(pagePerMetre)) return;
  // The bar aims at a fifth of the map's width, rounded down to a round length. A width of 800 at
  // 0.02 page units per metre asks for 8000 m and draws 5000 m, which is 100 units long and
  // labelled "5 km".
  const double metres = RoundLength(mapArea.width() / 5 / pagePerMetre);
  const double length = metres * pagePerMetre;
  const QPointF start(mapArea.left() + unit, mapArea.bottom() - unit);
  painter.save();
  QFont font = painter.font();
  font.setPixelSize(static_cast<int>(unit * 0.7));
  painter.setFont(font);
  const QString text = ScaleText(metres);
  // A pale ground under bar and labels keeps them readable over dark zones.
  const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
  // Reaches half the label's width past the bar's end, because the label is centred on that end.
  const QRectF ground(start.x() - unit * 0.4, start.y() - unit * 1.6, length + textWidth / 2 + unit * 0.8, unit * 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 215));
  painter.drawRoundedRect(ground, unit * 0.2, unit * 0.2);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, std::max(1.0, unit / 8)));
  // Only the left half is filled black; the whole bar is then outlined, which gives a two-part
  // bar.
  painter.fillRect(QRectF(start.x(), start.y() - unit * 0.3, length / 2, unit * 0.3), Qt::black);
  painter.drawRect(QRectF(start.x(), start.y() - unit * 0.3, length, unit * 0.3));
  painter.drawText(QRectF(start.x(), start.y() - unit * 1.4, length * 2, unit), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("0"));
  // The length label sits in an 8-unit box centred on the bar's right end.
  painter.drawText(QRectF(start.x() + length - unit * 4, start.y() - unit * 1.4, unit * 8, unit),
                   Qt::AlignHCenter | Qt::AlignBottom, text);
  painter.restore();
}

// North: the layer's y axis as drawn on the page.
void PaintNorthArrow(QPainter& painter, const QRectF& mapArea, double unit) {
  // The dart always points straight up the page, with its tip 1.5 units in from the map area's
  // top-right corner. The notch at 1.3 units shapes the tail, and the N goes just below it.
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

// A line of text in the font at its size, or smaller where it would not fit the width: never cut off.
void DrawFittedLine(QPainter& painter, QFont font, double pixels, const QRectF& area, const QString& text) {
  // Fits a single text to the area's width, so a long title shrinks instead of being cut off.
  font.setPixelSize(FittingPixelSize(font, static_cast<int>(pixels), {{text, area.width()}}));
  painter.setFont(font);
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace

// Entries come in this order: a heading (the method, or "Classes"), an optional unit line, one
// entry per class in bound order, near zero, then no data. When counts.zones is short, a class is
// shown with a count of 0.
std::vector<LegendEntry> LegendEntries(const MapView& view, const ClassCounts& counts) {
  using Swatch = LegendEntry::Swatch;
  std::vector<LegendEntry> entries;
  entries.push_back({view.method.isEmpty() ? QStringLiteral("Classes") : view.method, Swatch::None});
  // The unit heads the classes; a percent sign stands by each number instead.
  if (!view.unit.isEmpty() && view.unit != QStringLiteral("%")) {
    entries.push_back({QStringLiteral("in ") + view.unit, Swatch::None});
  }
  // n bounds make n − 1 classes. With fewer than two bounds there are no classes, and the no-data
  // entry below is then shown even with a count of zero.
  const int classes = static_cast<int>(view.bounds.size()) - 1;
  for (int i = 0; i < classes; ++i) {
    const int zones = static_cast<size_t>(i) < counts.zones.size() ? counts.zones[static_cast<size_t>(i)] : 0;
    entries.push_back({LegendLabel(view.bounds[static_cast<size_t>(i)], view.bounds[static_cast<size_t>(i + 1)],
                                   view.unit, zones),
                       Swatch::Class, i});
  }
  if (counts.nearZero > 0) {
    entries.push_back(
        {kNearZeroLabel + QStringLiteral(" ") + QString::fromStdString(ZoneCountText(counts.nearZero)), Swatch::NearZero});
  }
  if (counts.noData > 0 || classes < 1) {
    entries.push_back({QStringLiteral("No data ") + QString::fromStdString(ZoneCountText(counts.noData)), Swatch::NoData});
  }
  return entries;
}

// view.nearZero holds one flag per zone, indexed from zone 1. Zones beyond it are never near zero.
bool IsNearZero(const MapView& view, int zone) {
  return zone >= 1 && static_cast<size_t>(zone) <= view.nearZero.size() && view.nearZero[static_cast<size_t>(zone - 1)];
}

// Near zero is tested first, so a flagged zone is counted there and never in a class or as no
// data. Any negative class from ClassOf counts as no data.
ClassCounts CountZonesByClass(const ZoneShapes& shapes, const std::vector<double>& values, const MapView& view) {
  const std::vector<double>& bounds = view.bounds;
  // Zones, not features, are counted: a zone of several features counts once.
  std::vector<std::set<int>> zonesOfClass(bounds.size() > 1 ? bounds.size() - 1 : 0);
  std::set<int> withoutData;
  std::set<int> nearZero;
  for (const ZoneShape& shape : shapes.shapes) {
    if (IsNearZero(view, shape.zone)) {
      nearZero.insert(shape.zone);
      continue;
    }
    const int cls = ClassOf(ValueOfZone(values, shape.zone), bounds);
    (cls < 0 ? withoutData : zonesOfClass[static_cast<size_t>(cls)]).insert(shape.zone);
  }
  ClassCounts counts;
  for (const auto& zones : zonesOfClass) counts.zones.push_back(static_cast<int>(zones.size()));
  counts.noData = static_cast<int>(withoutData.size());
  counts.nearZero = static_cast<int>(nearZero.size());
  return counts;
}

// Joins BoundText(low) and BoundText(high) with an en dash, adds "%" only when the unit is
// percent, and ends with the zone count text. When low equals high, a single value is shown.
QString LegendLabel(double low, double high, const QString& unit, int zones) {
  const QString percent = unit == QStringLiteral("%") ? unit : QString();
  if (low == high) {
    return QString::fromStdString(BoundText(low)) + percent + QStringLiteral(" ") +
           QString::fromStdString(ZoneCountText(zones));
  }
  return QString::fromStdString(BoundText(low)) + percent + QStringLiteral(" – ") +
         QString::fromStdString(BoundText(high)) + percent + QStringLiteral(" ") +
         QString::fromStdString(ZoneCountText(zones));
}

// Spreads the classes evenly over the ramp, and a single class takes the middle. With 4 sequential
// classes t is 0, 1/3, 2/3, 1, so class 1 lies a third of the way from the second stop to the
// third. The divergent ramp is pale grey in the middle.
QColor ClassColour(int classIndex, int classCount, bool diverging) {
  static const std::vector<QColor> sequential = {QColor(255, 255, 204), QColor(254, 217, 118), QColor(253, 141, 60),
                                                 QColor(227, 26, 28), QColor(128, 0, 38)};
  static const std::vector<QColor> divergent = {QColor(33, 102, 172), QColor(146, 197, 222), QColor(247, 247, 247),
                                                QColor(244, 165, 130), QColor(178, 24, 43)};
  const double t = classCount <= 1 ? 0.5 : static_cast<double>(classIndex) / (classCount - 1);
  return Ramp(diverging ? divergent : sequential, t);
}

// Colours from zero outwards: losses run from pale grey to blue, gains from pale grey to red, each
// over its own count of classes. Bounds [-20, -10, 0, 5, 15] give two losses and two gains. Class
// 1 gets t = 1/2, light blue; class 0 gets t = 1, dark blue; classes 2 and 3 get light and dark
// red. It relies on ascending bounds, so that loss classes come first and gain classes last. A
// class that crosses zero, or is out of range, gets the pale middle.
QColor ChangeColour(int classIndex, const std::vector<double>& bounds) {
  const int classes = static_cast<int>(bounds.size()) - 1;
  if (classIndex < 0 || classIndex >= classes) return ClassColour(0, 1, true);
  const auto low = [&](int c) { return bounds[static_cast<size_t>(c)]; };
  const auto high = [&](int c) { return bounds[static_cast<size_t>(c + 1)]; };
  // Classes of losses end at or below zero, classes of gains start at or above it.
  int losses = 0, gains = 0;
  for (int c = 0; c < classes; ++c) {
    if (high(c) <= 0 && low(c) < 0) ++losses;
    else if (low(c) >= 0 && high(c) > 0) ++gains;
  }
  if (high(classIndex) <= 0 && low(classIndex) < 0) {
    const int fromZero = losses - classIndex;  // 1 next to zero
    return Ramp({QColor(247, 247, 247), QColor(146, 197, 222), QColor(33, 102, 172)},
                static_cast<double>(fromZero) / losses);
  }
  if (low(classIndex) >= 0 && high(classIndex) > 0) {
    const int fromZero = classIndex - (classes - gains) + 1;
    return Ramp({QColor(247, 247, 247), QColor(244, 165, 130), QColor(178, 24, 43)}, static_cast<double>(fromZero) / gains);
  }
  return ClassColour(0, 1, true);
}

// The one colour rule for both the map fills and the legend swatches.
QColor ClassFill(int classIndex, const MapView& view) {
  return view.diverging ? ChangeColour(classIndex, view.bounds)
                        : ClassColour(classIndex, static_cast<int>(view.bounds.size()) - 1, false);
}

// Builds one path per shape, in shape order, in layer coordinates. Odd-even filling lets inner
// rings cut holes. Empty rings are skipped.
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

// The layout comes from unit = 1/40 of the shorter side: 800×600 gives 15. The title and subtitle
// take the top 5 units, the legend sits on the right, and the map fills the rest. The returned
// transform maps layer coordinates to those of `area`, zoom and pan included.
QTransform PaintMap(QPainter& painter, const QRectF& area, const ZoneShapes& shapes,
                    const std::vector<QPainterPath>& paths, const std::vector<double>& values, const MapView& view,
                    const QTransform& zoomPan) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(area, Qt::white);
  const double unit = std::min(area.width(), area.height()) / 40.0;
  // Title and subtitle above, legend on the right, the map in the rest.
  QFont font = painter.font();
  painter.setPen(Qt::black);
  const QRectF titleArea(area.left() + unit, area.top() + unit * 0.5, area.width() - 2 * unit, unit * 2);
  font.setBold(true);
  DrawFittedLine(painter, font, unit * 1.3, titleArea, view.title);
  font.setBold(false);
  DrawFittedLine(painter, font, unit * 0.9, titleArea.translated(0, unit * 1.8), view.subtitle);
  // Wide enough for its longest line, within reason: the map keeps more than half.
  const std::vector<LegendEntry> legend = LegendEntries(view, CountZonesByClass(shapes, values, view));
  // The legend takes at least 22% of the width or 9 units, widens to what its lines need, and
  // stops at 45%. With a width of 1000 and a unit of 15 it lies between 220 and 450.
  const double legendWidth =
      std::min(std::max({area.width() * 0.22, unit * 9, LegendWidth(painter, area.height() - unit * 6, legend)}),
               area.width() * 0.45);
  const QRectF mapArea(area.left() + unit, area.top() + unit * 5, area.width() - legendWidth - 3 * unit,
                       area.height() - unit * 6);
  const QRectF legendArea(mapArea.right() + unit, mapArea.top(), legendWidth, mapArea.height());

  QTransform toArea;
  // The 1e-9 floor keeps a layer of one point, or a flat one, from dividing by zero.
  const double width = std::max(shapes.maxX - shapes.minX, 1e-9);
  const double height = std::max(shapes.maxY - shapes.minY, 1e-9);
  // One scale for both axes keeps the shapes' proportions. The tighter fit wins, which leaves a
  // margin along the other axis.
  const double scale = std::min(mapArea.width() / width, mapArea.height() / height);
  // North up: the layer's y grows upwards, the page's downwards.
  toArea.translate(mapArea.center().x(), mapArea.center().y());
  toArea.scale(scale, -scale);
  toArea.translate(-(shapes.minX + shapes.maxX) / 2, -(shapes.minY + shapes.maxY) / 2);
  // QTransform applies the right-hand factor after, so zoomPan acts in area coordinates, on the
  // already-fitted map.
  toArea *= zoomPan;

  const int classes = static_cast<int>(view.bounds.size()) - 1;
  QPen outline(kOutline);
  outline.setCosmetic(true);
  // As thin on a printer's sheet as on the page it is laid out for.
  outline.setWidthF(0.6 * std::hypot(painter.deviceTransform().m11(), painter.deviceTransform().m12()));
  // Zones of one class are filled as one path, and all outlines drawn at once:
  // far fewer painter calls on large layers.
  std::vector<QPainterPath> byClass(static_cast<size_t>(std::max(classes, 0)));
  QPainterPath noData;
  QPainterPath nearZero;
  QPainterPath outlines;
  // Bounded by both sizes so that a paths vector shorter than the shapes is never over-read.
  for (size_t i = 0; i < shapes.shapes.size() && i < paths.size(); ++i) {
    const int zone = shapes.shapes[i].zone;
    // −2 marks near zero; any other negative class from ClassOf means no data.
    const int cls = IsNearZero(view, zone) ? -2 : ClassOf(ValueOfZone(values, zone), view.bounds);
    (cls == -2 ? nearZero : cls < 0 ? noData : byClass[static_cast<size_t>(cls)]).addPath(paths[i]);
    outlines.addPath(paths[i]);
  }
  painter.save();
  // The clip runs one unit beyond the map area, so that zoomed or panned shapes stay off the title
  // and the legend.
  painter.setClipRect(mapArea.adjusted(-unit, -unit, unit, unit));
  painter.setTransform(toArea, true);
  // Turned off for the fills; the outlines are drawn antialiased on top of them.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int c = 0; c < classes; ++c) {
    painter.fillPath(byClass[static_cast<size_t>(c)], ClassFill(c, view));
  }
  if (!nearZero.isEmpty()) painter.fillPath(nearZero, kNearZeroFill);
  if (!noData.isEmpty()) {
    painter.fillPath(noData, kNoDataFill);
    // The hatch is laid in page coordinates, so its lines keep their spacing at any scale.
    QBrush hatch(kNoDataHatch, Qt::BDiagPattern);
    // The inverse transform cancels the layer transform for the pattern, keeping it in page
    // coordinates.
    hatch.setTransform(toArea.inverted());
    painter.fillPath(noData, hatch);
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.strokePath(outlines, outline);
  painter.restore();
  // Drawn after the clip and layer transform are restored, so the bar and the arrow use area
  // coordinates.
  if (!shapes.Empty()) PaintScaleAndNorth(painter, mapArea, toArea, shapes.metresPerUnit, unit);
  PaintLegend(painter, legendArea, view, legend);
  painter.restore();
  return toArea;
}

void PaintMapPage(QPainter& painter, const QRectF& area, const ZoneShapes& shapes, const std::vector<double>& values,
                  const MapView& view) {
  // Lays the page out at kPageDotsPerInch and scales it to the device. A device at twice that dpi
  // gets factor 2: the map is laid out in half as many pixels, then scaled up, so text and lines
  // keep their sizes. When the device reports no dpi, the factor is 1.
  const double dotsPerInch = painter.device() ? painter.device()->logicalDpiX() : kPageDotsPerInch;
  const double factor = dotsPerInch > 0 ? dotsPerInch / kPageDotsPerInch : 1.0;
  painter.save();
  painter.translate(area.topLeft());
  painter.scale(factor, factor);
  PaintMap(painter, QRectF(0, 0, area.width() / factor, area.height() / factor), shapes, ZonePaths(shapes), values, view);
  painter.restore();
}

// Limits zoom so that the narrowest view is about 50 m of the layer's wider side, between 1 and
// 1000 times. A side of 20 km allows 400 times. An unknown unit length allows the full 1000.
double MaxZoom(const ZoneShapes& shapes) {
  constexpr double kMostZoom = 1000;
  constexpr double kNarrowestMetres = 50;
  const double metres = std::max(shapes.maxX - shapes.minX, shapes.maxY - shapes.minY) * shapes.metresPerUnit;
  if (!(metres > 0) || !std::isfinite(metres)) return kMostZoom;
  return std::clamp(metres / kNarrowestMetres, 1.0, kMostZoom);
}

RenderedMap RenderMap(const ZoneShapes& shapes, const std::vector<double>& values, const MapView& view, QSize size) {
  RenderedMap rendered;
  // An opaque white image, so that areas not painted stay white.
  rendered.image = QImage(size, QImage::Format_RGB32);
  rendered.image.fill(Qt::white);
  QPainter painter(&rendered.image);
  rendered.layerToImage = PaintMap(painter, QRectF(QPointF(0, 0), QSizeF(size)), shapes, ZonePaths(shapes), values, view);
  return rendered;
}

namespace {

// Written whole through a temporary file, so that a full disk leaves nothing half-made.
void WriteBytes(const std::filesystem::path& file, const QByteArray& bytes) {
  // Empty bytes mean encoding failed, and that is reported like a failed write. The message adds
  // the full-disk cause only when DiskTooFullFor confirms it.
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
  // A failed encode empties the bytes, so that WriteBytes throws rather than writing a broken
  // file.
  if (!rendered.image.save(&buffer, "PNG")) bytes.clear();
  WriteBytes(file, bytes);
}

void WriteMapPdf(const std::filesystem::path& file, const ZoneShapes& shapes, const std::vector<double>& values,
                 const MapView& view) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // Scoped so that the writer is finished and destroyed before the bytes are written out.
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    // PaintMapPage scales by the device's logical dpi, which for this writer follows the
    // resolution set here.
    writer.setResolution(150);
    writer.setTitle(view.title);
    QPainter painter;
    if (!painter.begin(&writer)) throw Failure("The map cannot be written to " + file.string() + ".");
    // The page's paintable rectangle, margins excluded, in pixels at that resolution.
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    PaintMapPage(painter, QRectF(0, 0, page.width(), page.height()), shapes, values, view);
    // A failed end empties the bytes, so WriteBytes reports failure instead of writing an
    // unfinished PDF.
    if (!painter.end()) bytes.clear();
  }
  WriteBytes(file, bytes);
}

}  // namespace forecast::mapping
