/*
 * Checks map-data preparation end to end on a generated region. PreparedRegion writes complete BL
 * and P runs, and each test then calls PrepareMapData and checks four things: the outcome (Built,
 * Current, NeedsZoneField or Failed), the density databases, the text files kept in VORAN_SYS, and
 * the messages shown. The freshness verdict of DBsOutOfDate is reached through OutOfDate, which
 * first loads the settings and the run list it needs. Further tests cover the zone-field problem
 * text, the fault list and its file, a write that fails part way, and the command wrappers that
 * print their steps and the adjacency lines. Each test builds its own region, so none shares state
 * with another.
 */
#include "mapping/densities.h"
#include "mapping/map_commands.h"
#include "mapping/map_prep.h"
#include "mapping/map_values.h"
#include "platform/checksum.h"
#include "platform/text.h"
#include "mapping/zone_layer.h"
#include "mapping_region.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "support/access_header.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace forecast::mapping {
namespace {

using Outcome = MapPrepResult::Outcome;
using testing::MappingRegion;
using platform::Database;

// Flattens the recorded messages to their texts, so that a failing assertion can print all of them
// at once with PrintToString.
std::vector<std::string> Texts(const platform::RecordingMessages& messages) {
  std::vector<std::string> texts;
  for (const auto& message : messages.shown) texts.push_back(message.text);
  return texts;
}

// A region with complete BL and P runs.
struct PreparedRegion {
  MappingRegion region;
  PreparedRegion() {
    region.WriteResults("BL", 6);
    region.SetRun("P", 2);
    region.WriteResults("P", 2);
  }
  // An empty field means none is given on this call, so a kept field is used if there is one.
  // Messages go to the caller's recorder when one is passed; otherwise they go to a local recorder
  // that is thrown away.
  MapPrepResult Prepare(const std::string& field = "", platform::RecordingMessages* seen = nullptr) const {
    platform::RecordingMessages messages;
    MapPrepResult result = PrepareMapData(region.Path(), field, seen ? *seen : messages);
    return result;
  }
  // Loads the settings and the run list as preparation would, then asks DBsOutOfDate alone. A test
  // can so read the freshness verdict without starting a rebuild. EXPECT_NO_THROW reports a failed
  // load but still lets a verdict be returned.
  bool OutOfDate() const {
    platform::RecordingMessages messages;
    MappingSettings settings;
    std::vector<MappingRun> runs;
    EXPECT_NO_THROW(LoadSettingsVars(region.Path(), &settings));
    EXPECT_NO_THROW(LoadPoliciesFromDB(region.Path(), settings, &runs));
    return DBsOutOfDate(region.Path(), settings, runs, messages);
  }
};

TEST(MapPrep, BuildsTheDensityDatabasesAndThenFindsThemCurrent) {
  PreparedRegion prepared;
  platform::RecordingMessages messages;
  // The first preparation, given the field ZONE, must build because no density database exists
  // yet.
  const MapPrepResult built = prepared.Prepare("ZONE", &messages);
  ASSERT_EQ(built.outcome, Outcome::Built) << ::testing::PrintToString(Texts(messages));
  // Three databases are expected, one for each of the density types that these tests open.
  ASSERT_EQ(built.databases.size(), 3u);
  // The given field is kept in shapefileJoinField.txt, which the region reads back by a path
  // written with a backslash.
  EXPECT_EQ(prepared.region.ReadLinesOf("VORAN_SYS\\shapefileJoinField.txt"), std::vector<std::string>{"ZONE"});
  // adjacency.txt: one line per feature of the layer.
  EXPECT_EQ(platform::ReadTextLines(prepared.region.SysFile("adjacency.txt"))->size(),
            static_cast<size_t>(MappingRegion::kZones + 1));

  // Each density database holds one table per run, named after the density type and the run code.
  const auto db = Database::Open(DensityDatabasePath(prepared.region.Path(), "HouseholdsDensityGradient"),
                                 Database::Mode::ReadOnly);
  EXPECT_EQ(db->TableNames(), (std::vector<std::string>{"HouseholdsDensityGradient_BL", "HouseholdsDensityGradient_P"}));
  const auto p = db->ReadTable("HouseholdsDensityGradient_P");
  const std::string y1 = std::to_string(prepared.region.Years()[0]);
  const std::string y2 = std::to_string(prepared.region.Years()[1]);
  // The header is Zone, then a 2000 column, then one column per region year, each prefixed with
  // the run code. For years y1 and y2 this gives Zone, P_2000, P_y1, P_y2.
  EXPECT_EQ(p.columns, (std::vector<std::string>{"Zone", "P_2000", "P_" + y1, "P_" + y2}));
  ASSERT_EQ(p.rows.size(), static_cast<size_t>(MappingRegion::kZones));
  // Rows are in zone order: row z holds zone z + 1.
  for (size_t z = 0; z < p.rows.size(); ++z) EXPECT_EQ(p.rows[z][0].ToInteger(), static_cast<long long>(z + 1));
  // No temporary file is left beside the databases.
  for (const auto& entry : std::filesystem::directory_iterator(prepared.region.Path() / "VORAN_SYS")) {
    // TemporaryOwner returns 0 for a name that is not a temporary file, so every entry must give
    // 0.
    EXPECT_EQ(platform::TemporaryOwner(entry.path().filename().string()), 0) << entry.path();
  }

  // The join field is now known: the next preparation needs no option and finds everything current.
  EXPECT_FALSE(prepared.OutOfDate());
  EXPECT_EQ(prepared.Prepare().outcome, Outcome::Current);
  EXPECT_EQ(prepared.Prepare("ZONE").outcome, Outcome::Current);
  // Another zone field given: the neighbours may differ, so everything is rebuilt.
  EXPECT_EQ(prepared.Prepare("zone").outcome, Outcome::Built);
  // The new field replaces the kept one, even though it differs only in case.
  EXPECT_EQ(prepared.region.ReadLinesOf("VORAN_SYS\\shapefileJoinField.txt"), std::vector<std::string>{"zone"});
}

// Each case starts from a fresh build, moves the densities' times forward, and confirms that they
// are current. It then applies one change and expects two things: an out-of-date verdict, and a
// rebuild that shows no message.
TEST(MapPrep, WhatMakesTheDatabasesOutOfDate) {
  struct Case {
    const char* name;
    std::function<void(const PreparedRegion&)> change;
  } cases[] = {
      {"a deleted table",
       [](const PreparedRegion& p) {
         // Drops one run's table, so that one database lacks a table for a run.
         Database::Open(DensityDatabasePath(p.region.Path(), "HouseholdsWeightedDensity"))
             ->DropTableIfExists("HouseholdsWeightedDensity_P");
       }},
      {"a newer result database",
       [](const PreparedRegion& p) {
         // Moving the result file 5 seconds on, after the densities were moved 2 seconds, leaves
         // it about 3 seconds newer than them.
         const auto file = p.region.SysFile("P_FORCST_OUT.mdb");
         std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
       }},
      {"a missing database",
       [](const PreparedRegion& p) {
         std::filesystem::remove(DensityDatabasePath(p.region.Path(), "HouseholdsDensityGradient"));
       }},
      {"a row too few",
       [](const PreparedRegion& p) {
         // The BL table loses zone 4 and so has one row fewer than the region has zones.
         Database::Open(DensityDatabasePath(p.region.Path(), "EmploymentWeightedDensity"))
             ->Execute("DELETE FROM EmploymentWeightedDensity_BL WHERE Zone = 4");
       }},
      {"the mark -1 in the last row",
       [](const PreparedRegion& p) {
         // Puts -1 in the base-year column of the last zone's row.
         Database::Open(DensityDatabasePath(p.region.Path(), "EmploymentWeightedDensity"))
             ->Execute("UPDATE EmploymentWeightedDensity_BL SET BL_2000 = -1 WHERE Zone = ?", {MappingRegion::kZones});
       }},
      {"a new complete run",
       [](const PreparedRegion& p) {
         // A third run with complete results, for which no density table exists yet.
         p.region.SetRun("Q", 1);
         p.region.WriteResults("Q", 1);
       }},
  };
  for (const Case& c : cases) {
    PreparedRegion prepared;
    // ASSERT ends this test at once if a case cannot even build.
    ASSERT_EQ(prepared.Prepare("ZONE").outcome, Outcome::Built) << c.name;
    // Result databases written within the same second as the densities count as older.
    for (const char* type : kDensityTypes) {
      const auto file = DensityDatabasePath(prepared.region.Path(), type);
      // Two seconds puts each density database clearly after the result databases that were
      // written in the same second.
      std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    }
    ASSERT_FALSE(prepared.OutOfDate()) << c.name;
    c.change(prepared);
    EXPECT_TRUE(prepared.OutOfDate()) << c.name;
    platform::RecordingMessages messages;
    // With no field given, the kept ZONE is used. An empty message list shows that the rebuild
    // reported nothing to the user.
    EXPECT_EQ(prepared.Prepare("", &messages).outcome, Outcome::Built) << c.name;
    EXPECT_TRUE(messages.shown.empty()) << c.name << ::testing::PrintToString(Texts(messages));
  }
}

TEST(MapPrep, TheZoneFieldIsAskedForWhenUnknownAndAMissingOneStopsTheWork) {
  PreparedRegion prepared;
  platform::RecordingMessages messages;
  // With no field given and none kept, preparation stops and offers the layer's three fields.
  MapPrepResult result = prepared.Prepare("", &messages);
  EXPECT_EQ(result.outcome, Outcome::NeedsZoneField);
  EXPECT_EQ(result.offeredFields, (std::vector<std::string>{"NAME", "ZONE", "ACRES"}));
  // Being asked for a field is not a fault, so nothing is shown.
  EXPECT_TRUE(messages.shown.empty());

  // A kept field that is only a space counts as blank. It is named in exactly one message, and the
  // field is asked for again.
  platform::WriteTextLines(prepared.region.SysFile("shapefileJoinField.txt"), {" "});
  result = prepared.Prepare("", &messages);
  EXPECT_EQ(result.outcome, Outcome::NeedsZoneField);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("is blank."), std::string::npos);

