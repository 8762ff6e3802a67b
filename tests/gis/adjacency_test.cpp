/*
 * Tests the search for neighbouring zones in a zone layer. Each case writes a small GeoJSON layer
 * with the fixture's builders, reads its features by the zone field and hands them to
 * FindAdjacentNeighbors together with the highest zone number allowed. The result is checked in
 * three parts: lines with one entry per feature, each the feature's zone followed by the zones it
 * touches; a map from each zone to its distinct neighbours; and notes that name the features that
 * were refused or look suspect. Further tests cover the zone field lookup, the demo region's layer
 * checked against an all-pairs GEOS search, and the file that names the zone field.
 */
#include "layer_fixture.h"
#include "gis/adjacency.h"
#include "mapping/zone_layer.h"
#include "platform/text_file.h"
#include "support/failure_text.h"
#include "support/region_fixture.h"
#include "support/temp_dir.h"

#include <geos_c.h>
#include <gtest/gtest.h>

namespace forecast::mapping {
namespace {

using testing::JsonFeature;
using testing::MultiPolygon;
using testing::Polygon;
using testing::Square;

// Builds the properties text of a feature, for example Zone(7) gives "ZONE": 7.
std::string Zone(int zone) { return "\"ZONE\": " + std::to_string(zone); }

// Keeps only the texts of the notes, so a test can compare whole messages and ignore their kinds.
std::vector<std::string> Texts(const std::vector<LayerNote>& notes) {
  std::vector<std::string> texts;
  for (const LayerNote& note : notes) texts.push_back(note.text);
  return texts;
}

// Sends each layer through a real file and the same reader the program uses, always keyed on the
// field ZONE.
Adjacency SearchLayer(const std::filesystem::path& file, const std::vector<JsonFeature>& features, int maxZone) {
  testing::WriteGeoJson(file, features);
  return FindAdjacentNeighbors(ReadLayerFeatures(file, "ZONE"), maxZone);
}

// Every case is a pair of zone 1 and zone 2. Touching in a single point, or one zone lying wholly
// inside the other, counts as neighbours, while a gap of 1e-6 does not.
TEST(Adjacency, SharedPointsOfAnyKindMakeNeighbours) {
  const std::string unit = Square(0, 0, 1, 1);
  // Its edges cross at (0.5, 0.5), which leaves two triangles: one along x = 0 and one along x =
  // 1, with open notches above and below the crossing.
  const std::string bowtie = Polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}});  // a ring crossing itself
  struct Case {
    const char* name;
    std::string first;
    std::string second;
    bool neighbours;
  } cases[] = {
      {"shared edge", unit, Square(1, 0, 2, 1), true},
      {"part of an edge", unit, Square(1, 0.5, 2, 3), true},
      {"single corner", unit, Square(1, 1, 2, 2), true},
      {"overlap", unit, Square(0.5, 0.5, 2, 2), true},
      {"one inside the other", Square(0, 0, 4, 4), unit, true},
      {"a hair apart", unit, Square(1.000001, 0, 2, 1), false},
      {"far apart", unit, Square(5, 5, 6, 6), false},
      {"repeated points on the shared edge", Polygon({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}),
       Square(1, 0, 2, 1), true},
      {"self-crossing ring, shared edge", bowtie, Square(1, 0, 2, 1), true},
      {"self-crossing ring, touching its crossing point only", bowtie, Square(0.5, 0.5, 0.5 + 1e-9, 2), true},
      {"self-crossing ring, in its notch", bowtie, Square(0.45, 0.9, 0.55, 1.0), false},
  };
  forecast::testing::TempDir dir;
  for (const Case& c : cases) {
    // The maximum zone is 2, so both numbers are valid and only the geometry decides the result.
    const Adjacency found =
        SearchLayer(dir.Path() / "pair.geojson", {{Zone(1), c.first}, {Zone(2), c.second}}, 2);
    // Neighbours give one line per feature naming the other zone; otherwise each line holds only
    // its own zone.
    const std::vector<std::string> expected =
        c.neighbours ? std::vector<std::string>{"1 2", "2 1"} : std::vector<std::string>{"1", "2"};
    EXPECT_EQ(found.lines, expected) << c.name;
    // at(1) throws if zone 1 has no entry at all, so this also proves that a zone without
    // neighbours still gets an entry with an empty list.
    EXPECT_EQ(found.neighbours.at(1).size(), c.neighbours ? 1u : 0u) << c.name;
  }
}

