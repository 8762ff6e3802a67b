/*
 * Tests ParseCommandLine: the action it picks (Command, Help, Version or Error), the subcommand it
 * names, the typed options each subcommand yields through OptionsOf, and the exact error text.
 * Parsed wraps a parse that must succeed for a given command, and Refused checks only that a parse
 * fails. A command of "" stands for the wizard, reached without a subcommand.
 */
#include "app/command_line.h"

#include "app/subcommand_handlers.h"
#include "policy/new_run/run_commands.h"
#include "runs/batch_forecast.h"
#include "sweeps/sweep_commands.h"

#include <gtest/gtest.h>

namespace forecast {
namespace {

// The options of the subcommand the arguments name; the test fails when they
// name another or are refused.
template <typename Options>
Options Parsed(const std::vector<std::string>& arguments, const std::string& command) {
  // On a wrong action or command the test is already marked failed. Parsed then returns
  // value-initialised options instead of reading options of another type, so the checks that
  // follow fail against defaults.
  const CommandLine line = ParseCommandLine(arguments);
  EXPECT_EQ(line.action, CommandLine::Action::Command) << ::testing::PrintToString(arguments) << ": " << line.error;
  EXPECT_EQ(line.command, command) << ::testing::PrintToString(arguments);
  if (line.action != CommandLine::Action::Command || line.command != command) return {};
  return line.OptionsOf<Options>();
}

// Looks only at the action; SaysWhatIsWrong checks the messages themselves.
bool Refused(const std::vector<std::string>& arguments) {
  return ParseCommandLine(arguments).action == CommandLine::Action::Error;
}

TEST(CommandLine, ChoosesTheRegionAndTheDemoSize) {
  // With no arguments at all the wizard starts and no region folder is chosen.
  const WizardOptions plain = Parsed<WizardOptions>({}, "");
  EXPECT_TRUE(plain.appFolder.empty());

  const WizardOptions project = Parsed<WizardOptions>({"--project", "/data/region"}, "");
  EXPECT_EQ(project.appFolder, "/data/region");
  EXPECT_FALSE(project.writeDemoFirst);

  // 499 zones and 8 employment categories are the upper ends of the ranges the messages below give
  // (1 to 499, 4 to 8), so both are accepted.
  const WizardOptions demo = Parsed<WizardOptions>(
      {"--demo", "d", "--zones", "499", "--employment-categories", "8", "--household-categories", "4"}, "");
  EXPECT_TRUE(demo.writeDemoFirst);
  EXPECT_EQ(demo.demo.zones, 499);
  EXPECT_EQ(demo.demo.employmentCategories, 8);

  const MakeDemoOptions make = Parsed<MakeDemoOptions>({"make-demo", "out", "--zones", "30"}, "make-demo");
  EXPECT_EQ(make.folder, "out");
  EXPECT_EQ(make.demo.zones, 30);
  // settled is on unless --unsettled is given.
  EXPECT_FALSE(Parsed<MakeDemoOptions>({"make-demo", "out", "--unsettled"}, "make-demo").demo.settled);

  // --help after a valid option still yields Help rather than running the wizard.
  EXPECT_EQ(ParseCommandLine({"--project", "x", "--help"}).action, CommandLine::Action::Help);
  EXPECT_EQ(ParseCommandLine({"--version"}).action, CommandLine::Action::Version);
}

TEST(CommandLine, BatchAndReportTakeTheirOptions) {
  // The constraint list is split at commas and each item at colons. The group is normalised, so
  // "household" becomes "Household", and the years come back as ints in the order given.
  const runs::BatchRequest batch =
      Parsed<runs::BatchRequest>({"batch", "--project", "r", "--run", "P1", "--constraints",
                                  "1:Employee:2010,3:household:2015", "--impedance-years", "2010,2020"},
                                 "batch");
  EXPECT_EQ(batch.appFolder, "r");
  EXPECT_EQ(batch.runCode, "P1");
  ASSERT_EQ(batch.constraints.size(), 2u);
  EXPECT_EQ(batch.constraints[1].type, 3);
  EXPECT_EQ(batch.constraints[1].group, "Household");
  EXPECT_EQ(batch.constraints[1].year, 2015);
  EXPECT_EQ(batch.impedanceYears, (std::vector<int>{2010, 2020}));

  const results::ReportRequest report = Parsed<results::ReportRequest>(
      {"report", "--project", "r", "--run", "BL", "--period", "2", "--pdf", "o.pdf"}, "report");
  EXPECT_EQ(report.runCode, "BL");
  EXPECT_EQ(report.period, 2);
  EXPECT_EQ(report.pdfFile, "o.pdf");

  const CalibrateOptions calibrate = Parsed<CalibrateOptions>({"calibrate", "--project", "r", "--restore"}, "calibrate");
  EXPECT_EQ(calibrate.appFolder, "r");
  EXPECT_TRUE(calibrate.restore);
}

TEST(CommandLine, PolicyRunsTakeTheirOptions) {
  const policy::RunRequest made = Parsed<policy::RunRequest>(
      {"new-run", "--project", "r", "--code", "ABC", "--description", "Faster growth", "--periods", "4",
       "--projections", "p.csv"},
      "new-run");
  EXPECT_EQ(made.runCode, "ABC");
  EXPECT_EQ(made.description, "Faster growth");
  EXPECT_EQ(made.periodsText, "4");
  EXPECT_EQ(made.projectionsFile, "p.csv");
  // Odd values reach the page's own checks, which give its messages.
  Parsed<policy::RunRequest>({"new-run", "--project", "r", "--code", "", "--periods", "0"}, "new-run");
  Parsed<policy::RunRequest>({"runs", "--project", "r"}, "runs");
  const runs::BatchRequest rerun =
      Parsed<runs::BatchRequest>({"batch", "--project", "r", "--run", "BL", "--archive", "old1"}, "batch");
  EXPECT_EQ(rerun.archiveName, "old1");
  // Given empty is not the same as not given: the empty value reaches the page's check.
  EXPECT_TRUE(Parsed<runs::BatchRequest>({"batch", "--project", "r", "--archive", ""}, "batch").archiveGiven);
  EXPECT_FALSE(Parsed<runs::BatchRequest>({"batch", "--project", "r"}, "batch").archiveGiven);
  EXPECT_TRUE(Parsed<policy::RunRequest>({"new-run", "--project", "r", "--periods", ""}, "new-run").periodsGiven);

  const policy::RunRequest deleted =
      Parsed<policy::RunRequest>({"delete-run", "--project", "r", "--code", "GRO"}, "delete-run");
  EXPECT_EQ(deleted.runCode, "GRO");
  // Cases refused in order: no --project, no --code, an empty code, which delete-run refuses at
  // once unlike new-run, and --description, which delete-run does not take.
  for (const auto& wrong : std::vector<std::vector<std::string>>{
           {"delete-run", "--project", "r"}, {"delete-run", "--code", "GRO"}, {"delete-run", "--project", "r", "--code", ""},
           {"delete-run", "--project", "r", "--code", "GRO", "--description", "x"}}) {
    EXPECT_TRUE(Refused(wrong)) << wrong.size();
  }
}

TEST(CommandLine, MapPrepAndAdjacencyTakeTheirOptions) {
  // The field name is trimmed, so " ZONE " becomes "ZONE"; a name of spaces only is refused below.
  const MapPrepOptions prep = Parsed<MapPrepOptions>({"map-prep", "--project", "r", "--zone-field", " ZONE "}, "map-prep");
  EXPECT_EQ(prep.appFolder, "r");
  EXPECT_EQ(prep.zoneField, "ZONE");
  Parsed<MapPrepOptions>({"map-prep", "--project", "r"}, "map-prep");

  const AdjacencyOptions adjacency =
      Parsed<AdjacencyOptions>({"adjacency", "zones.gpkg", "--field", "ZONE_ID"}, "adjacency");
  EXPECT_EQ(adjacency.layerFile, "zones.gpkg");
  EXPECT_EQ(adjacency.zoneField, "ZONE_ID");

  // --zone-field belongs to map-prep and --field to adjacency. Each is refused on the other
  // command, and batch takes neither; adjacency needs both its layer file and --field.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"map-prep"}, {"map-prep", "--demo", "d"}, {"map-prep", "--project", "r", "--zone-field", " "},
           {"map-prep", "--project", "r", "--field", "Z"}, {"adjacency", "f.shp"}, {"adjacency", "--field", "Z"},
           {"adjacency", "f.shp", "--zone-field", "Z"}, {"batch", "--project", "r", "--zone-field", "Z"}}) {
    EXPECT_TRUE(Refused(bad)) << ::testing::PrintToString(bad);
  }
}