  // A kept field the layer no longer has, or one that holds no zone numbers: named, forgotten,
  // asked for again with the zone field suggested, and no densities computed.
  for (const char* wrong : {"ZONE_ID", "ACRES"}) {
    platform::WriteTextLines(prepared.region.SysFile("shapefileJoinField.txt"), {wrong});
    // The list is cleared so that each round checks only its own messages.
    messages.shown.clear();
    result = prepared.Prepare("", &messages);
    EXPECT_EQ(result.outcome, Outcome::NeedsZoneField) << wrong;
    EXPECT_EQ(result.failedField, wrong);
    EXPECT_NE(result.fieldProblem.find(std::string("The field ") + wrong), std::string::npos) << result.fieldProblem;
    EXPECT_EQ(result.suggestedField, "ZONE");
    EXPECT_TRUE(messages.shown.empty()) << wrong;
    // The failed field is forgotten: its file is removed, so that it is not tried again.
    EXPECT_FALSE(std::filesystem::exists(prepared.region.SysFile("shapefileJoinField.txt"))) << wrong;
  }
  // No round wrote any density database.
  for (const char* type : kDensityTypes) {
    EXPECT_FALSE(std::filesystem::exists(DensityDatabasePath(prepared.region.Path(), type))) << type;
  }
}