// The bowtie is reported as an invalid shape but is not dropped: its shared edge with zone 2 still
// makes the two zones neighbours.
TEST(Adjacency, InvalidShapesAreNamedAndStillSearched) {
  forecast::testing::TempDir dir;
  const Adjacency found = SearchLayer(
      dir.Path() / "bowtie.geojson",
      {{Zone(1), Polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}})}, {Zone(2), Square(1, 0, 2, 1)}}, 2);
  ASSERT_EQ(found.notes.size(), 1u);
  // Features in notes are counted from 0, so the first feature of the layer is feature 0.
  EXPECT_NE(found.notes[0].text.find("Zone 1 (feature 0) has an invalid shape"), std::string::npos) << found.notes[0].text;
  EXPECT_EQ(found.notes[0].kind, LayerNote::Kind::InvalidShape);
  EXPECT_EQ(found.lines, (std::vector<std::string>{"1 2", "2 1"}));
}

// Zone 1 and zone 2 each have two separate features, and zone 4 is a single multi-part feature.
// Each feature gets its own line; for example, feature 2 (zone 1 at x 5 to 6) touches zone 3 along
// an edge and zone 2's second feature at the corner (6, 1), which gives "1 3 2".
TEST(Adjacency, ZonesOfSeveralFeaturesAndMultiPartFeatures) {
  forecast::testing::TempDir dir;
  const Adjacency found = SearchLayer(dir.Path() / "parts.geojson",
                                      {
                                          {Zone(1), Square(0, 0, 1, 1)},
                                          {Zone(2), Square(1, 0, 2, 1)},
                                          {Zone(1), Square(5, 0, 6, 1)},  // zone 1's second feature
                                          {Zone(3), Square(6, 0, 7, 1)},
                                          {Zone(2), Square(6, 1, 7, 2)},  // zone 2's second feature
                                          {Zone(4), MultiPolygon({Square(10, 0, 11, 1), Square(20, 0, 21, 1)})},
                                          {Zone(5), Square(11, 0, 12, 1)},
                                          {Zone(6), Square(20, 1, 21, 2)},
                                      },
                                      6);
  // One line per feature; a neighbour of two features appears twice.
  EXPECT_EQ(found.lines, (std::vector<std::string>{"1 2", "2 1", "1 3 2", "3 1 2", "2 1 3", "4 5 6", "5 4", "6 4"}));
  // The neighbours of a zone are those of all its features, each once.
  const std::map<int, std::vector<int>> expected = {{1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}},
                                                    {4, {5, 6}}, {5, {4}},    {6, {4}}};
  // In the map, zone 1 collects 2 from its first feature and 3 and 2 from its second, and each
  // appears once, sorted.
  EXPECT_EQ(found.neighbours, expected);
  EXPECT_TRUE(found.notes.empty());

  // With zone 4 missing, a second part looks like a slip of the zone number, so the parts are named.
  const Adjacency slipped = SearchLayer(dir.Path() / "slip.geojson",
                                        {
                                            {Zone(1), Square(0, 0, 1, 1)},
                                            {Zone(2), Square(1, 0, 2, 1)},
                                            {Zone(2), Square(2, 0, 3, 1)},
                                            {Zone(3), Square(3, 0, 4, 1)},
                                        },
                                        4);
  // Features 1 and 2 are the two zone-2 squares; zone 3 is present, so only the absent zone 4
  // prompts the note.
  EXPECT_EQ(Texts(slipped.notes), (std::vector<std::string>{"Features 1 and 2 all have the zone number 2, while no feature "
                                                     "has the zone number 4; is one of them mistyped?"}));
}

