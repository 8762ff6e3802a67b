#include "app/command_line.h"

#include <gtest/gtest.h>

namespace forecast {
namespace {

TEST(CommandLine, ChoosesTheRegionAndTheDemoSize) {
  const CommandLine plain = ParseCommandLine({});
  EXPECT_EQ(plain.action, CommandLine::Action::OpenWizard);
  EXPECT_TRUE(plain.appFolder.empty());

  const CommandLine project = ParseCommandLine({"--project", "/data/region"});
  EXPECT_EQ(project.appFolder, "/data/region");
  EXPECT_FALSE(project.writeDemoFirst);

  const CommandLine demo = ParseCommandLine({"--demo", "d", "--zones", "499", "--employment-categories", "8",
                                             "--household-categories", "4"});
  EXPECT_TRUE(demo.writeDemoFirst);
  EXPECT_EQ(demo.demo.zones, 499);
  EXPECT_EQ(demo.demo.employmentCategories, 8);

  const CommandLine make = ParseCommandLine({"make-demo", "out", "--zones", "30"});
  EXPECT_EQ(make.action, CommandLine::Action::MakeDemo);
  EXPECT_EQ(make.appFolder, "out");
  EXPECT_EQ(make.demo.zones, 30);

  EXPECT_EQ(ParseCommandLine({"--project", "x", "--help"}).action, CommandLine::Action::Help);
  EXPECT_EQ(ParseCommandLine({"--version"}).action, CommandLine::Action::Version);
}

TEST(CommandLine, BatchAndReportTakeTheirOptions) {
  const CommandLine batch = ParseCommandLine({"batch", "--project", "r", "--run", "P1", "--constraints",
                                              "1:Employee:2010,3:household:2015", "--impedance-years", "2010,2020"});
  ASSERT_EQ(batch.action, CommandLine::Action::Batch) << batch.error;
  EXPECT_EQ(batch.runCode, "P1");
  ASSERT_EQ(batch.constraints.size(), 2u);
  EXPECT_EQ(batch.constraints[1].type, 3);
  EXPECT_EQ(batch.constraints[1].group, "Household");
  EXPECT_EQ(batch.constraints[1].year, 2015);
  EXPECT_EQ(batch.impedanceYears, (std::vector<int>{2010, 2020}));

  const CommandLine report = ParseCommandLine({"report", "--project", "r", "--run", "BL", "--period", "2", "--pdf", "o.pdf"});
  ASSERT_EQ(report.action, CommandLine::Action::Report) << report.error;
  EXPECT_EQ(report.period, 2);
  EXPECT_EQ(report.pdfFile, "o.pdf");
}

TEST(CommandLine, PolicyRunsTakeTheirOptions) {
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
  const CommandLine rerun = ParseCommandLine({"batch", "--project", "r", "--run", "BL", "--archive", "old1"});
  ASSERT_EQ(rerun.action, CommandLine::Action::Batch) << rerun.error;
  EXPECT_EQ(rerun.archiveName, "old1");
  // Given empty is not the same as not given: the empty value reaches the page's check.
  EXPECT_TRUE(ParseCommandLine({"batch", "--project", "r", "--archive", ""}).archiveGiven);
  EXPECT_FALSE(ParseCommandLine({"batch", "--project", "r"}).archiveGiven);
  EXPECT_TRUE(ParseCommandLine({"new-run", "--project", "r", "--periods", ""}).periodsGiven);

  const CommandLine deleted = ParseCommandLine({"delete-run", "--project", "r", "--code", "GRO"});
  ASSERT_EQ(deleted.action, CommandLine::Action::DeleteRun) << deleted.error;
  EXPECT_EQ(deleted.runCode, "GRO");
  for (const auto& wrong : std::vector<std::vector<std::string>>{
           {"delete-run", "--project", "r"}, {"delete-run", "--code", "GRO"}, {"delete-run", "--project", "r", "--code", ""},
           {"delete-run", "--project", "r", "--code", "GRO", "--description", "x"}}) {
    EXPECT_EQ(ParseCommandLine(wrong).action, CommandLine::Action::Error) << wrong.size();
  }
}

TEST(CommandLine, MapPrepAndAdjacencyTakeTheirOptions) {
  const CommandLine prep = ParseCommandLine({"map-prep", "--project", "r", "--zone-field", " ZONE "});
  ASSERT_EQ(prep.action, CommandLine::Action::MapPrep) << prep.error;
  EXPECT_EQ(prep.appFolder, "r");
  EXPECT_EQ(prep.zoneField, "ZONE");
  EXPECT_EQ(ParseCommandLine({"map-prep", "--project", "r"}).action, CommandLine::Action::MapPrep);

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

TEST(CommandLine, ImportAccessTakesARegionOrAFile) {
  const CommandLine region = ParseCommandLine({"import-access", "--project", "r"});
  ASSERT_EQ(region.action, CommandLine::Action::ImportAccess) << region.error;
  EXPECT_EQ(region.appFolder, "r");
  EXPECT_TRUE(region.accessFile.empty());
  const CommandLine file = ParseCommandLine({"import-access", "in.mdb", "--output", "out.db"});
  ASSERT_EQ(file.action, CommandLine::Action::ImportAccess) << file.error;
  EXPECT_EQ(file.accessFile, "in.mdb");
  EXPECT_EQ(file.accessOutput, "out.db");
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"import-access"}, {"import-access", "in.mdb"}, {"import-access", "--output", "o.db"},
           {"import-access", "in.mdb", "--output", "o.db", "--project", "r"}, {"import-access", "--demo", "d"},
           {"import-access", "--project", "r", "--output", "o.db"}, {"import-access", "a.mdb", "b.mdb", "--output", "o"},
           {"batch", "--project", "r", "--output", "o.db"}}) {
    EXPECT_EQ(ParseCommandLine(bad).action, CommandLine::Action::Error) << ::testing::PrintToString(bad);
  }
}