TEST(MapPrep, TheZoneLayersUnitOfLengthIsRead) {
  MappingRegion region;
  EXPECT_EQ(ReadLayerMetresPerUnit(ZoneLayerPath(region.Path())), 1.0);  // the demo layer is in metres
}

TEST(MapPrep, AZoneFieldIsKeptOnlyOnceItHasWorked) {
  PreparedRegion prepared;
  // ACRES holds no zone numbers, so the field is refused and is not kept.
  MapPrepResult result = prepared.Prepare("ACRES");
  EXPECT_EQ(result.outcome, Outcome::NeedsZoneField);
  EXPECT_EQ(result.failedField, "ACRES");
  EXPECT_EQ(result.fieldProblem.rfind("The field ACRES of Zone.shp does not hold", 0), 0u) << result.fieldProblem;
  EXPECT_FALSE(std::filesystem::exists(prepared.region.SysFile("shapefileJoinField.txt")));
  // ZONE works, so it is kept and the databases are built.
  EXPECT_EQ(prepared.Prepare("ZONE").outcome, Outcome::Built);
  // A wrong field tried later leaves the working one kept.
  EXPECT_EQ(prepared.Prepare("NAME").outcome, Outcome::NeedsZoneField);
  EXPECT_EQ(prepared.region.ReadLinesOf("VORAN_SYS\\shapefileJoinField.txt"), std::vector<std::string>{"ZONE"});
  // The kept ZONE still applies, so nothing needs building.
  EXPECT_EQ(prepared.Prepare().outcome, Outcome::Current);
}

