// Times the map data preparation, the neighbour search and the redraw of a map
// for scripts/bench_mapping.sh:
//  - `forecast map-prep` on a copy of REGION, from scratch and again when its
//    databases are current;
//  - `forecast adjacency` on LAYER;
//  - the redraw of LAYER's map after a change of variable: the layer's paths
//    are made once, as the map window keeps them; every round draws new values.
//   mapping_bench FORECAST REGION WORK LAYER FIELD [Google Benchmark flags]
// The copies of REGION are made in the folder WORK.
#include "mapping/classification.h"
#include "mapping/map_render.h"
#include "mapping/zone_layer.h"
#include "gis/zone_shapes.h"
#include "support/benchmark_summary.h"
#include "support/program_timing.h"

#include <QGuiApplication>
#include <QPainter>

#include <filesystem>
#include <iostream>
#include <random>

namespace {

using namespace forecast::mapping;
using forecast::testing::Command;

void Redraw(benchmark::State& state, const ZoneShapes& shapes, const std::vector<QPainterPath>& paths) {
  // Kept across the repetitions, so that every round draws other values.
  static std::mt19937 random(3);
  static std::lognormal_distribution<double> draw(5, 1);
  static int round = 0;
  QImage image(1400, 1000, QImage::Format_RGB32);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<double> values(shapes.shapes.size() + 1);
    for (double& value : values) value = draw(random);
    state.ResumeTiming();
    MapView view;
    view.title = QStringLiteral("Variable %1").arg(++round);
    view.bounds = ClassBounds(values, ClassMethod::NaturalBreaks, 7);
    QPainter painter(&image);
    PaintMap(painter, QRectF(0, 0, 1400, 1000), shapes, paths, values, view);
    painter.end();
  }
}

void CopyRegion(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

void RegisterPrograms(const char* name, const std::vector<Command>& commands, const std::function<void()>& beforeRound) {
  forecast::testing::AsRounds(
      benchmark::RegisterBenchmark(name, forecast::testing::TimePrograms, commands, beforeRound), benchmark::kSecond)
      ->UseManualTime();
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = forecast::testing::ReadBenchmarkArguments(argc, argv, 5);
  if (arguments.size() != 6) {
    std::cerr << "usage: mapping_bench FORECAST REGION WORK LAYER FIELD [Google Benchmark flags]\n";
    return 2;
  }
  const std::string forecastProgram = arguments[1];
  const std::filesystem::path region = arguments[2];
  const std::filesystem::path fresh = std::filesystem::path(arguments[3]) / "fresh";
  const std::filesystem::path current = std::filesystem::path(arguments[3]) / "current";
  const std::string layer = arguments[4];
  const std::string field = arguments[5];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  std::vector<LayerFeature> features;
  try {
    features = ReadLayerFeatures(layer, field);
  } catch (const forecast::Failure& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
  }
  const auto shapes = ToZoneShapes(features, 32767);
  const auto paths = ZonePaths(shapes);

  // The region whose map data are current, prepared once, untimed.
  CopyRegion(region, current);
  double processor = 0;
  if (!forecast::testing::RunProgram(
          {forecastProgram, "map-prep", "--project", current.string(), "--zone-field", "ZONE"}, &processor)) {
    std::cerr << "map-prep failed on " << current << '\n';
    return 1;
  }

  RegisterPrograms("map-prep", {{forecastProgram, "map-prep", "--project", fresh.string(), "--zone-field", "ZONE"}},
                   [&] { CopyRegion(region, fresh); });
  RegisterPrograms("map-prep-current", {{forecastProgram, "map-prep", "--project", current.string()}}, {});
  RegisterPrograms("adjacency", {{forecastProgram, "adjacency", layer, "--field", field}}, {});
  forecast::testing::AsRounds(benchmark::RegisterBenchmark("redraw", Redraw, shapes, paths), benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->UseRealTime();
  const std::string zones = std::to_string(shapes.shapes.size());
  return forecast::testing::RunBenchmarks(
      {{"map-prep", "map-prep from scratch", "under 1 s"},
       {"map-prep-current", "map-prep when current", "under 0.1 s"},
       {"adjacency", "adjacency, " + zones + " polygons", "under 1 s"},
       {"redraw", "redraw of " + zones + " zones after a change of variable", "under 100 ms"}});
}
