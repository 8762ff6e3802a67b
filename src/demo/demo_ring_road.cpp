/*
 * Derives an impedance matrix with a ring road centred on the region's centre. Each off-diagonal
 * zone pair's time is replaced by a drive via the ring when that is quicker. Centroids are in
 * miles from the centre. The radial drives to and from the ring use a local minutes-per-mile rate
 * taken from the base matrix itself.
 */
#include "demo/demo_ring_road.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace forecast::models {

namespace {

// The median minutes per mile of the zone pairs at least a mile apart.
double TypicalMinutesPerMile(const ImpedanceMatrix& base, const std::vector<std::pair<double, double>>& centroids) {
  // Rates are taken over ordered pairs, so each pair counts twice. nth_element at size/2 gives the
  // upper middle for an even count: {1.5, 2, 3, 4} yields 3. With no pair a mile apart, 2.0 is
  // used.
  std::vector<double> rates;
  const int n = base.zoneCount;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const auto& a = centroids[static_cast<size_t>(i)];
      const auto& b = centroids[static_cast<size_t>(j)];
      const double miles = std::hypot(a.first - b.first, a.second - b.second);
      if (i != j && miles >= 1) rates.push_back(base.At(i, j) / miles);
    }
  }
  if (rates.empty()) return 2.0;
  std::nth_element(rates.begin(), rates.begin() + static_cast<std::ptrdiff_t>(rates.size() / 2), rates.end());
  return rates[rates.size() / 2];
}

}  // namespace

ImpedanceMatrix WithRingRoad(const ImpedanceMatrix& base, const std::vector<std::pair<double, double>>& centroids, const RingRoad& ring) {
  const double local = TypicalMinutesPerMile(base, centroids);
  const int n = base.zoneCount;
  std::vector<double> radius(static_cast<size_t>(n));
  std::vector<double> angle(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto& c = centroids[static_cast<size_t>(i)];
    radius[static_cast<size_t>(i)] = std::hypot(c.first, c.second);
    angle[static_cast<size_t>(i)] = std::atan2(c.second, c.first);  // north of the centre: 0 to pi
  }
  ImpedanceMatrix result = base;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      const auto a = static_cast<size_t>(i);
      const auto b = static_cast<size_t>(j);
      // With a full ring the shorter way round is taken: angles of 170° and −170° differ by 340°,
      // so 20° is used. On a northern half only, both zones must have y ≥ 0, and the plain
      // difference is kept because the route cannot pass the south.
      double arc = std::fabs(angle[a] - angle[b]);
      if (ring.northernHalfOnly) {
        // The access points must both lie on the open half.
        if (angle[a] < 0 || angle[b] < 0) continue;
      } else {
        arc = std::min(arc, 2 * std::numbers::pi - arc);
      }
      // Radial drive to the ring, ramp, arc (radians times radius gives miles), ramp, radial drive
      // out. For example, local 2, radii 3 and 7, ring radius 5, ramps of 1, arc π/2 and 1 minute
      // per mile give 4 + 1 + 7.85 + 1 + 4 = 17.85.
      const double viaRing = local * std::fabs(radius[a] - ring.radius) + ring.rampMinutes + arc * ring.radius * ring.minutesPerMile +
                             ring.rampMinutes + local * std::fabs(radius[b] - ring.radius);
      double& value = result.values[a * static_cast<size_t>(n) + b];
      // Only a quicker route replaces the base value, rounded to hundredths. Slower routes and the
      // diagonal stay as in base.
      if (viaRing < value) value = std::round(viaRing * 100) / 100;
    }
  }
  return result;
}

}  // namespace forecast::models