// import-access takes either a region (--project) or one Access file with --output. A file without
// --output, --output without a file, both forms at once, --demo and two files are all refused.
TEST(CommandLine, ImportAccessTakesARegionOrAFile) {
  const ImportAccessOptions region = Parsed<ImportAccessOptions>({"import-access", "--project", "r"}, "import-access");
  EXPECT_EQ(region.appFolder, "r");
  EXPECT_TRUE(region.accessFile.empty());
  const ImportAccessOptions file =
      Parsed<ImportAccessOptions>({"import-access", "in.mdb", "--output", "out.db"}, "import-access");
  EXPECT_EQ(file.accessFile, "in.mdb");
  EXPECT_EQ(file.output, "out.db");
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"import-access"}, {"import-access", "in.mdb"}, {"import-access", "--output", "o.db"},
           {"import-access", "in.mdb", "--output", "o.db", "--project", "r"}, {"import-access", "--demo", "d"},
           {"import-access", "--project", "r", "--output", "o.db"}, {"import-access", "a.mdb", "b.mdb", "--output", "o"},
           {"batch", "--project", "r", "--output", "o.db"}}) {
    EXPECT_TRUE(Refused(bad)) << ::testing::PrintToString(bad);
  }
}

TEST(CommandLine, MapTakesItsOptions) {
  // "BL:2000" is split into compareRun "BL" and compareYear 2000, and the method name jenks maps
  // to ClassMethod::NaturalBreaks.
  const mapping::MapRequest map = Parsed<mapping::MapRequest>(
      {"map", "--project", "r", "--run", "P1", "--year", "2030", "--variable", "TOT_EMP", "--compare", "BL:2000",
       "--percent", "--classes", "7", "--method", "jenks", "--png", "m.png", "--pdf", "m.pdf"},
      "map");
  EXPECT_EQ(map.appFolder, "r");
  EXPECT_EQ(map.run, "P1");
  EXPECT_EQ(map.year, 2030);
  EXPECT_EQ(map.variable, "TOT_EMP");
  EXPECT_EQ(map.compareRun, "BL");
  EXPECT_EQ(map.compareYear, 2000);
  EXPECT_TRUE(map.percent);
  EXPECT_EQ(map.classes, 7);
  EXPECT_EQ(map.method, mapping::ClassMethod::NaturalBreaks);
  EXPECT_EQ(map.png, "m.png");
  EXPECT_EQ(map.pdf, "m.pdf");

  // good is a minimal valid map request. Each refused case appends one more option to a copy of
  // it: 2 and 10 lie outside 3 to 9, kmeans is no known method, "BL" lacks a year, "BL:20" has a
  // two-digit year, and "x" is no year.
  const std::vector<std::string> good = {"map", "--project", "r", "--run", "BL", "--year", "2030", "--variable", "Usable",
                                         "--png", "m.png"};
  Parsed<mapping::MapRequest>(good, "map");
  for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
           {"--classes", "2"}, {"--classes", "10"}, {"--method", "kmeans"}, {"--compare", "BL"}, {"--compare", "BL:20"},
           {"--year", "x"}}) {
    std::vector<std::string> bad = good;
    bad.push_back(option);
    bad.push_back(value);
    EXPECT_TRUE(Refused(bad)) << option << " " << value;
  }
  // Dropping the last two arguments removes "--png m.png". The map then has no picture file and is
  // refused.
  std::vector<std::string> noPicture(good.begin(), good.end() - 2);
  EXPECT_TRUE(Refused(noPicture));
  // A project with --gpkg is a complete map request without run, year or variable.
  EXPECT_EQ(Parsed<mapping::MapRequest>({"map", "--project", "r", "--gpkg", "z.gpkg"}, "map").gpkg, "z.gpkg");
}