// A layer read on its own (no region says how many zones there are) is judged
// only by the numbers it holds: an island's second feature is no slip.
TEST(Adjacency, WithoutAZoneCountOnlyGapsBelowTheHighestZoneAreMissing) {
  // The same island layer is searched twice: once judged only by the numbers it holds, and once
  // against a region of 3 zones.
  forecast::testing::TempDir dir;
  const std::vector<JsonFeature> island = {
      {Zone(1), Square(0, 0, 1, 1)}, {Zone(2), Square(1, 0, 2, 1)}, {Zone(2), Square(5, 5, 6, 6)}};
  testing::WriteGeoJson(dir.Path() / "island.geojson", island);
  const std::vector<LayerFeature> features = ReadLayerFeatures(dir.Path() / "island.geojson", "ZONE");
  // 32767 serves as a ceiling that never binds here. With UpToHighestHeld only zones 1 and 2 are
  // expected, and both are present, so the duplicate number 2 draws no note.
  EXPECT_TRUE(FindAdjacentNeighbors(features, 32767, ExpectedZones::UpToHighestHeld).notes.empty());
  // With zone 3 of the region missing, the shared number is a likely slip.
  EXPECT_EQ(FindAdjacentNeighbors(features, 3).notes.size(), 1u);

  // Zone 2 is absent although it lies below the highest number held, 3, so the two features of
  // zone 3 are reported as a likely slip.
  const std::vector<JsonFeature> gap = {{Zone(1), Square(0, 0, 1, 1)}, {Zone(3), Square(1, 0, 2, 1)}, {Zone(3), Square(5, 5, 6, 6)}};
  testing::WriteGeoJson(dir.Path() / "gap.geojson", gap);
  EXPECT_EQ(Texts(FindAdjacentNeighbors(ReadLayerFeatures(dir.Path() / "gap.geojson", "ZONE"), 32767, ExpectedZones::UpToHighestHeld).notes),
            (std::vector<std::string>{"Features 1 and 2 all have the zone number 3, while no feature has the zone number 2; "
                                      "is one of them mistyped?"}));
}

// Shapes that cannot be zones are named and take no part: a zone reaching
// 1e308 would otherwise be everyone's neighbour.
TEST(Adjacency, PointsLinesAndCoordinatesBeyondAnyMapAreNamedAndLeftOut) {
  forecast::testing::TempDir dir;
  const Adjacency found =
      SearchLayer(dir.Path() / "odd.geojson",
                  {
                      {Zone(1), Square(0, 0, 1, 1)},
                      {Zone(2), R"({"type": "Point", "coordinates": [1, 1]})"},
                      {Zone(3), R"({"type": "LineString", "coordinates": [[0, 0], [5, 5]]})"},
                      {Zone(4), Polygon({{-1e308, -1e308}, {1e308, -1e308}, {1e308, 1e308}, {-1e308, 1e308}, {-1e308, -1e308}})},
                      {Zone(5), R"({"type": "Polygon", "coordinates": [[[1, 0], [NaN, 0], [2, 1], [1, 0]]]})"},
                      {Zone(6), Square(1, 0, 2, 1)},
                  },
                  6);
  // Features that are left out still keep a line holding only their zone, but they are never
  // anyone's neighbour: zone 6 touches only zone 1.
  EXPECT_EQ(found.lines, (std::vector<std::string>{"1 6", "2", "3", "4", "5", "6 1"}));
  const std::vector<std::string> starts = {"Zone 2 (feature 1) is a point, not an area",
                                           "Zone 3 (feature 2) is a line, not an area",
                                           "Zone 4 (feature 3) has coordinates that are not numbers or lie beyond any map",
                                           "Zone 5 (feature 4) has coordinates that are not numbers"};
  ASSERT_EQ(found.notes.size(), starts.size()) << found.notes.front().text;
  for (size_t i = 0; i < starts.size(); ++i) {
    // rfind(text, 0) == 0 checks that the note begins with the expected text; anything after that
    // is free.
    EXPECT_EQ(found.notes[i].text.rfind(starts[i], 0), 0u) << found.notes[i].text;
    EXPECT_EQ(found.notes[i].kind, LayerNote::Kind::MissingShape) << found.notes[i].text;
  }
}