TEST(MapPrep, RunsWhoseResultsAreOutOfDateAreNotMapped) {
  PreparedRegion prepared;
  platform::RecordingMessages messages;
  // The check fails P with a reason. Any other code gets a default RunResultsCheck, which lets BL
  // through here.
  const auto onlyBaseline = [](const std::string& code) {
    return code == "P" ? RunResultsCheck{false, "P is out of date."} : RunResultsCheck{};
  };
  // The empty argument before the check is left at its default.
  const MapPrepResult result = PrepareMapData(prepared.region.Path(), "ZONE", messages, {}, onlyBaseline);
  ASSERT_EQ(result.outcome, Outcome::Built);
  // The run left out is named with its reason, for the page and the command to say.
  ASSERT_EQ(result.leftOut.size(), 1u);
  EXPECT_EQ(result.leftOut[0].code, "P");
  EXPECT_EQ(result.leftOut[0].why, "P is out of date.");
  const auto db = Database::Open(DensityDatabasePath(prepared.region.Path(), "HouseholdsDensityGradient"),
                                 Database::Mode::ReadOnly);
  // Only the BL table is written; no P table exists.
  EXPECT_EQ(db->TableNames(), std::vector<std::string>{"HouseholdsDensityGradient_BL"});
  MapData data;
  // Loading with the same check drops P from the runs and records it among the runs left out.
  ASSERT_TRUE(LoadMapData(prepared.region.Path(), &data, messages, onlyBaseline));
  EXPECT_TRUE(data.FindRun("BL"));
  EXPECT_FALSE(data.FindRun("P"));
  EXPECT_TRUE(data.FindLeftOut("P"));
}