TEST(CommandLine, RefusesWhatItDoesNotKnow) {
  // Each case must also fill error; the exact texts are in SaysWhatIsWrong.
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
    // arguments[0] names the failing case in the output.
    EXPECT_EQ(line.action, CommandLine::Action::Error) << arguments[0];
    EXPECT_FALSE(line.error.empty());
  }
}



// A value may follow '=' in the same argument. A repeated single-value option keeps the last value
// ("A" then "B" gives "B"), while a repeated list option adds to the list in order.
TEST(CommandLine, TakesValuesAfterAnEqualsSignAndRepeatedOptionsInOrder) {
  const MakeDemoOptions equals =
      Parsed<MakeDemoOptions>({"make-demo", "out", "--zones=5", "--household-categories=6"}, "make-demo");
  EXPECT_EQ(equals.demo.zones, 5);
  EXPECT_EQ(equals.demo.householdCategories, 6);
  EXPECT_EQ(Parsed<WizardOptions>({"--demo=d", "--zones=7"}, "").demo.zones, 7);
  EXPECT_EQ(Parsed<runs::BatchRequest>({"batch", "--project", "r", "--run", "A", "--run=B"}, "batch").runCode, "B");
  const runs::BatchRequest years = Parsed<runs::BatchRequest>(
      {"batch", "--project", "r", "--impedance-years", "2010", "--impedance-years=2020"}, "batch");
  EXPECT_EQ(years.impedanceYears, (std::vector<int>{2010, 2020}));
}

