/*
 * Checks ComputeWeightedDensitiesAndDensityGradient on three zones, with one run, BL, and one
 * year, 2000. Compute loads usable land, households and employment into ZoneVariables and passes
 * an adjacency map. Of reads one value from the result, which is keyed by type, then run, then
 * zone row and year index. Undefined results hold kUndefinedDensity, which the tests require to be
 * finite.
 */
#include "mapping/densities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace forecast::mapping {
namespace {

constexpr double U = kUndefinedDensity;

struct ThreeZones {
  double usable[3];
  double households[3];
  double employment[3];
};

// Zone 1 between zones 2 and 3, which do not touch each other.
Densities Compute(const ThreeZones& zones, platform::MessageSink& messages, bool* ok = nullptr,
                  std::map<int, std::vector<int>> neighbours = {{1, {2, 3}}, {2, {1}}, {3, {1}}}) {
  MappingSettings settings;
  settings.zones = 3;
  settings.currentDataYear = 2000;
  ZoneVariables variables;
  for (int z = 1; z <= 3; ++z) {
    const size_t i = static_cast<size_t>(z - 1);
    variables.Add(z, "Usable", zones.usable[i]);
    variables.Add(z, "TOTAL_HHS2000", zones.households[i]);
    variables.Add(z, "TOT_EMP2000", zones.employment[i]);
  }
  Densities densities;
  const bool done = platform::ShowingFailure(messages, [&] {
    ComputeWeightedDensitiesAndDensityGradient(settings, {{"BL", "", {2000}}}, variables, neighbours, &densities);
  });
  // ok is optional and reports whether the computation ran without a shown failure.
  if (ok) *ok = done;
  return densities;
}

double Of(const Densities& densities, const char* type, int zone) {
  // Zone numbers start at 1 but rows start at 0, and index 0 is the single year.
  return densities.at(type).at("BL").at(static_cast<size_t>(zone - 1)).at(0);
}

// Household densities are 10, 5 and 30. Zone 1 weights them by households over itself and both
// neighbours: (10·100 + 5·100 + 30·300) / 500 = 21. Its gradient averages each neighbour's change
// relative to its own density: ((5 - 10) / 10 + (30 - 10) / 10) / 2 = 0.75.
TEST(Densities, TheWorkedExample) {
  platform::RecordingMessages messages;
  const Densities d = Compute({{10, 20, 10}, {100, 100, 300}, {50, 40, 10}}, messages);
  EXPECT_DOUBLE_EQ(Of(d, "HouseholdsWeightedDensity", 1), 21.0);
  EXPECT_DOUBLE_EQ(Of(d, "HouseholdsDensityGradient", 1), 0.75);
  // Employment densities 5, 2, 1 weighted by 50, 40, 10.
  EXPECT_DOUBLE_EQ(Of(d, "EmploymentWeightedDensity", 1), (5 * 50 + 2 * 40 + 1 * 10) / 100.0);
  // Zone 2: itself and zone 1; gradient (10 - 5) / 5 over one neighbour.
  EXPECT_DOUBLE_EQ(Of(d, "HouseholdsWeightedDensity", 2), (5 * 100 + 10 * 100) / 200.0);
  EXPECT_DOUBLE_EQ(Of(d, "HouseholdsDensityGradient", 2), 1.0);
  EXPECT_TRUE(messages.shown.empty());
}

// An own density of zero still gives a gradient of 0, not undefined, while zero total employment
// leaves the employment density undefined. A zone without usable land is left out of its
// neighbours' averages, so zone 2 then weights only itself and has no gradient.
TEST(Densities, UndefinedValuesAndTheirRules) {
  struct Case {
    const char* name;
    ThreeZones zones;
    int zone;
    double employmentWeighted, householdsWeighted, gradient;
  } cases[] = {
      {"no usable land in the zone", {{0, 20, 10}, {100, 100, 300}, {5, 5, 5}}, 1, U, U, U},
      {"a neighbour without usable land is left out and skipped", {{0, 20, 10}, {100, 100, 300}, {5, 5, 5}}, 2,
       5 / 20.0, 5.0, U},
      {"neighbours all without usable land", {{10, 0, 0}, {100, 100, 300}, {20, 5, 5}}, 1, 2.0, 10.0, U},
      {"no households but usable land", {{10, 20, 10}, {0, 100, 300}, {10, 10, 10}}, 1,
       (1 * 10 + 0.5 * 10 + 1 * 10) / 30.0, (5 * 100 + 30 * 300) / 400.0, 0.0},
      {"no employment anywhere", {{10, 20, 10}, {100, 100, 300}, {0, 0, 0}}, 1, U, 21.0, 0.75},
      {"equal household densities", {{10, 20, 10}, {100, 200, 100}, {1, 1, 1}}, 1, 0.1 * 1 / 3 + 0.05 / 3 + 0.1 / 3,
       10.0, 0.0},
  };
  for (const Case& c : cases) {
    platform::RecordingMessages messages;
    const Densities d = Compute(c.zones, messages);
    EXPECT_DOUBLE_EQ(Of(d, "EmploymentWeightedDensity", c.zone), c.employmentWeighted) << c.name;
    EXPECT_DOUBLE_EQ(Of(d, "HouseholdsWeightedDensity", c.zone), c.householdsWeighted) << c.name;
    EXPECT_DOUBLE_EQ(Of(d, "HouseholdsDensityGradient", c.zone), c.gradient) << c.name;
    // Every stored value, of every type, must be finite, the undefined marker included.
    for (const auto& [type, runs] : d) {
      for (const auto& row : runs.at("BL")) EXPECT_TRUE(std::isfinite(row.at(0))) << type;
    }
  }
}

// Zone 3 is missing from the adjacency map, so the computation stops with one error that names it.
TEST(Densities, AZoneMissingFromTheLayerStopsTheComputation) {
  platform::RecordingMessages messages;
  bool ok = true;
  Compute({{10, 20, 10}, {100, 100, 300}, {1, 1, 1}}, messages, &ok, {{1, {2}}, {2, {1}}});
  EXPECT_FALSE(ok);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Error");
  EXPECT_EQ(messages.shown[0].text.rfind("ComputeWeightedDensitiesAndDensityGradient: Error ", 0), 0u);
  EXPECT_NE(messages.shown[0].text.find("Zone 3"), std::string::npos);
}

}  // namespace
}  // namespace forecast::mapping