TEST(MapPrep, TheBaseYearsDensitiesUseTheSameUsableLandAsTheForecastYears) {
  PreparedRegion prepared;
  ASSERT_EQ(prepared.Prepare("ZONE").outcome, Outcome::Built);
  // Recomputed here from the base-year files and adjacency.txt: households per acre of usable land
  // (the first five land-use values), weighted by households over the zone and its neighbours.
  const auto cells = [](const std::string& line) { return platform::Split(line, ','); };
  const auto hh = *platform::ReadTextLines(prepared.region.SysFile("GIS_hh.csv"));
  const auto lu = *platform::ReadTextLines(prepared.region.SysFile("GIS_lu.csv"));
  std::map<int, double> households, usable;
  for (size_t i = 1; i < hh.size(); ++i) {
    const auto h = cells(hh[i]);
    households[std::stoi(h[0])] = std::stod(h[h.size() - 2]);  // TotalHH, before the population
  }
  for (size_t i = 1; i < lu.size(); ++i) {
    const auto l = cells(lu[i]);
    // Columns 1 to 5 are summed as the zone's usable land in acres.
    for (size_t k = 1; k <= 5; ++k) usable[std::stoi(l[0])] += std::stod(l[k]);
  }
  const auto adjacency = *platform::ReadTextLines(prepared.region.SysFile("adjacency.txt"));
  const auto db = Database::Open(DensityDatabasePath(prepared.region.Path(), "HouseholdsWeightedDensity"),
                                 Database::Mode::ReadOnly);
  const auto table = db->ReadTable("HouseholdsWeightedDensity_BL");
  // A zone of several features has one line per feature; its neighbours are all of theirs.
  std::map<int, std::set<int>> neighbours;
  // Each line gives a zone and then its neighbours. Several lines of one zone merge into a single
  // set, which drops repeats.
  for (const std::string& line : adjacency) {
    const auto zones = platform::SplitWords(line);
    if (zones.empty()) continue;
    auto& list = neighbours[std::stoi(zones[0])];
    for (size_t j = 1; j < zones.size(); ++j) list.insert(std::stoi(zones[j]));
  }
  int checked = 0;
  for (const auto& [zone, others] : neighbours) {
    // The weighted density is the sum of each zone's density times its households, over the zone
    // and its neighbours, divided by the sum of their households. For example, a zone of 10
    // households on 5 acres (2 per acre) with one neighbour of 30 households on 10 acres (3 per
    // acre) gives (2·10 + 3·30) / 40 = 2.75.
    double weighted = households[zone] / usable[zone] * households[zone];
    double weight = households[zone];
    for (int j : others) {
      weighted += households[j] / usable[j] * households[j];
      weight += households[j];
    }
    // This relies on the table's rows being in zone order, with zone z at row z - 1.
    const auto& row = table.rows.at(static_cast<size_t>(zone - 1));
    // The tolerance is relative: one part in a billion of the expected value.
    EXPECT_NEAR(row[static_cast<size_t>(table.ColumnIndex("BL_2000"))].AsNumber().value(), weighted / weight,
                1e-9 * weighted / weight)
        << "zone " << zone;
    ++checked;
  }
  // Every zone appeared in adjacency.txt and so was checked.
  EXPECT_EQ(checked, MappingRegion::kZones);
}

// A layer short of a zone names every likely cause: the zones missing, a
// feature without a number and the numbers on more than one feature.
TEST(MapPrep, AZoneFieldsProblemNamesEachCause) {
  // Builds a feature from its number and the zone it holds; an empty optional means the feature
  // has no zone number.
  auto feature = [](long long number, std::optional<long long> zone) {
    LayerFeature f;
    f.number = number;
    f.zoneValue = zone;
    return f;
  };
  // Zones 1 to 3, each on exactly one feature, raise no problem.
  EXPECT_EQ(ZoneFieldProblem({feature(0, 1), feature(1, 2), feature(2, 3)}, 3), std::nullopt);
  // Out of 5 zones, zone 1 is on two features, zones 2 to 4 are on none, and feature 2 has no
  // number. All three causes are named, in that order.
  EXPECT_EQ(ZoneFieldProblem({feature(0, 1), feature(1, 1), feature(2, std::nullopt), feature(3, 5)}, 5),
            "does not hold all of the zone numbers 1 to 5: no feature has zones 2, 3 and 4; feature 2 has no zone "
            "number; zones on more than one feature: 1 (features 0 and 1).");
  // When no feature holds a number in range, a shorter text is given without a list.
  EXPECT_EQ(ZoneFieldProblem({feature(0, 9)}, 2), "does not hold the zone numbers 1 to 2: no feature has one of them.");
}