TEST(CommandLine, MapTakesItsOptions) {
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
  std::vector<std::string> noPicture(good.begin(), good.end() - 2);
  EXPECT_EQ(ParseCommandLine(noPicture).action, CommandLine::Action::Error);
  const CommandLine gpkg = ParseCommandLine({"map", "--project", "r", "--gpkg", "z.gpkg"});
  ASSERT_EQ(gpkg.action, CommandLine::Action::Map) << gpkg.error;
  EXPECT_EQ(gpkg.map.gpkg, "z.gpkg");
}

TEST(CommandLine, RefusesWhatItDoesNotKnow) {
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
    EXPECT_FALSE(line.error.empty());
  }
}


TEST(CommandLine, TakesValuesAfterAnEqualsSignAndRepeatedOptionsInOrder) {
  const CommandLine equals = ParseCommandLine({"make-demo", "out", "--zones=5", "--household-categories=6"});
  ASSERT_EQ(equals.action, CommandLine::Action::MakeDemo) << equals.error;
  EXPECT_EQ(equals.demo.zones, 5);
  EXPECT_EQ(equals.demo.householdCategories, 6);
  EXPECT_EQ(ParseCommandLine({"--demo=d", "--zones=7"}).demo.zones, 7);
  EXPECT_EQ(ParseCommandLine({"batch", "--project", "r", "--run", "A", "--run=B"}).runCode, "B");
  const CommandLine years =
      ParseCommandLine({"batch", "--project", "r", "--impedance-years", "2010", "--impedance-years=2020"});
  EXPECT_EQ(years.impedanceYears, (std::vector<int>{2010, 2020}));
}

TEST(CommandLine, HelpAndVersionWinWhereverTheyStand) {
  const struct {
    std::vector<std::string> arguments;
    CommandLine::Action action;
    std::string command;
  } cases[] = {
      {{"--help"}, CommandLine::Action::Help, ""},
      {{"-h"}, CommandLine::Action::Help, ""},
      {{"batch", "--help"}, CommandLine::Action::Help, "batch"},
      {{"map", "--run", "BL", "-h"}, CommandLine::Action::Help, "map"},
      {{"--frobnicate", "--help"}, CommandLine::Action::Help, ""},
      {{"report", "--version"}, CommandLine::Action::Version, "report"},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.command, c.command) << ::testing::PrintToString(c.arguments);
  }
}