// Help and Version are chosen even after an unknown option, as "--frobnicate --help" shows. A
// subcommand named before them is still reported in command.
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
  // Values are checked as well as presence. A missing value, as in "--zones", and an unreadable
  // one, as in "--zones=x", give the same range message. Repeating a year across two
  // --impedance-years options is refused like repeating it in one list, and an over-long run code
  // is refused with its character count. Options placed before a subcommand make the first of them
  // the unknown argument.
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
  // The whole message must match, not just a part of it.
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Error) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.error, c.message) << ::testing::PrintToString(c.arguments);
  }
}

// The word after "sweep" is the step, and the positional arguments after it are the sweep folder
// and, for member, the member code. map --sweep takes a year, a variable and --spread without
// --run.
TEST(CommandLine, TheStepsOfASweepTakeTheirValues) {
  const SweepCommand plan =
      Parsed<SweepCommand>({"sweep", "plan", "--project", "r", "--members", "m.csv", "--out", "s"}, "sweep");
  EXPECT_EQ(plan.step, "plan");
  EXPECT_EQ(plan.project, "r");
  EXPECT_EQ(plan.membersFile, "m.csv");
  EXPECT_EQ(plan.out, "s");
  const SweepCommand run = Parsed<SweepCommand>({"sweep", "run", "s", "--jobs", "3"}, "sweep");
  EXPECT_EQ(run.folder, "s");
  EXPECT_EQ(run.jobs, 3);
  EXPECT_EQ(Parsed<SweepCommand>({"sweep", "member", "s", "LOW"}, "sweep").member, "LOW");
  const mapping::MapRequest map = Parsed<mapping::MapRequest>(
      {"map", "--sweep", "s.gpkg", "--year", "2030", "--variable", "TOT_EMP", "--spread", "--pdf", "m.pdf"}, "map");
  EXPECT_EQ(map.sweep, "s.gpkg");
  EXPECT_TRUE(map.spread);
}

}  // namespace
}  // namespace forecast
