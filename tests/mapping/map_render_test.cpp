#include "mapping/classification.h"
#include "mapping/densities.h"
#include "mapping/map_render.h"
#include "mapping/map_words.h"

#include <QImage>
#include <gtest/gtest.h>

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
    shape.polygons = {{{{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}, {x, 0}}}};
    shape.inside = {x + 0.5, 0.5};
    shapes.shapes.push_back(shape);
  }
  shapes.minX = 0;
  shapes.maxX = 4;
  shapes.maxY = 1;
  return shapes;
}

QRgb PixelAt(const RenderedMap& map, const ZoneShape& shape) {
  const QPointF point = map.layerToImage.map(QPointF(shape.inside.first, shape.inside.second));
  return map.image.pixel(point.toPoint());
}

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
  EXPECT_EQ(view.bounds.back(), 3);
  const RenderedMap map = RenderMap(shapes, values, view, QSize(800, 400));
  const std::set<QRgb> hatched = PixelsAround(map, shapes.shapes[3], 6);
  EXPECT_TRUE(hatched.count(QColor(236, 236, 236).rgb() & 0xffffff));
  EXPECT_GE(hatched.size(), 2u);  // fill and hatch lines
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(hatched.count(ClassColour(c, 3, false).rgb() & 0xffffff)) << c;
  // A filled zone is one colour throughout.
  EXPECT_EQ(PixelsAround(map, shapes.shapes[0], 6).size(), 1u);
}

TEST(MapRender, DifferenceMapsAreBlueBelowZeroAndRedAbove) {
  const ZoneShapes shapes = Row();
  const std::vector<double> change = {-40, -5, 0, 30};
  MapView view;
  view.diverging = true;
  view.bounds = DivergingBounds(change, 5);
  const RenderedMap map = RenderMap(shapes, change, view, QSize(800, 400));
  const QColor loss(PixelAt(map, shapes.shapes[0]));
  const QColor none(PixelAt(map, shapes.shapes[2]));
  const QColor gain(PixelAt(map, shapes.shapes[3]));
  EXPECT_GT(loss.blue(), loss.red());
  EXPECT_GT(gain.red(), gain.blue());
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
  EXPECT_EQ(ValueWithUnit(12.5, "%", true), "+" + BoundText(12.5) + "%");
  EXPECT_EQ(ValueWithUnit(kUndefinedDensity, "acres"), "no data");
  EXPECT_EQ(LegendLabel(0, 1000, "jobs", 0).toStdString(), "0 – 1,000 (no zones)");
  EXPECT_EQ(LegendLabel(-1000, 0, "%", 1).toStdString(), "-1,000% – 0% (1 zone)");
  EXPECT_EQ(ZoneCountText(12), "(12 zones)");
}

TEST(MapRender, AScaleBarIsDrawnOnlyWhenTheLayersUnitIsKnown) {
  ZoneShapes shapes = Row();
  MapView view;
  view.bounds = ClassBounds({1, 2, 3, 4}, ClassMethod::EqualInterval, 2);
  const auto bottomLeftInk = [&](double metresPerUnit) {
    shapes.metresPerUnit = metresPerUnit;
    const QImage image = RenderMap(shapes, {1, 2, 3, 4}, view, QSize(800, 600)).image;
    int ink = 0;
    for (int y = 540; y < 600; ++y) {
      for (int x = 0; x < 200; ++x) ink += qGray(image.pixel(x, y)) < 128;
    }
    return ink;
  };
  EXPECT_EQ(bottomLeftInk(0), 0);
  EXPECT_GT(bottomLeftInk(1000), 50);
}

TEST(MapRender, TheLegendSaysHowManyZonesEachClassHolds) {
  // A symmetric change legend over rises only: the classes below zero hold no zones.
  ZoneShapes shapes = Row();
  shapes.shapes.push_back(shapes.shapes[1]);  // zone 2 of two features counts once
  const std::vector<double> values = {5, 10, 15, kUndefinedDensity};
  const std::vector<double> bounds = DivergingBounds(values, 4);
  const ClassCounts counts = CountZonesByClass(shapes, values, bounds);
  ASSERT_EQ(counts.zones.size(), bounds.size() - 1);
  EXPECT_EQ(counts.zones.front(), 0);
  EXPECT_EQ(std::accumulate(counts.zones.begin(), counts.zones.end(), 0), 3);
  EXPECT_EQ(counts.noData, 1);
}

}  // namespace
}  // namespace forecast::mapping