TEST(MapPrep, ALongFaultListShowsSomeOfEachKindAndNamesTheFileOfAll) {
  // 20 features without a number come first, then 150 invalid shapes: the shapes must not go unseen.
  std::vector<LayerNote> notes;
  // The 20 missing-number notes come first and would fill a plain short list before any shape note
  // could appear.
  for (int i = 1; i <= 20; ++i) notes.push_back({LayerNote::Kind::ZoneNumber, "Feature " + std::to_string(i) + " has no zone number"});
  for (int z = 1; z <= 150; ++z) notes.push_back({LayerNote::Kind::InvalidShape, "Zone " + std::to_string(z) + " has an invalid shape"});
  forecast::testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "VORAN_SYS");
  // Writes every note to VORAN_SYS under kLayerFaultsFile and returns the file's path.
  const std::filesystem::path file = WriteLayerFaults(dir.Path(), notes);
  ASSERT_EQ(file, dir.Path() / "VORAN_SYS" / kLayerFaultsFile);
  const auto written = platform::ReadTextLines(file);
  ASSERT_TRUE(written);
  // 171 lines for 170 notes: one line besides the notes, with the last note last.
  ASSERT_EQ(written->size(), 171u);
  EXPECT_EQ(written->back(), "Zone 150 has an invalid shape");

  // Shows the first five of each kind and then counts the rest. The 20 numberless features give
  // Feature 1 to 5 and "15 more"; the 150 shapes give Zone 1 to 5 and "145 more". The file is
  // named with the total of 170.
  const std::string text = LayerFaultsText(notes, file);
  EXPECT_NE(text.find("Feature 5 has"), std::string::npos);
  EXPECT_EQ(text.find("Feature 6 has"), std::string::npos);
  EXPECT_NE(text.find("... and 15 more of this kind."), std::string::npos);
  EXPECT_NE(text.find("Zone 5 has an invalid shape"), std::string::npos);
  EXPECT_EQ(text.find("Zone 6 has"), std::string::npos);
  EXPECT_NE(text.find("... and 145 more of this kind."), std::string::npos);
  EXPECT_NE(text.find("The whole list (170 faults) is in " + file.string() + "."), std::string::npos);
  // The shown text stays at 16 line breaks or fewer, however long the full list is.
  EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 16);

  // One fault: no count of more; a layer without faults leaves no list of an earlier one behind.
  const std::string one = LayerFaultsText({{LayerNote::Kind::Contact, "one"}}, {});
  // For a single fault the text is the heading line and the fault only. With an empty path, no
  // file is named.
  EXPECT_EQ(one, "The zone layer Zone.shp has faults; the neighbour search went on as follows:\none");
  // Writing no notes returns an empty path and removes the list left by the earlier call.
  EXPECT_TRUE(WriteLayerFaults(dir.Path(), {}).empty());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(MapPrep, AFailedDatabaseWriteLeavesTheOldFileAndNoPartialOne) {
  PreparedRegion prepared;
  ASSERT_EQ(prepared.Prepare("ZONE").outcome, Outcome::Built);
  // This database is complete and must stay untouched when a later write fails.
  const auto file = DensityDatabasePath(prepared.region.Path(), "EmploymentWeightedDensity");
  const auto before = std::filesystem::last_write_time(file);
  // Dropping the BL table forces the next preparation to rebuild.
  Database::Open(DensityDatabasePath(prepared.region.Path(), "HouseholdsDensityGradient"))
      ->DropTableIfExists("HouseholdsDensityGradient_BL");
  platform::RecordingMessages messages;
  {
    // Room for the small text files, not for a database: the write fails as on a full disk.
    const forecast::testing::FileSizeLimit full(4096);
    EXPECT_EQ(prepared.Prepare("", &messages).outcome, Outcome::Failed);
  }
  ASSERT_EQ(messages.shown.size(), 1u);
  // Exactly one message is shown, and it begins with the save-error prefix.
  EXPECT_EQ(messages.shown[0].text.rfind("Save Mapping Option DB: Error ", 0), 0u) << messages.shown[0].text;
  // The untouched database keeps its time and both of its tables.
  EXPECT_EQ(std::filesystem::last_write_time(file), before);
  EXPECT_EQ(Database::Open(file, Database::Mode::ReadOnly)->TableNames().size(), 2u);
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    EXPECT_EQ(platform::TemporaryOwner(entry.path().filename().string()), 0) << entry.path();
  }
  // The dropped table was never restored, so the databases stay out of date until a rebuild
  // succeeds.
  EXPECT_TRUE(prepared.OutOfDate());
  // With the limit lifted, the same preparation builds.
  EXPECT_EQ(prepared.Prepare("").outcome, Outcome::Built);
}