// Only zone numbers from 1 to the maximum (2 here) are usable. A null, a string or a fraction is
// refused, and so is any number out of that range.
TEST(Adjacency, FeaturesWithoutAUsableZoneNumberAreNamedAndLeftOut) {
  forecast::testing::TempDir dir;
  const Adjacency found = SearchLayer(dir.Path() / "bad.geojson",
                                      {
                                          {Zone(1), Square(0, 0, 1, 1)},
                                          {"\"ZONE\": null", Square(1, 0, 2, 1)},
                                          {Zone(0), Square(0, 1, 1, 2)},
                                          {Zone(3), Square(-1, 0, 0, 1)},
                                          {"\"ZONE\": \"abc\"", Square(0, -1, 1, 0)},
                                          {"\"ZONE\": 1.5", Square(1, 1, 2, 2)},
                                          {Zone(2), Square(3, 0, 4, 1)},
                                          {Zone(2), ""},  // no shape at all
                                      },
                                      2);
  // Features with a bad number get no line at all, while the zone-2 feature without a shape keeps
  // one, so zone 2 appears twice. Zone 1's square is touched only by refused features, so its line
  // holds only its own zone.
  EXPECT_EQ(found.lines, (std::vector<std::string>{"1", "2", "2"}));
  const std::vector<std::string> starts = {"Feature 1 has no zone number",
                                           "Feature 2 has the zone number 0, outside 1 to 2",
                                           "Feature 3 has the zone number 3, outside 1 to 2",
                                           "Feature 4 has the zone value \"abc\"", "Feature 5 has the zone value \"1.5\"",
                                           "Zone 2 (feature 7) has no shape"};
  ASSERT_EQ(found.notes.size(), starts.size());
  for (size_t i = 0; i < starts.size(); ++i) {
    // Every note is checked by its beginning only, in the order of the features.
    EXPECT_EQ(found.notes[i].text.rfind(starts[i], 0), 0u) << found.notes[i].text;
    // The missing shape is a fault of another kind than the numbers.
    EXPECT_EQ(found.notes[i].kind, i + 1 < starts.size() ? LayerNote::Kind::ZoneNumber : LayerNote::Kind::MissingShape);
  }
}

// The file holds the field Zone_No; asking for ZONE_NO finds it, and asking for ZONEID is refused
// with a message.
TEST(Adjacency, FieldIsMatchedWithoutRegardToCaseAndAMissingOneIsNamed) {
  forecast::testing::TempDir dir;
  const auto file = dir.Path() / "layer.geojson";
  testing::WriteGeoJson(file, {{"\"Zone_No\": 1, \"VoranCalc\": 0, \"Name\": \"a\"", Square(0, 0, 1, 1)}});
  const std::vector<LayerFeature> features = ReadLayerFeatures(file, "ZONE_NO");
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].zoneValue, 1);
  // The message names the file the user gave.
  EXPECT_EQ(forecast::testing::FailureText([&] { ReadLayerFeatures(file, "ZONEID"); }),
            "Error in Find Adjacent Neighbors: Field ZONEID not found in layer.geojson.");
  // GeoJSON is in degrees: no length of its own, so no scale bar.
  EXPECT_EQ(ReadLayerMetresPerUnit(file), 0.0);
  // Of the three fields, VoranCalc is not offered as a zone field, while Zone_No and Name are.
  EXPECT_EQ(OfferedZoneFields(ReadLayerFieldNames(file)), (std::vector<std::string>{"Zone_No", "Name"}));
  // A layer file that does not exist must end in a failure with a message, whatever the message
  // says.
  EXPECT_NE(forecast::testing::FailureText([&] { ReadLayerFieldNames(dir.Path() / "none.shp"); }), "");
}