// The messages are those the program has always given.
TEST(CommandLine, SaysWhatIsWrong) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--frobnicate"}, "Unknown option or argument: --frobnicate"},
      {{"extra"}, "Unknown option or argument: extra"},
      {{"batch", "runs"}, "Unknown option or argument: runs"},
      {{"--project", "r", "batch"}, "Unknown option or argument: --project"},
      {{"batch", "--project", "r", "--zones", "5"}, "Unknown option or argument: --zones"},
      {{"--project"}, "--project needs a folder."},
      {{"--project", "a", "--demo", "b"}, "Give only one region folder."},
      {{"--zones", "500", "--demo", "d"}, "--zones takes a number from 1 to 499."},
      {{"--demo", "d", "--zones"}, "--zones takes a number from 1 to 499."},
      {{"--demo", "d", "--zones=x"}, "--zones takes a number from 1 to 499."},
      {{"--demo", "d", "--employment-categories", "9"}, "--employment-categories takes a number from 4 to 8."},
      {{"--household-categories", "3"}, "--household-categories takes a number from 4 to 8."},
      {{"--zones", "10"}, "--zones and the category counts go with --demo or make-demo."},
      {{"make-demo"}, "make-demo needs a folder."},
      {{"make-demo", "a", "b"}, "Unknown option or argument: b"},
      {{"batch"}, "batch needs --project DIR."},
      {{"new-run"}, "new-run needs --project DIR."},
      {{"report", "--run", "BL", "--period", "1"}, "report needs --project DIR."},
      {{"runs"}, "runs needs --project DIR."},
      {{"batch", "--project", "r", "--run"}, "--run needs a run code."},
      {{"batch", "--project", "r", "--constraints"}, "--constraints needs a list."},
      {{"batch", "--project", "r", "--constraints", "5:Employee:2010"},
       "--constraints takes TYPE:GROUP:YEAR items separated by commas, TYPE 1 to 4, not \"5:Employee:2010\"."},
      {{"batch", "--project", "r", "--constraints", "1:Firm:2010"},
       "The group of a constraint is Employee or Household, not \"Firm\"."},
      {{"batch", "--project", "r", "--impedance-years", "10"}, "--impedance-years takes years such as 2010,2020."},
      {{"batch", "--project", "r", "--impedance-years", "2010,2020,2010"},
       "--impedance-years names 2010 more than once; give each year once."},
      {{"batch", "--project", "r", "--impedance-years", "2010", "--impedance-years", "2010"},
       "--impedance-years names 2010 more than once; give each year once."},
      {{"batch", "--project", "r", "--run", std::string(5000, 'A')},
       "--run takes a run code; the one given has 5000 characters, more than a file name can hold."},
      {{"delete-run", "--project", "r", "--code", std::string(256, 'A')},
       "--code takes a run code; the one given has 256 characters, more than a file name can hold."},
      {{"batch", "--project", "r", "--archive"}, "--archive needs a folder name."},
      {{"report", "--project", "r", "--run", "BL"}, "report needs --run CODE and --period N."},
      {{"report", "--project", "r", "--period", "11"}, "--period takes a number from 1 to 10."},
      {{"report", "--project", "r", "--run", "BL", "--period", "1", "--pdf"}, "--pdf needs a file name."},
      {{"new-run", "--project", "r", "--code"}, "--code needs a value."},
      {{"map-prep"}, "map-prep needs --project DIR."},
      {{"map-prep", "--project", "r", "--zone-field", " "}, "--zone-field needs a field name."},
      {{"adjacency"}, "adjacency needs a layer file."},
      {{"adjacency", "f.shp"}, "adjacency needs --field NAME."},
      {{"map", "--project", "r", "--classes", "2"}, "--classes takes a number from 3 to 9."},
      {{"map", "--project", "r", "--method", "kmeans"}, "--method takes quantile, equal or jenks."},
      {{"map", "--project", "r", "--compare", "BL"}, "--compare takes RUN:YEAR, such as BL:2030."},
      {{"map", "--project", "r", "--year", "30"}, "--year takes a year such as 2010."},
      {{"map", "--project", "r", "--png", "m.png"},
       "map needs --project DIR and --gpkg FILE, or --run CODE, --year YEAR, --variable NAME and --png FILE or "
       "--pdf FILE."},
      {{"map", "--sweep", "s.gpkg", "--year", "2030", "--variable", "TOT_EMP", "--run", "BL", "--png", "m.png"},
       "map --sweep FILE needs --year YEAR, --variable NAME and --png FILE or --pdf FILE (no --run, --compare or "
       "--gpkg)."},
      {{"map", "--project", "r", "--gpkg", "z.gpkg", "--spread"}, "--spread goes with --sweep FILE."},
      {{"sweep"}, "sweep needs a step: plan, run, collect or member."},
      {{"sweep", "go", "s"}, "sweep takes plan, run, collect or member, not \"go\"."},
      {{"sweep", "plan", "--project", "r", "--members", "m.csv"}, "sweep plan needs --project DIR, --members FILE and --out SWEEP."},
      {{"sweep", "run"}, "sweep run needs SWEEP (and takes --jobs N)."},
      {{"sweep", "run", "s", "--jobs", "0"}, "--jobs takes a number from 1 to 1024."},
      {{"sweep", "collect", "s"}, "sweep collect needs SWEEP and --out FILE."},
      {{"sweep", "member", "s"}, "sweep member needs SWEEP and CODE."},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Error) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.error, c.message) << ::testing::PrintToString(c.arguments);
  }
}

TEST(CommandLineTest, TheStepsOfASweepTakeTheirValues) {
  const CommandLine plan =
      ParseCommandLine({"sweep", "plan", "--project", "r", "--members", "m.csv", "--out", "s"});
  ASSERT_EQ(plan.action, CommandLine::Action::Sweep) << plan.error;
  EXPECT_EQ(plan.sweep.step, "plan");
  EXPECT_EQ(plan.appFolder, "r");
  EXPECT_EQ(plan.sweep.membersFile, "m.csv");
  EXPECT_EQ(plan.sweep.out, "s");
  const CommandLine run = ParseCommandLine({"sweep", "run", "s", "--jobs", "3"});
  ASSERT_EQ(run.action, CommandLine::Action::Sweep) << run.error;
  EXPECT_EQ(run.sweep.folder, "s");
  EXPECT_EQ(run.sweep.jobs, 3);
  const CommandLine member = ParseCommandLine({"sweep", "member", "s", "LOW"});
  ASSERT_EQ(member.action, CommandLine::Action::Sweep) << member.error;
  EXPECT_EQ(member.sweep.member, "LOW");
  const CommandLine map =
      ParseCommandLine({"map", "--sweep", "s.gpkg", "--year", "2030", "--variable", "TOT_EMP", "--spread", "--pdf", "m.pdf"});
  ASSERT_EQ(map.action, CommandLine::Action::Map) << map.error;
  EXPECT_EQ(map.map.sweep, "s.gpkg");
  EXPECT_TRUE(map.map.spread);
}

}  // namespace
}  // namespace forecast