// A density database left by the Windows suite is neither read nor replaced.
TEST(MapPrep, AnAccessDensityDatabaseIsLeftAlone) {
  PreparedRegion prepared;
  const auto file = DensityDatabasePath(prepared.region.Path(), "EmploymentWeightedDensity");
  // Gives the file the header of a database format that preparation does not read or write.
  forecast::testing::WriteAccessHeader(file);
  // The checksum is taken to show afterwards that the file was not rewritten.
  const auto before = platform::FileChecksum(file);
  platform::RecordingMessages messages;
  // Preparation fails, and the last message names that format.
  EXPECT_EQ(prepared.Prepare("ZONE", &messages).outcome, Outcome::Failed);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_NE(messages.shown.back().text.find("Microsoft Access"), std::string::npos) << messages.shown.back().text;
  EXPECT_EQ(platform::FileChecksum(file), before);
}

TEST(MapCommands, MapPrepPrintsItsStepsAndAdjacencyPrintsTheLayersLines) {
  PreparedRegion prepared;
  std::ostringstream out, err;
  platform::RecordingMessages messages;
  // With no field given and none kept, the command exits with 2 and lists the fields, with ZONE
  // marked as the one holding zone numbers.
  EXPECT_EQ(RunMapPrepCommand(prepared.region.Path(), "", out, err, messages), 2);
  EXPECT_NE(out.str().find("  ZONE  (holds the zone numbers)\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("VoranCalc"), std::string::npos);

  out.str("");
  // With ZONE given, the command exits with 0 and prints a line for each step below.
  EXPECT_EQ(RunMapPrepCommand(prepared.region.Path(), "ZONE", out, err, messages), 0);
  for (const char* step : {"settings: ", "run list (2 runs): ", "conversion: ", "freshness test: ", "zone layer (",
                           "zone values: ", "adjacency: ", "densities: ", "written: "}) {
    EXPECT_NE(out.str().find(step), std::string::npos) << step << "\n" << out.str();
  }
  out.str("");
  // The field is now kept, so a run with no field reports that the data are current.
  EXPECT_EQ(RunMapPrepCommand(prepared.region.Path(), "", out, err, messages), 0);
  EXPECT_NE(out.str().find("current"), std::string::npos) << out.str();

  out.str("");
  // Prints the adjacency lines for the lower-case field name, each ending in CR LF. The output
  // must match adjacency.txt line for line.
  EXPECT_EQ(RunAdjacencyCommand(ZoneLayerPath(prepared.region.Path()), "zone", out, err), 0);
  std::string expected;
  const auto lines = platform::ReadTextLines(prepared.region.SysFile("adjacency.txt"));
  ASSERT_TRUE(lines);
  for (const std::string& line : *lines) {
    expected += line + "\r\n";
  }
  EXPECT_EQ(out.str(), expected);
  // A field the layer does not have gives exit code 1.
  EXPECT_EQ(RunAdjacencyCommand(ZoneLayerPath(prepared.region.Path()), "NOPE", out, err), 1);
}

}  // namespace
}  // namespace forecast::mapping
