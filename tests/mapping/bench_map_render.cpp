// Times the redraw of a map after a change of variable: the layer's paths are
// made once, as the map window keeps them; every round draws new values.
//   mapping_render_bench LAYER FIELD [rounds]
#include "mapping/classification.h"
#include "mapping/map_render.h"
#include "mapping/zone_layer.h"
#include "mapping/zone_shapes.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <time.h>

// Times one map redraw per round and prints the median and fastest wall time and the median
// processor time. A missing argument gives a usage line and exit code 2, and a layer that cannot
// be read gives exit code 1.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: mapping_render_bench LAYER FIELD [rounds]\n";
    return 2;
  }
  // The offscreen platform is set before the application object is made, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  std::vector<forecast::mapping::LayerFeature> features;
  std::string error;
  if (!forecast::mapping::ReadLayerFeatures(argv[1], argv[2], &features, &error)) {
    std::cerr << error << '\n';
    return 1;
  }
  const auto shapes = forecast::mapping::ToZoneShapes(features, 32767);
  // The paths are built once, outside the timed rounds.
  const auto paths = forecast::mapping::ZonePaths(shapes);
  // Without a third argument, 10 rounds are run. std::stoi throws on text that is not a number.
  const int rounds = argc > 3 ? std::stoi(argv[3]) : 10;
  // The fixed seed gives the same sequence of values on every run, so runs can be compared.
  std::mt19937 random(3);
  std::lognormal_distribution<double> draw(5, 1);
  QImage image(1400, 1000, QImage::Format_RGB32);
  std::vector<double> times, cpuTimes;
  // Returns the process's processor time in milliseconds, read with POSIX clock_gettime.
  const auto cpuNow = [] {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  };
  for (int round = 0; round < rounds; ++round) {
    std::vector<double> values(shapes.shapes.size() + 1);
    for (double& value : values) value = draw(random);
    // The timers start after the values are drawn, so only classification and painting are
    // measured.
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuNow();
    forecast::mapping::MapView view;
    view.title = QStringLiteral("Variable %1").arg(round);
    // Seven classes are formed by natural breaks over the new values, as a change of variable
    // would need.
    view.bounds = forecast::mapping::ClassBounds(values, forecast::mapping::ClassMethod::NaturalBreaks, 7);
    QPainter painter(&image);
    forecast::mapping::PaintMap(painter, QRectF(0, 0, 1400, 1000), shapes, paths, values, view);
    painter.end();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    cpuTimes.push_back(cpuNow() - cpuStart);
  }
  // After sorting, index size/2 is the median and front() is the fastest round.
  std::sort(times.begin(), times.end());
  std::sort(cpuTimes.begin(), cpuTimes.end());
  std::cout << "redraw of " << shapes.shapes.size() << " zones after a change of variable: median "
            << times[times.size() / 2] << " ms, fastest " << times.front() << " ms, processor time median "
            << cpuTimes[cpuTimes.size() / 2] << " ms (target: under 100 ms)\n";
  return 0;
}
