#include "app/command_line_definition.h"

#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/process_runner.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>

namespace forecast {

namespace {

using Value = std::optional<std::string>;
using Action = CommandLine::Action;

bool ParseCount(const std::string& text, int low, int high, int* out) {
  const std::optional<int> value = platform::ParseWholeNumber(text, low, high);
  if (value) *out = *value;
  return value.has_value();
}

bool ParseYear(const std::string& text, int* year) { return ParseCount(text, 1000, 9999, year); }

// An option without its value is treated as one with an empty value, as the
// checks of most options refuse both alike.
std::string Text(const Value& value) { return value.value_or(""); }


// --project and --demo name the one region folder.
OptionDefinition RegionFolder(const std::string& name, bool writeDemoFirst, std::string help) {
  return {name, "DIR", std::move(help), [name, writeDemoFirst](const Value& value, CommandLine& line) -> std::string {
            if (Text(value).empty()) return name + " needs a folder.";
            if (!line.appFolder.empty()) return "Give only one region folder.";
            line.appFolder = *value;
            line.writeDemoFirst = writeDemoFirst;
            return "";
          }};
}

OptionDefinition Project(std::string help = "the region: the folder that holds its VORAN_SYS folder") {
  return RegionFolder("--project", false, std::move(help));
}

OptionDefinition DemoSize(const std::string& name, const std::string& value, int low, int high, int def,
                          int inputs::DemoRegionOptions::*count, const std::string& what) {
  const std::string range = std::to_string(low) + " to " + std::to_string(high);
  return {name, value, range + " " + what + " (default " + std::to_string(def) + ")",
          [=](const Value& text, CommandLine& line) -> std::string {
            if (!ParseCount(Text(text), low, high, &(line.demo.*count))) {
              return name + " takes a number from " + range + ".";
            }
            line.demoSizeGiven = true;
            return "";
          }};
}

std::vector<OptionDefinition> DemoSizes() {
  return {DemoSize("--zones", "N", 1, 499, 120, &inputs::DemoRegionOptions::zones, "zones"),
          DemoSize("--employment-categories", "E", 4, 8, 5, &inputs::DemoRegionOptions::employmentCategories,
                   "employment categories"),
          DemoSize("--household-categories", "H", 4, 8, 4, &inputs::DemoRegionOptions::householdCategories,
                   "household categories")};
}

// A run code becomes part of file names; a text longer than any file name
// can hold names no run, and said so here it is not taken for files that
// cannot be found. (A region's own table may hold codes longer than the three
// characters a new run gets, so only what no file name could hold is refused.)
constexpr size_t kLongestFileName = 255;

std::string CheckedRunCode(const std::string& option, const Value& value, CommandLine& line) {
  if (Text(value).empty()) return option + " needs a run code.";
  if (value->size() > kLongestFileName) {
    return option + " takes a run code; the one given has " + std::to_string(value->size()) +
           " characters, more than a file name can hold.";
  }
  line.runCode = *value;
  return "";
}

OptionDefinition Run(std::string help) {
  return {"--run", "CODE", std::move(help),
          [](const Value& value, CommandLine& line) { return CheckedRunCode("--run", value, line); }};
}

// An option that takes a file name into one field of the line.
template <typename Field>
OptionDefinition FileOption(const std::string& name, std::string help, Field field) {
  return {name, "FILE", std::move(help), [name, field](const Value& value, CommandLine& line) -> std::string {
            if (Text(value).empty()) return name + " needs a file name.";
            field(line) = *value;
            return "";
          }};
}

// An option of new-run: empty or odd values reach the same checks as the
// naming and period pages, which give their own messages.
template <typename Field>
OptionDefinition PageChecked(const std::string& name, const std::string& value, std::string help, Field field) {
  return {name, value, std::move(help), [name, field](const Value& text, CommandLine& line) -> std::string {
            if (!text) return name + " needs a value.";
            field(line) = *text;
            return "";
          }};
}

OptionDefinition ZoneField(const std::string& name, std::string help) {
  return {name, "NAME", std::move(help), [name](const Value& value, CommandLine& line) -> std::string {
            line.zoneField = platform::Trim(Text(value));
            return line.zoneField.empty() ? name + " needs a field name." : "";
          }};
}

OptionDefinition PositionalFolder(std::string help, const std::string& missing) {
  return {"DIR", "", std::move(help), [missing](const Value& value, CommandLine& line) -> std::string {
            if (Text(value).empty()) return missing;
            line.appFolder = *value;
            return "";
          }};
}

// The check of a subcommand that works on a region, naming that subcommand.
std::function<std::string(CommandLine&)> NeedsProject(const std::string& command) {
  return [command](CommandLine& line) { return line.appFolder.empty() ? command + " needs --project DIR." : ""; };
}

std::vector<CommandDefinition> Define() {
  std::vector<CommandDefinition> commands;

  {
    std::vector<OptionDefinition> options = {
        Project("open the wizard on the region in DIR"),
        RegionFolder("--demo", true, "write the demo region into DIR if it holds none, then open it")};
    for (OptionDefinition& size : DemoSizes()) options.push_back(std::move(size));
    commands.push_back(
        {"", Action::OpenWizard,
         {"", "--project DIR", "--demo DIR [--zones N] [--employment-categories E] [--household-categories H]"},
         "open the wizard; without a region it asks for a region folder or offers the demo region",
         std::move(options), [](CommandLine& line) -> std::string {
           if (line.demoSizeGiven && !line.writeDemoFirst) {
             return "--zones and the category counts go with --demo or make-demo.";
           }
           return "";
         }});
  }
  {
    std::vector<OptionDefinition> options = {PositionalFolder("an empty or new folder", "make-demo needs a folder.")};
    for (OptionDefinition& size : DemoSizes()) options.push_back(std::move(size));
    options.push_back({"--unsettled", "", "write the base year as generated, not settled to what the models hold",
                       [](const Value&, CommandLine& line) -> std::string {
                         line.demo.settled = false;
                         return "";
                       }});
    commands.push_back({"make-demo", Action::MakeDemo,
                        {"DIR [--zones N] [--employment-categories E] [--household-categories H] [--unsettled]"},
                        "write the demo region into the empty folder DIR and exit", std::move(options),
                        [](CommandLine& line) -> std::string {
                          return line.appFolder.empty() ? "make-demo needs a folder." : "";
                        }});
  }
  commands.push_back(
      {"batch",
       Action::Batch,
       {"--project DIR [--run CODE] [--constraints LIST] [--impedance-years LIST] [--archive NAME]"},
       "run the whole forecast of a run without the wizard",
       {Project(), Run("make that existing run the current one first"),
        {"--constraints", "LIST", "constraint types to use, as TYPE:GROUP:YEAR,... (1:Employee:2010)",
         [](const Value& value, CommandLine& line) -> std::string {
           if (!value) return "--constraints needs a list.";
           try {
             const std::vector<ConstraintChoice> choices = ParseConstraintList(*value);
             line.constraints.insert(line.constraints.end(), choices.begin(), choices.end());
           } catch (const Failure& failure) {
             return failure.what();
           }
           return "";
         }},
        {"--impedance-years", "LIST", "take in forecast-year impedance files for these years (2010,2020)",
         [](const Value& value, CommandLine& line) -> std::string {
           if (!value) return "--impedance-years needs a list of years.";
           for (const std::string& item : platform::Split(*value, ',')) {
             int year = 0;
             if (!ParseYear(platform::Trim(item), &year)) return "--impedance-years takes years such as 2010,2020.";
             if (std::find(line.impedanceYears.begin(), line.impedanceYears.end(), year) != line.impedanceYears.end()) {
               return "--impedance-years names " + std::to_string(year) + " more than once; give each year once.";
             }
             line.impedanceYears.push_back(year);
           }
           return "";
         }},
        {"--archive", "NAME", "first move the run's old outputs into the new folder NAME",
         [](const Value& value, CommandLine& line) -> std::string {
           if (!value) return "--archive needs a folder name.";
           line.archiveName = *value;
           line.archiveGiven = true;  // "" too: the folder-name check refuses it
           return "";
         }}},
       NeedsProject("batch")});
  commands.push_back(
      {"calibrate",
       Action::Calibrate,
       {"--project DIR [--restore]"},
       "fit the zone K-factors of the employment and household models to the region's base year",
       {Project(),
        {"--restore", "", "put the region's own residual files back instead",
         [](const Value&, CommandLine& line) -> std::string {
           line.restore = true;
           return "";
         }}},
       [](CommandLine& line) -> std::string { return line.appFolder.empty() ? "calibrate needs --project DIR." : ""; }});
  commands.push_back(
      {"report",
       Action::Report,
       {"--project DIR --run CODE --period N [--pdf FILE]"},
       "print the review report of a run and period",
       {Project(), Run("the run to report"),
        {"--period", "N", "the period, 1 to 10",
         [](const Value& value, CommandLine& line) -> std::string {
           return ParseCount(Text(value), 1, 10, &line.period) ? "" : "--period takes a number from 1 to 10.";
         }},
        FileOption("--pdf", "also write the three pages into FILE as their Print buttons print them",
                   [](CommandLine& line) -> std::filesystem::path& { return line.pdfFile; })},
       [](CommandLine& line) -> std::string {
         if (line.appFolder.empty()) return "report needs --project DIR.";
         return line.runCode.empty() || line.period == 0 ? "report needs --run CODE and --period N." : "";
       }});
  commands.push_back({"runs", Action::Runs, {"--project DIR"}, "list the forecast runs", {Project()},
                      NeedsProject("runs")});
  commands.push_back(
      {"new-run",
       Action::NewRun,
       {"--project DIR --code CODE --description TEXT [--periods M] [--projections FILE.csv]"},
       "name a new policy run, make it current and set its projections",
       {Project(),
        PageChecked("--code", "CODE", "the run code: one to three characters, not BL nor another run's code",
                    [](CommandLine& line) -> std::string& { return line.runCode; }),
        PageChecked("--description", "TEXT", "what the run is about, at most 50 characters",
                    [](CommandLine& line) -> std::string& { return line.description; }),
        {"--periods", "M", "forecast only the first M periods (at most the baseline's)",
         [](const Value& text, CommandLine& line) -> std::string {
           if (!text) return "--periods needs a value.";
           line.periodsText = *text;
           line.periodsGiven = true;  // "" too: the period page's check refuses it
           return "";
         }},
        PageChecked("--projections", "FILE.csv", "take the run's projections from a CSV file",
                    [](CommandLine& line) -> std::filesystem::path& { return line.projectionsFile; })},
       NeedsProject("new-run")});
  commands.push_back(
      {"delete-run",
       Action::DeleteRun,
       {"--project DIR --code CODE"},
       "delete a policy run with its projections, results and files",
       {Project(), {"--code", "CODE", "the run to delete (never BL)",
                    [](const Value& value, CommandLine& line) { return CheckedRunCode("--code", value, line); }}},
       [](CommandLine& line) -> std::string {
         return line.appFolder.empty() || line.runCode.empty() ? "delete-run needs --project DIR and --code CODE." : "";
       }});
  commands.push_back({"map-prep",
                      Action::MapPrep,
                      {"--project DIR [--zone-field NAME]"},
                      "prepare the map data: tables, adjacency and density databases",
                      {Project(), ZoneField("--zone-field", "the zone field of Zone.shp, kept for the next times")},
                      [](CommandLine& line) -> std::string {
                        return line.appFolder.empty() ? "map-prep needs --project DIR." : "";
                      }});
  commands.push_back({"adjacency",
                      Action::Adjacency,
                      {"FILE --field NAME"},
                      "print the neighbours of every polygon of a layer",
                      {{"FILE", "", "the layer file",
                        [](const Value& value, CommandLine& line) -> std::string {
                          if (Text(value).empty()) return "adjacency needs a layer file.";
                          line.layerFile = *value;
                          return "";
                        }},
                       ZoneField("--field", "the field that holds the zone numbers")},
                      [](CommandLine& line) -> std::string {
                        if (line.layerFile.empty()) return "adjacency needs a layer file.";
                        return line.zoneField.empty() ? "adjacency needs --field NAME." : "";
                      }});
  commands.push_back(
      {"map",
       Action::Map,
       {"--project DIR --run CODE --year YEAR --variable NAME [--compare RUN:YEAR [--percent]] [--classes N] "
        "[--method quantile|equal|jenks] --png FILE | --pdf FILE",
        "--project DIR --gpkg FILE",
        "--sweep FILE [--project DIR] --year YEAR --variable NAME [--spread] [--classes N] "
        "[--method quantile|equal|jenks] --png FILE | --pdf FILE"},
       "draw a map of a variable (a category code, Usable or a density type) or of a sweep's median or spread, or "
       "export the zones with all their values as a GeoPackage",
       {Project(), Run("the run to draw"),
        {"--year", "YEAR", "the forecast year",
         [](const Value& value, CommandLine& line) -> std::string {
           return ParseYear(Text(value), &line.map.year) ? "" : "--year takes a year such as 2010.";
         }},
        {"--variable", "NAME", "a category code, TOT_EMP, TOTAL_HHS, Usable or a density type",
         [](const Value& value, CommandLine& line) -> std::string {
           if (Text(value).empty()) return "--variable needs a value.";
           line.map.variable = *value;
           return "";
         }},
        {"--compare", "RUN:YEAR", "draw the change from that run and year instead",
         [](const Value& value, CommandLine& line) -> std::string {
           const std::vector<std::string> parts = platform::Split(Text(value), ':');
           if (parts.size() != 2 || parts[0].empty() || !ParseYear(parts[1], &line.map.compareYear)) {
             return "--compare takes RUN:YEAR, such as BL:2030.";
           }
           line.map.compareRun = parts[0];
           return "";
         }},
        {"--percent", "", "the change in percent",
         [](const Value&, CommandLine& line) -> std::string {
           line.map.percent = true;
           return "";
         }},
        {"--classes", "N", "3 to 9 classes (default 5)",
         [](const Value& value, CommandLine& line) -> std::string {
           return ParseCount(Text(value), 3, 9, &line.map.classes) ? "" : "--classes takes a number from 3 to 9.";
         }},
        {"--method", "quantile|equal|jenks", "how the classes are formed (default quantile; jenks: natural breaks)",
         [](const Value& value, CommandLine& line) -> std::string {
           return mapping::ParseClassMethod(Text(value), &line.map.method) ? ""
                                                                            : "--method takes quantile, equal or jenks.";
         }},
        FileOption("--png", "draw the map into a PNG picture",
                   [](CommandLine& line) -> std::filesystem::path& { return line.map.png; }),
        FileOption("--pdf", "draw the map onto a PDF page",
                   [](CommandLine& line) -> std::filesystem::path& { return line.map.pdf; }),
        FileOption("--gpkg", "export the zones with all their values as the GeoPackage layer zones",
                   [](CommandLine& line) -> std::filesystem::path& { return line.map.gpkg; }),
        FileOption("--sweep", "draw the bands of a collected sweep (forecast sweep collect) instead of a run",
                   [](CommandLine& line) -> std::filesystem::path& { return line.map.sweep; }),
        {"--spread", "", "of a sweep: the spread between its 10th and 90th percentiles, in percent of the median",
         [](const Value&, CommandLine& line) -> std::string {
           line.map.spread = true;
           return "";
         }}},
       [](CommandLine& line) -> std::string {
         line.map.appFolder = line.appFolder;
         if (line.map.run.empty()) line.map.run = line.runCode;
         const bool picture = !line.map.png.empty() || !line.map.pdf.empty();
         if (!line.map.sweep.empty()) {
           if (!picture || line.map.year == 0 || line.map.variable.empty() || !line.map.gpkg.empty() ||
               !line.map.run.empty() || !line.map.compareRun.empty()) {
             return "map --sweep FILE needs --year YEAR, --variable NAME and --png FILE or --pdf FILE (no --run, "
                    "--compare or --gpkg).";
           }
           return "";
         }
         if (line.map.spread) return "--spread goes with --sweep FILE.";
         if (line.appFolder.empty() || (!picture && line.map.gpkg.empty()) ||
             (picture && (line.map.run.empty() || line.map.year == 0 || line.map.variable.empty()))) {
           return "map needs --project DIR and --gpkg FILE, or --run CODE, --year YEAR, --variable NAME and "
                  "--png FILE or --pdf FILE.";
         }
         return "";
       }});
  commands.push_back(
      {"sweep",
       Action::Sweep,
       {"plan --project DIR --members FILE --out SWEEP", "run SWEEP [--jobs N]", "collect SWEEP --out FILE",
        "member SWEEP CODE"},
       "plan, run and collect a sweep: one policy run per row of a members file, each in a region folder of its "
       "own, run here or as a Slurm job array, gathered into percentile bands",
       {{"STEP", "", "plan, run, collect, or member (the job of one member, as jobs.txt runs it)",
         [](const Value& value, CommandLine& line) -> std::string {
           const std::string step = Text(value);
           if (step != "plan" && step != "run" && step != "collect" && step != "member") {
             return "sweep takes plan, run, collect or member, not \"" + step + "\".";
           }
           line.sweep.step = step;
           return "";
         }},
        {"SWEEP", "", "the sweep folder",
         [](const Value& value, CommandLine& line) -> std::string {
           if (Text(value).empty()) return "sweep needs a sweep folder.";
           line.sweep.folder = *value;
           return "";
         }},
        {"CODE", "", "the member's run code (member)",
         [](const Value& value, CommandLine& line) -> std::string {
           line.sweep.member = platform::Trim(Text(value));
           return line.sweep.member.empty() ? "sweep member needs a run code." : "";
         }},
        Project("the region to sweep (plan)"),
        FileOption("--members", "the members file: one row per run (plan)",
                   [](CommandLine& line) -> std::filesystem::path& { return line.sweep.membersFile; }),
        FileOption("--out", "the new sweep folder (plan), or the file of the bands (collect)",
                   [](CommandLine& line) -> std::filesystem::path& { return line.sweep.out; }),
        {"--jobs", "N", "run N members at once (run; default one per core)",
         [](const Value& value, CommandLine& line) -> std::string {
           return ParseCount(Text(value), 1, 1024, &line.sweep.jobs) ? "" : "--jobs takes a number from 1 to 1024.";
         }}},
       [](CommandLine& line) -> std::string {
         const SweepCommand& sweep = line.sweep;
         if (sweep.step == "plan") {
           if (line.appFolder.empty() || sweep.membersFile.empty() || sweep.out.empty() || !sweep.folder.empty() ||
               sweep.jobs != 0) {
             return "sweep plan needs --project DIR, --members FILE and --out SWEEP.";
           }
         } else if (sweep.step == "run") {
           if (sweep.folder.empty() || !sweep.member.empty() || !line.appFolder.empty() || !sweep.out.empty() ||
               !sweep.membersFile.empty()) {
             return "sweep run needs SWEEP (and takes --jobs N).";
           }
         } else if (sweep.step == "collect") {
           if (sweep.folder.empty() || sweep.out.empty() || !sweep.member.empty() || !line.appFolder.empty() ||
               !sweep.membersFile.empty() || sweep.jobs != 0) {
             return "sweep collect needs SWEEP and --out FILE.";
           }
         } else if (sweep.step == "member") {
           if (sweep.folder.empty() || sweep.member.empty() || !line.appFolder.empty() || !sweep.out.empty() ||
               !sweep.membersFile.empty() || sweep.jobs != 0) {
             return "sweep member needs SWEEP and CODE.";
           }
         } else {
           return "sweep needs a step: plan, run, collect or member.";
         }
         return "";
       }});
  commands.push_back(
      {"import-access",
       Action::ImportAccess,
       {"--project DIR", "FILE --output OUT"},
       "convert the region's Access databases from the Windows suite (the originals go to "
       "VORAN_SYS/access-originals), or one Access database into the new SQLite file OUT",
       {Project(),
        {"FILE", "", "an Access database (.mdb or .accdb)",
         [](const Value& value, CommandLine& line) -> std::string {
           if (Text(value).empty()) return "import-access needs an Access file.";
           line.accessFile = *value;
           return "";
         }},
        FileOption("--output", "the new SQLite file; it must not exist",
                   [](CommandLine& line) -> std::filesystem::path& { return line.accessOutput; })},
       [](CommandLine& line) -> std::string {
         if (line.appFolder.empty() == line.accessFile.empty() || line.accessFile.empty() != line.accessOutput.empty()) {
           return "import-access needs --project DIR, or FILE and --output OUT.";
         }
         return "";
       }});
  return commands;
}

}  // namespace


const std::vector<CommandDefinition>& CommandDefinitions() {
  static const std::vector<CommandDefinition> commands = Define();
  return commands;
}

const std::vector<OptionDefinition>& GeneralOptions() {
  static const std::vector<OptionDefinition> options = {
      {"--help", "", "show the usage (of the subcommand given before it) and exit",
       [](const Value&, CommandLine& line) -> std::string {
         line.action = Action::Help;
         return "";
       },
       "-h"},
      {"--version", "", "show the version and exit", [](const Value&, CommandLine& line) -> std::string {
         line.action = Action::Version;
         return "";
       }}};
  return options;
}

const std::vector<DocumentedSection>& DocumentedSections() {
  static const std::vector<DocumentedSection> sections = {
      {"Exit status",
       {{"0", "success"},
        {"1", "the work failed: a region that cannot be read, a failed model program, a file that cannot be written"},
        {"2", "bad arguments, a value a page would refuse, or (map-prep) a zone field still to be chosen"}}},
      {"Environment",
       {{platform::kRegionProgramsVariable,
         "when 1, the model programs are looked for in their working folder, then in the application folder, then "
         "among those installed with forecast; otherwise only the installed ones run"},
        {"COMMAND.com",
         "words put before the command line of every model program; its name holds a dot, so a shell sets it "
         "through env: env 'COMMAND.com=nice -n 10' forecast batch --project DIR"},
        {"QT_LOGGING_RULES", "\"forecast.pages=true\" logs every page switch"}}},
      {"Files",
       {{"DIR/VORAN_SYS/settings.txt", "the settings of a region; a folder holding it is a region"},
        {"DIR/VORAN_SYS/progress4.txt", "the page the wizard resumes at"},
        {"DIR/VORAN_SYS/BL_FORCST_IN.mdb", "the forecast inputs of the region (an SQLite file)"},
        {"DIR/VORAN_SYS/region.lock",
         "locked by the one program that changes the region (batch, new-run, delete-run, import-access, map-prep, "
         "the wizard); a second waits five seconds, then is refused with \"in use\" naming it"},
        {"~/forecast-demo", "the demo region the wizard offers when started without a region"},
        {"/usr/libexec/forecast", "the model programs and the GIS module libforecast_gis.so"}}}};
  return sections;
}

const std::vector<DocumentedItem>& CommandExamples() {
  static const std::vector<DocumentedItem> examples = {
      {"forecast make-demo /tmp/region", "write the demo region"},
      {"forecast batch --project /tmp/region", "forecast its baseline run"},
      {"forecast report --project /tmp/region --run BL --period 2 --pdf review.pdf",
       "print the review report of the second period and write it as PDF"},
      {"forecast map-prep --project /tmp/region --zone-field ZONE", "prepare the map data"},
      {"forecast map --project /tmp/region --run BL --year 2030 --variable TOT_EMP --method jenks --png tot_emp.png",
       "draw total employment in 2030"},
      {"forecast sweep plan --project /tmp/region --members docs/sweep-example.csv --out /tmp/sweep",
       "plan a sweep of six runs"},
      {"forecast sweep run /tmp/sweep && forecast sweep collect /tmp/sweep --out /tmp/sweep.gpkg",
       "run its members here and gather their bands"},
      {"forecast map --sweep /tmp/sweep.gpkg --year 2030 --variable TOT_EMP --spread --png spread.png",
       "draw how far the members disagree on total employment in 2030"},
      {"forecast --demo ~/forecast-demo", "open the wizard on the demo region, writing it first when needed"}};
  return examples;
}

}  // namespace forecast