// The demo region's zone layer, searched through the index, agrees with a test
// of every pair of its shapes.
TEST(Adjacency, DemoLayerAgreesWithAnAllPairsTest) {
  // The demo region with 80 zones has 81 features, because one zone is a multi-part feature.
  inputs::DemoRegionOptions options;
  options.zones = 80;
  forecast::testing::DemoRegionFolder region(options);
  const std::vector<LayerFeature> features = ReadLayerFeatures(ZoneLayerPath(region.Path()), "ZONE");
  ASSERT_EQ(features.size(), 81u);  // one per zone and a second feature of one zone

  // Uses a reentrant GEOS context; every geometry made here is freed before GEOS_finish_r.
  GEOSContextHandle_t h = GEOS_init_r();
  std::vector<GEOSGeometry*> shapes;
  for (const LayerFeature& feature : features) {
    // Rebuilds each feature's shape from the WKB the reader produced, so both searches see the
    // same geometry.
    shapes.push_back(GEOSGeomFromWKB_buf_r(h, feature.wkb.data(), feature.wkb.size()));
  }
  std::vector<std::string> expected;
  int cornerOnly = 0;
  int multiPart = 0;
  for (size_t i = 0; i < shapes.size(); ++i) {
    if (GEOSGeomTypeId_r(h, shapes[i]) == GEOS_MULTIPOLYGON) ++multiPart;
    std::string line = std::to_string(*features[i].zoneValue);
    for (size_t j = 0; j < shapes.size(); ++j) {
      // Skips the feature's own zone, and any other feature of that zone, and every pair that does
      // not intersect. What is left matches what the search reports.
      if (features[j].zoneValue == features[i].zoneValue || GEOSIntersects_r(h, shapes[i], shapes[j]) != 1) continue;
      line += " " + std::to_string(*features[j].zoneValue);
      GEOSGeometry* common = GEOSIntersection_r(h, shapes[i], shapes[j]);
      // A single intersection point means the two zones meet only at a corner; the test counts
      // such pairs to show that the demo region has one.
      if (GEOSGeomTypeId_r(h, common) == GEOS_POINT) ++cornerOnly;
      GEOSGeom_destroy_r(h, common);
    }
    expected.push_back(line);
  }
  for (GEOSGeometry* shape : shapes) GEOSGeom_destroy_r(h, shape);
  GEOS_finish_r(h);

  // The indexed search must reproduce the all-pairs lines in the same order and raise no notes.
  const Adjacency found = FindAdjacentNeighbors(features, 80);
  EXPECT_EQ(found.lines, expected);
  EXPECT_TRUE(found.notes.empty());
  EXPECT_EQ(multiPart, 1);
  EXPECT_EQ(cornerOnly, 2);  // one pair, seen from both sides
  // There are 80 map entries for 81 features, since the multi-part zone has one entry.
  EXPECT_EQ(found.neighbours.size(), 80u);

  // The demo writes its zone layer with these four fields, a .prj file beside it and no field-name
  // file.
  EXPECT_EQ(ReadLayerFieldNames(ZoneLayerPath(region.Path())),
            (std::vector<std::string>{"NAME", "ZONE", "ACRES", "VoranCalc"}));
  EXPECT_TRUE(std::filesystem::exists(region.Path() / "Zone.prj"));
  EXPECT_FALSE(std::filesystem::exists(ZoneFieldFile(region.Path())));
}

// Each case starts in a fresh folder with VORAN_SYS and runs LoadZoneFieldName inside
// ShowingFailure. The messages that were shown are captured in RecordingMessages.
TEST(ZoneFieldName, ReadFromTheJoinFieldFile) {
  struct Case {
    const char* name;
    std::optional<std::vector<std::string>> lines;  // nothing: no file
    bool ok;
    std::string field;
    std::string message;
  } cases[] = {
      {"missing file", std::nullopt, false, "", ""},
      {"empty file", std::vector<std::string>{}, false, "",
       "Error in Load Zone Field Name: Cannot find the name of the field that contains the zone number."},
      {"blank line", std::vector<std::string>{"   "}, false, "",
       "Error in Load Zone Field Name: The line that should contain the name of the field that contains the zone "
       "number is blank."},
      {"name with blanks", std::vector<std::string>{"  ZONE  ", "other"}, true, "ZONE", ""},
  };
  for (const Case& c : cases) {
    forecast::testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "VORAN_SYS");
    if (c.lines) {
      // An empty list is written as a file of zero bytes, which is kept distinct from a file
      // holding one blank line.
      if (c.lines->empty()) {
        platform::WriteFileAtomically(ZoneFieldFile(dir.Path()), "");
      } else {
        platform::WriteTextLines(ZoneFieldFile(dir.Path()), *c.lines);
      }
    }
    platform::RecordingMessages messages;
    std::optional<std::string> field;
    platform::ShowingFailure(messages, [&] { field = LoadZoneFieldName(dir.Path()); });
    EXPECT_EQ(field.has_value(), c.ok) << c.name;
    if (c.ok) {
      // Only the first line counts, and its surrounding blanks are trimmed.
      EXPECT_EQ(*field, c.field) << c.name;
    }
    // Only the first shown message is compared; "" stands for no message at all.
    EXPECT_EQ(messages.shown.empty() ? "" : messages.shown[0].text, c.message) << c.name;
  }
}

}  // namespace
}  // namespace forecast::mapping
