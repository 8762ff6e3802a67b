/*
 * Tests ParseCommandLine, which turns an argument list into a CommandLine whose action chooses
 * what the program does and whose fields carry each option's value. Each test passes string lists,
 * some valid and some not, and checks the action and the fields that should be filled. A refused
 * list must come back with action Error and a non-empty error text. Every call stands alone, so
 * the order of the cases does not matter.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace forecast {
namespace {

TEST(CommandLine, ChoosesTheRegionAndTheDemoSize) {
  // With no arguments the wizard opens and no folder is set.
  const CommandLine plain = ParseCommandLine({});
  EXPECT_EQ(plain.action, CommandLine::Action::OpenWizard);
  EXPECT_TRUE(plain.appFolder.empty());

  // --project only names the folder; nothing is written first.
  const CommandLine project = ParseCommandLine({"--project", "/data/region"});
  EXPECT_EQ(project.appFolder, "/data/region");
  EXPECT_FALSE(project.writeDemoFirst);

  // The size options are taken only after --demo. The refusal list below rejects sizes given
  // before it, and sizes given with no --demo at all.
  const CommandLine demo = ParseCommandLine({"--demo", "d", "--zones", "499", "--employment-categories", "8",
                                             "--household-categories", "4"});
  EXPECT_TRUE(demo.writeDemoFirst);
  EXPECT_EQ(demo.demo.zones, 499);
  EXPECT_EQ(demo.demo.employmentCategories, 8);

  // make-demo takes its output folder as a plain positional argument rather than through
  // --project.
  const CommandLine make = ParseCommandLine({"make-demo", "out", "--zones", "30"});
  EXPECT_EQ(make.action, CommandLine::Action::MakeDemo);
  EXPECT_EQ(make.appFolder, "out");
  EXPECT_EQ(make.demo.zones, 30);

  // --help wins even when other valid options are given before it.
  EXPECT_EQ(ParseCommandLine({"--project", "x", "--help"}).action, CommandLine::Action::Help);
  EXPECT_EQ(ParseCommandLine({"--version"}).action, CommandLine::Action::Version);
}

TEST(CommandLine, BatchAndReportTakeTheirOptions) {
  // --constraints is a comma-separated list of type:group:year triples. The group is matched
  // without regard to case and stored as "Household". Type 5 and group "Firm" are refused below.
  const CommandLine batch = ParseCommandLine({"batch", "--project", "r", "--run", "P1", "--constraints",
                                              "1:Employee:2010,3:household:2015", "--impedance-years", "2010,2020"});
  ASSERT_EQ(batch.action, CommandLine::Action::Batch) << batch.error;
  EXPECT_EQ(batch.runCode, "P1");
  ASSERT_EQ(batch.constraints.size(), 2u);
  EXPECT_EQ(batch.constraints[1].type, 3);
  EXPECT_EQ(batch.constraints[1].group, "Household");
  EXPECT_EQ(batch.constraints[1].year, 2015);
  // A single year of 10 is refused, so bare numbers in this list are not taken as they stand.
  EXPECT_EQ(batch.impedanceYears, (std::vector<int>{2010, 2020}));

  // report needs both --run and --period; each one alone is refused below.
  const CommandLine report = ParseCommandLine({"report", "--project", "r", "--run", "BL", "--period", "2", "--pdf", "o.pdf"});
  ASSERT_EQ(report.action, CommandLine::Action::Report) << report.error;
  EXPECT_EQ(report.period, 2);
  EXPECT_EQ(report.pdfFile, "o.pdf");
}

TEST(CommandLine, PolicyRunsTakeTheirOptions) {
  // --periods is kept as text, not parsed, so the page can report a bad value itself.
  const CommandLine made = ParseCommandLine({"new-run", "--project", "r", "--code", "ABC", "--description",
                                             "Faster growth", "--periods", "4", "--projections", "p.csv"});
  ASSERT_EQ(made.action, CommandLine::Action::NewRun) << made.error;
  EXPECT_EQ(made.runCode, "ABC");
  EXPECT_EQ(made.description, "Faster growth");
  EXPECT_EQ(made.periodsText, "4");
  EXPECT_EQ(made.projectionsFile, "p.csv");
  // Odd values reach the page's own checks, which give its messages.
  EXPECT_EQ(ParseCommandLine({"new-run", "--project", "r", "--code", "", "--periods", "0"}).action,
            CommandLine::Action::NewRun);
  EXPECT_EQ(ParseCommandLine({"runs", "--project", "r"}).action, CommandLine::Action::Runs);
  // --archive is accepted with batch but refused with runs.
  const CommandLine rerun = ParseCommandLine({"batch", "--project", "r", "--run", "BL", "--archive", "old1"});
  ASSERT_EQ(rerun.action, CommandLine::Action::Batch) << rerun.error;
  EXPECT_EQ(rerun.archiveName, "old1");
  // Given empty is not the same as not given: the empty value reaches the page's check.
  EXPECT_TRUE(ParseCommandLine({"batch", "--project", "r", "--archive", ""}).archiveGiven);
  // archiveGiven stays false only when the option is absent.
  EXPECT_FALSE(ParseCommandLine({"batch", "--project", "r"}).archiveGiven);
  EXPECT_TRUE(ParseCommandLine({"new-run", "--project", "r", "--periods", ""}).periodsGiven);

  const CommandLine deleted = ParseCommandLine({"delete-run", "--project", "r", "--code", "GRO"});
  ASSERT_EQ(deleted.action, CommandLine::Action::DeleteRun) << deleted.error;
  EXPECT_EQ(deleted.runCode, "GRO");
  // delete-run needs both --project and a non-empty --code. Unlike new-run, it refuses an empty
  // code in the parser itself, and it refuses --description.
  for (const auto& wrong : std::vector<std::vector<std::string>>{
           {"delete-run", "--project", "r"}, {"delete-run", "--code", "GRO"}, {"delete-run", "--project", "r", "--code", ""},
           {"delete-run", "--project", "r", "--code", "GRO", "--description", "x"}}) {
    EXPECT_EQ(ParseCommandLine(wrong).action, CommandLine::Action::Error) << wrong.size();
  }
}

TEST(CommandLine, MapPrepAndAdjacencyTakeTheirOptions) {
  // The zone field is trimmed of surrounding spaces, and a field that is blank after trimming is
  // refused.
  const CommandLine prep = ParseCommandLine({"map-prep", "--project", "r", "--zone-field", " ZONE "});
  ASSERT_EQ(prep.action, CommandLine::Action::MapPrep) << prep.error;
  EXPECT_EQ(prep.appFolder, "r");
  EXPECT_EQ(prep.zoneField, "ZONE");
  // --zone-field is optional for map-prep.
  EXPECT_EQ(ParseCommandLine({"map-prep", "--project", "r"}).action, CommandLine::Action::MapPrep);

  // adjacency takes its layer file positionally and its field through --field. map-prep refuses
  // --field, and adjacency and batch refuse --zone-field.
  const CommandLine adjacency = ParseCommandLine({"adjacency", "zones.gpkg", "--field", "ZONE_ID"});
  ASSERT_EQ(adjacency.action, CommandLine::Action::Adjacency) << adjacency.error;
  EXPECT_EQ(adjacency.layerFile, "zones.gpkg");
  EXPECT_EQ(adjacency.zoneField, "ZONE_ID");

  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"map-prep"}, {"map-prep", "--demo", "d"}, {"map-prep", "--project", "r", "--zone-field", " "},
           {"map-prep", "--project", "r", "--field", "Z"}, {"adjacency", "f.shp"}, {"adjacency", "--field", "Z"},
           {"adjacency", "f.shp", "--zone-field", "Z"}, {"batch", "--project", "r", "--zone-field", "Z"}}) {
    EXPECT_EQ(ParseCommandLine(bad).action, CommandLine::Action::Error) << ::testing::PrintToString(bad);
  }
}

TEST(CommandLine, MapTakesItsOptions) {
  // --compare is RUN:YEAR, split into compareRun and compareYear. --method jenks becomes
  // NaturalBreaks.
  const CommandLine map = ParseCommandLine({"map", "--project", "r", "--run", "P1", "--year", "2030", "--variable",
                                            "TOT_EMP", "--compare", "BL:2000", "--percent", "--classes", "7",
                                            "--method", "jenks", "--png", "m.png", "--pdf", "m.pdf"});
  ASSERT_EQ(map.action, CommandLine::Action::Map) << map.error;
  EXPECT_EQ(map.map.appFolder, "r");
  EXPECT_EQ(map.map.run, "P1");
  EXPECT_EQ(map.map.year, 2030);
  EXPECT_EQ(map.map.variable, "TOT_EMP");
  EXPECT_EQ(map.map.compareRun, "BL");
  EXPECT_EQ(map.map.compareYear, 2000);
  EXPECT_TRUE(map.map.percent);
  EXPECT_EQ(map.map.classes, 7);
  EXPECT_EQ(map.map.method, mapping::ClassMethod::NaturalBreaks);
  EXPECT_EQ(map.map.png, "m.png");
  EXPECT_EQ(map.map.pdf, "m.pdf");

  // good is a minimal valid map. Each case in the loop appends one bad option and its value to a
  // copy of it; the values it can reach are the only ones here.
  const std::vector<std::string> good = {"map", "--project", "r", "--run", "BL", "--year", "2030", "--variable", "Usable",
                                         "--png", "m.png"};
  EXPECT_EQ(ParseCommandLine(good).action, CommandLine::Action::Map);
  for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
           {"--classes", "2"}, {"--classes", "10"}, {"--method", "kmeans"}, {"--compare", "BL"}, {"--compare", "BL:20"},
           {"--year", "x"}}) {
    std::vector<std::string> bad = good;
    bad.push_back(option);
    bad.push_back(value);
    EXPECT_EQ(ParseCommandLine(bad).action, CommandLine::Action::Error) << option << " " << value;
  }
  // Dropping the last two items removes --png m.png, which leaves the map with no output, and that
  // is refused.
  std::vector<std::string> noPicture(good.begin(), good.end() - 2);
  EXPECT_EQ(ParseCommandLine(noPicture).action, CommandLine::Action::Error);
  // --gpkg alone is accepted, without --run, --year or --variable.
  const CommandLine gpkg = ParseCommandLine({"map", "--project", "r", "--gpkg", "z.gpkg"});
  ASSERT_EQ(gpkg.action, CommandLine::Action::Map) << gpkg.error;
  EXPECT_EQ(gpkg.map.gpkg, "z.gpkg");
}

TEST(CommandLine, RefusesWhatItDoesNotKnow) {
  // Covers unknown options, options missing their value, --project together with --demo, commands
  // without --project, and options that belong to another command.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"}, {"--project"}, {"--zones", "500", "--demo", "d"}, {"--demo", "d", "--zones", "x"},
      {"--employment-categories", "3", "--demo", "d"}, {"--zones", "10"}, {"make-demo"}, {"extra"},
      {"--project", "a", "--demo", "b"}, {"batch"}, {"batch", "--project", "r", "--constraints", "5:Employee:2010"},
      {"batch", "--project", "r", "--constraints", "1:Firm:2010"}, {"batch", "--project", "r", "--impedance-years", "10"},
      {"report", "--project", "r", "--run", "BL"}, {"report", "--project", "r", "--period", "2"},
      {"--run", "BL"}, {"batch", "--project", "r", "--period", "2"}, {"runs"}, {"new-run", "--code", "ABC"},
      {"new-run", "--project", "r", "--code"}, {"batch", "--project", "r", "--archive"},
      {"runs", "--project", "r", "--archive", "old1"}, {"batch", "--project", "r", "--code", "X"}};
  for (const auto& arguments : bad) {
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Error) << arguments[0];
    // A refusal must always explain itself.
    EXPECT_FALSE(line.error.empty());
  }
}

}  // namespace
}  // namespace forecast
