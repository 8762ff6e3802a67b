/*
 * Checks how zone maps are drawn with Qt. Row gives four unit squares, which are drawn by
 * RenderMap or PaintMapPage; pixels are sampled through the returned layer-to-image transform at
 * each zone's inside point. The samples check class colours, hatching for undefined values,
 * diverging colours for change, titles and legends that shrink to fit, the scale bar, and a page
 * laid out alike at two resolutions. Other tests check the helpers that caption variables, format
 * values and label legend classes, the count of zones per class, and the zoom limit.
 */
#include "mapping/change_map.h"
#include "mapping/classification.h"
#include "mapping/densities.h"
#include "mapping/map_render.h"
#include "mapping/map_words.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <set>

namespace forecast::mapping {
namespace {

// Four unit squares in a row, zones 1 to 4.
ZoneShapes Row() {
  ZoneShapes shapes;
  for (int z = 1; z <= 4; ++z) {
    const double x = z - 1;
    ZoneShape shape;
    shape.zone = z;
    // Each square is one closed ring of five points, running from x to x + 1 and from 0 to 1.
    shape.polygons = {{{{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}, {x, 0}}}};
    // The inside point is the square's centre, where the pixel tests sample.
    shape.inside = {x + 0.5, 0.5};
    shapes.shapes.push_back(shape);
  }
  shapes.minX = 0;
  shapes.maxX = 4;
  shapes.maxY = 1;
  return shapes;
}

// Maps the zone's inside point into the image and reads the pixel there, with toPoint rounding to
// the nearest pixel.
QRgb PixelAt(const RenderedMap& map, const ZoneShape& shape) {
  const QPointF point = map.layerToImage.map(QPointF(shape.inside.first, shape.inside.second));
  return map.image.pixel(point.toPoint());
}

// Collects the distinct colours in a square of side 2·reach + 1 around the inside point; reach 6
// covers 13 × 13 = 169 pixels. Masking with 0xffffff drops alpha, so only RGB is compared.
std::set<QRgb> PixelsAround(const RenderedMap& map, const ZoneShape& shape, int reach) {
  const QPoint centre = map.layerToImage.map(QPointF(shape.inside.first, shape.inside.second)).toPoint();
  std::set<QRgb> colours;
  for (int dx = -reach; dx <= reach; ++dx) {
    for (int dy = -reach; dy <= reach; ++dy) colours.insert(map.image.pixel(centre + QPoint(dx, dy)) & 0xffffff);
  }
  return colours;
}

TEST(MapRender, ZonesAreFilledWithTheColourOfTheirClass) {
  const ZoneShapes shapes = Row();
  const std::vector<double> values = {1, 2, 3, 2.9};
  MapView view;
  view.bounds = ClassBounds(values, ClassMethod::EqualInterval, 3);  // 1, 1.667, 2.333, 3
  const RenderedMap map = RenderMap(shapes, values, view, QSize(800, 400));
  // 2.9 is above 2.333 and so falls in the top class with 3.
  const int expected[] = {0, 1, 2, 2};
  for (size_t i = 0; i < shapes.shapes.size(); ++i) {
    EXPECT_EQ(QColor(PixelAt(map, shapes.shapes[i])), ClassColour(expected[i], 3, false)) << "zone " << i + 1;
  }
  // The ramp runs from pale to dark.
  EXPECT_GT(ClassColour(0, 3, false).lightness(), ClassColour(2, 3, false).lightness());
}

TEST(MapRender, TheUndefinedValueIsHatchedAndLeftOutOfTheClasses) {
  const ZoneShapes shapes = Row();
  const std::vector<double> values = {1, 2, 3, kUndefinedDensity};
  MapView view;
  view.bounds = ClassBounds(values, ClassMethod::EqualInterval, 3);
  // The undefined value is left out, so the top bound is 3 and not that value.
  EXPECT_EQ(view.bounds.back(), 3);
  const RenderedMap map = RenderMap(shapes, values, view, QSize(800, 400));
  const std::set<QRgb> hatched = PixelsAround(map, shapes.shapes[3], 6);
  // The hatch's light grey fill must be among the sampled colours.
  EXPECT_TRUE(hatched.count(QColor(236, 236, 236).rgb() & 0xffffff));
  EXPECT_GE(hatched.size(), 2u);  // fill and hatch lines
  // No class colour appears in the hatched zone.
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(hatched.count(ClassColour(c, 3, false).rgb() & 0xffffff)) << c;
  // A filled zone is one colour throughout.
  EXPECT_EQ(PixelsAround(map, shapes.shapes[0], 6).size(), 1u);
}

TEST(MapRender, DifferenceMapsAreBlueBelowZeroAndRedAbove) {
  const ZoneShapes shapes = Row();
  const std::vector<double> change = {-40, -5, 0, 30};
  MapView view;
  view.diverging = true;
  // ChangeBounds gives the bounds for a diverging scale.
  view.bounds = ChangeBounds(change, ClassMethod::EqualInterval, 5);
  const RenderedMap map = RenderMap(shapes, change, view, QSize(800, 400));
  const QColor loss(PixelAt(map, shapes.shapes[0]));
  const QColor none(PixelAt(map, shapes.shapes[2]));
  const QColor gain(PixelAt(map, shapes.shapes[3]));
  EXPECT_GT(loss.blue(), loss.red());
  EXPECT_GT(gain.red(), gain.blue());
  // No change is drawn nearly white.
  EXPECT_GT(none.lightness(), 230);
}

TEST(MapWords, VariablesValuesAndClassesAreSaidInWords) {
  MappingSettings settings;
  settings.employmentCodes = {"Retail", "TOT_EMP"};
  settings.householdCodes = {"LowInc", "TOTAL_HHS"};
  struct Case {
    const char* variable;
    const char* caption;
    const char* unit;
  };
  // Total codes get their own captions, while other codes are prefixed with their group. Density
  // types get longer captions, and the gradient has no unit.
  for (const Case& c : {Case{"TOT_EMP", "Total employment", "jobs"}, Case{"TOTAL_HHS", "Total households", "households"},
                        Case{"Usable", "Usable land (acres)", "acres"}, Case{"Retail", "Employment: Retail", "jobs"},
                        Case{"LowInc", "Households: LowInc", "households"},
                        Case{"EmploymentWeightedDensity", "Employment-weighted density (jobs per acre)", "jobs per acre"},
                        Case{"HouseholdsDensityGradient", "Household density gradient (relative to the neighbours)", ""}}) {
    EXPECT_EQ(VariableCaption(settings, c.variable), c.caption);
    EXPECT_EQ(VariableUnit(settings, c.variable), c.unit);
  }
  EXPECT_EQ(VariableName(settings, "EmploymentWeightedDensity"), "Employment-weighted density");
  EXPECT_EQ(ValueWithUnit(1234, "jobs"), "1,234 jobs");
  // Jobs and households are whole; other units keep their decimals.
  EXPECT_EQ(ValueWithUnit(50.78, "households"), "51 households");
  // With the signed flag, -0.3 rounds to 0 and shows no sign, while 3.4 becomes +3.
  EXPECT_EQ(ValueWithUnit(-0.3, "households", true), "0 households");
  EXPECT_EQ(ValueWithUnit(3.4, "households", true), "+3 households");
  EXPECT_EQ(ValueWithUnit(50.78, "acres"), "50.78 acres");
  // Percent values take their number text from BoundText.
  EXPECT_EQ(ValueWithUnit(12.5, "%", true), "+" + BoundText(12.5) + "%");
  EXPECT_EQ(ValueWithUnit(kUndefinedDensity, "acres"), "no data");
  // A label is the range followed by its zone count: 0 zones reads "no zones" and 1 reads "1
  // zone". The percent sign follows each bound, but "jobs" is not shown.
  EXPECT_EQ(LegendLabel(0, 1000, "jobs", 0).toStdString(), "0 – 1,000 (no zones)");
  EXPECT_EQ(LegendLabel(-1000, 0, "%", 1).toStdString(), "-1,000% – 0% (1 zone)");
  EXPECT_EQ(ZoneCountText(12), "(12 zones)");
  // Equal bounds give a single value instead of a range.
  EXPECT_EQ(LegendLabel(0, 0, "%", 3).toStdString(), "0% (3 zones)");
}

TEST(MapRender, ATitleOrSubtitleTooLongForTheMapIsMadeSmallerNotCutOff) {
  const std::vector<double> values = {1, 2, 3, 4};
  MapView view;
  view.bounds = ClassBounds(values, ClassMethod::EqualInterval, 2);
  const QString longLine = QStringLiteral("Sweep of a long file name, 2030: spread of 64 members (10th to 90th "
                                          "percentile, in percent of the median)");
  for (const bool inTitle : {true, false}) {
    // Cut off at the edge, the end of a line would not show: a longer end would leave the picture as it was.
    QImage pictures[2];
    for (const QString& line : {longLine, longLine + QStringLiteral(" and more")}) {
      view.title = inTitle ? line : QStringLiteral("Total employment");
      view.subtitle = inTitle ? QStringLiteral("run BL, 2030") : line;
      // The line's identity picks the slot: 0 for the long line and 1 for the longer one.
      pictures[line == longLine ? 0 : 1] = RenderMap(Row(), values, view, QSize(400, 400)).image;
    }
    // Different pictures show that the added words were drawn at a smaller size and not cut away.
    EXPECT_NE(pictures[0], pictures[1]) << (inTitle ? "title" : "subtitle");
  }
}

TEST(MapRender, AScaleBarIsDrawnOnlyWhenTheLayersUnitIsKnown) {
  ZoneShapes shapes = Row();
  MapView view;
  view.bounds = ClassBounds({1, 2, 3, 4}, ClassMethod::EqualInterval, 2);
  // Counts the dark pixels (gray below 128) in the bottom-left 200 × 60 corner of an 800 × 600
  // image.
  const auto bottomLeftInk = [&](double metresPerUnit) {
    shapes.metresPerUnit = metresPerUnit;
    const QImage image = RenderMap(shapes, {1, 2, 3, 4}, view, QSize(800, 600)).image;
    int ink = 0;
    for (int y = 540; y < 600; ++y) {
      for (int x = 0; x < 200; ++x) ink += qGray(image.pixel(x, y)) < 128;
    }
    return ink;
  };
  // 0 metres per unit means the unit is unknown, so no bar is drawn.
  EXPECT_EQ(bottomLeftInk(0), 0);
  EXPECT_GT(bottomLeftInk(1000), 50);
}

TEST(MapRender, TheLegendSaysHowManyZonesEachClassHolds) {
  ZoneShapes shapes = Row();
  // The copy is a second feature of zone 2, which must still count as one zone.
  shapes.shapes.push_back(shapes.shapes[1]);  // zone 2 of two features counts once
  const std::vector<double> values = {5, 10, 15, kUndefinedDensity};
  MapView view;
  view.bounds = {0, 5, 10, 20};
  const ClassCounts counts = CountZonesByClass(shapes, values, view);
  // The bounds 0, 5, 10 and 20 make three classes, and 5, 10 and 15 fall one in each. The
  // undefined zone is counted under noData.
  EXPECT_EQ(counts.zones, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(counts.noData, 1);
  EXPECT_EQ(counts.nearZero, 0);
}

// Households in percent of the base year, on four zones: zone 1 had 4
// households, zone 4 none; zones 2 and 3 moved by -100% and +20%.
TEST(MapRender, AChangeInPercentShowsZonesOfANearZeroBaseAsAClassOfTheirOwn) {
  const ZoneShapes shapes = Row();
  // The later values come first and the base values second, both in percent. Zone 2 goes from 1500
  // to 0 (-100%) and zone 3 from 1000 to 1200 (+20%). Zones 1 and 4, with bases of 4 and 0, are
  // marked near zero.
  const ChangeMap change = MakeChangeMap({1187, 0, 1200, 35}, {4, 1500, 1000, 0}, true);
  MapView view;
  view.method = "Classes by equal intervals";
  view.unit = "%";
  view.diverging = true;
  // From the legend below: (20 − (−100)) / 3 = 40 gives -100, -60, -20 and 20, and 0 is added as a
  // bound, making four classes split at zero.
  view.bounds = ChangeBounds(change.values, ClassMethod::EqualInterval, 3);
  view.nearZero = change.nearZero;
  const ClassCounts counts = CountZonesByClass(shapes, change.values, view);
  EXPECT_EQ(counts.nearZero, 2);
  EXPECT_EQ(counts.noData, 0);
  std::vector<std::string> legend;
  // The method line comes first, then the classes, and the near-zero class comes last.
  for (const LegendEntry& entry : LegendEntries(view, counts)) legend.push_back(entry.text.toStdString());
  EXPECT_EQ(legend, (std::vector<std::string>{"Classes by equal intervals", "-100% – -60.00% (1 zone)",
                                              "-60.00% – -20.00% (no zones)", "-20.00% – 0% (no zones)",
                                              "0% – 20.00% (1 zone)", "new or near zero (2 zones)"}));
  const RenderedMap map = RenderMap(shapes, change.values, view, QSize(800, 400));
  const QColor apart(PixelAt(map, shapes.shapes[0]));
  // Both near-zero zones share one fill, which differs from each of the four class fills.
  EXPECT_EQ(apart, QColor(PixelAt(map, shapes.shapes[3])));
  for (int c = 0; c < 4; ++c) EXPECT_NE(apart, ClassFill(c, view)) << c;
  // Zone 2 (-100%) takes the lowest class and zone 3 (+20%) class 3, the top one.
  EXPECT_EQ(QColor(PixelAt(map, shapes.shapes[1])), ClassFill(0, view));
  EXPECT_EQ(QColor(PixelAt(map, shapes.shapes[2])), ClassFill(3, view));
  EXPECT_GT(ClassFill(0, view).blue(), ClassFill(0, view).red());  // losses are blue
  EXPECT_GT(ClassFill(3, view).red(), ClassFill(3, view).blue());  // gains red
}

// The extent of what is drawn darker than the page, in parts of the image's size.
QRectF InkExtent(const QImage& image, const QRect& within) {
  // The box starts inverted, so the first ink pixel sets every side. If there is no ink, the width
  // and height come out negative.
  int left = within.right(), right = within.left(), top = within.bottom(), bottom = within.top();
  for (int y = within.top(); y <= within.bottom(); ++y) {
    for (int x = within.left(); x <= within.right(); ++x) {
      // Pixels with gray above 200 count as the page.
      if (qGray(image.pixel(x, y)) > 200) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Sizes are given as fractions of the image, so that sheets of different resolution can be
  // compared.
  return QRectF(static_cast<double>(left) / image.width(), static_cast<double>(top) / image.height(),
                static_cast<double>(right - left) / image.width(), static_cast<double>(bottom - top) / image.height());
}

TEST(MapRender, APageIsLaidOutAlikeAtEveryResolution) {
  // A sheet at the export's resolution and at four times it, as a printer has.
  ZoneShapes shapes = Row();
  shapes.metresPerUnit = 1000;
  const std::vector<double> values = {1, 2, 3, 4};
  MapView view;
  view.title = "Total employment";
  view.method = "Classes by quantiles";
  view.unit = "jobs";
  view.bounds = ClassBounds(values, ClassMethod::Quantile, 4);
  std::vector<QImage> sheets;
  for (const int dotsPerInch : {150, 600}) {
    // 1650 × 1150 pixels at 150 dpi; at 600 dpi the sheet is four times as large, 6600 × 4600.
    QImage sheet(QSize(1650, 1150) * dotsPerInch / 150, QImage::Format_RGB32);
    // Dots per metre are dpi / 0.0254: for 150 dpi, 5905.5 rounds to 5906.
    sheet.setDotsPerMeterX(static_cast<int>(std::lround(dotsPerInch / 0.0254)));
    sheet.setDotsPerMeterY(sheet.dotsPerMeterX());
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    PaintMapPage(painter, QRectF(QPointF(0, 0), QSizeF(sheet.size())), shapes, values, view);
    painter.end();
    sheets.push_back(sheet);
  }
  // The legend, right of the map, and the title: where they stand and how large.
  for (const QRectF part : {QRectF(0.78, 0.1, 0.22, 0.9), QRectF(0, 0, 1, 0.08)}) {
    QRectF extent[2];
    for (size_t i = 0; i < 2; ++i) {
      const QSize size = sheets[i].size();
      // The width and height are reduced by one because InkExtent treats the right and bottom
      // edges as inclusive.
      extent[i] = InkExtent(sheets[i], QRect(static_cast<int>(part.x() * size.width()), static_cast<int>(part.y() * size.height()),
                                             static_cast<int>(part.width() * size.width()) - 1,
                                             static_cast<int>(part.height() * size.height()) - 1));
    }
    // This guards against both sheets being blank, which would make the comparison pass trivially.
    EXPECT_GT(extent[0].height(), 0.02);
    for (const auto& [low, high] : {std::pair{extent[0].left(), extent[1].left()}, {extent[0].top(), extent[1].top()},
                                    {extent[0].width(), extent[1].width()}, {extent[0].height(), extent[1].height()}}) {
      // Position and size must agree to within 1% of the sheet.
      EXPECT_NEAR(low, high, 0.01);
    }
  }
}

TEST(MapRender, ALongTitleAndLegendShrinkToFitANarrowMap) {
  // A map taller than wide, as the window's canvas is at its default size: the
  // title's room is the width, its size follows the height.
  const ZoneShapes shapes = Row();
  const std::vector<double> values = {1, 2, 3, 4};
  MapView view;
  view.title = "Household density gradient (relative to the neighbours)";
  view.method = "Classes by equal intervals";
  view.unit = "households per acre";
  view.bounds = ClassBounds(values, ClassMethod::EqualInterval, 4);
  const QSize size(480, 640);
  const QImage image = RenderMap(shapes, values, view, size).image;
  // One layout unit is a fortieth of the width: 480 / 40 = 12 pixels.
  const double unit = 480 / 40.0;
  // Whole inside the title's room and the legend's, which end one unit from the right edge.
  const QRectF title = InkExtent(image, QRect(0, 0, size.width(), static_cast<int>(unit * 2.5)));
  EXPECT_GT(title.width(), 0.5);
  // The title's ink must end left of 480 − 12 − 1 = 467 pixels.
  EXPECT_LT((title.left() + title.width()) * size.width(), size.width() - unit - 1);
  // The legend is sought in the right half of the image, from 5 units (60 pixels) down to half the
  // height.
  const QRectF legend = InkExtent(image, QRect(size.width() / 2, static_cast<int>(unit * 5), size.width() / 2, size.height() / 2));
  EXPECT_GT(legend.width(), 0.1);
  EXPECT_LT((legend.left() + legend.width()) * size.width(), size.width() - unit - 1);
}

TEST(MapRender, ZoomingInStopsAtAboutFiftyMetresAcross) {
  ZoneShapes shapes = Row();  // 4 units across
  shapes.metresPerUnit = 1000;
  // A row 4 units wide at 1000 metres per unit is 4000 m across; 4000 / 50 gives a zoom of 80.
  EXPECT_DOUBLE_EQ(MaxZoom(shapes), 80);
  shapes.metresPerUnit = 0;  // unknown unit: a fixed limit
  EXPECT_DOUBLE_EQ(MaxZoom(shapes), 1000);
  shapes.metresPerUnit = 1;  // a region narrower than the limit: no zoom at all
  // 4 m across is already less than 50 m, so the zoom stays at 1.
  EXPECT_DOUBLE_EQ(MaxZoom(shapes), 1);
}

}  // namespace
}  // namespace forecast::mapping
