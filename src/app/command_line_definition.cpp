// The command line of forecast: every subcommand's entry, with its options and handler.
#include "app/command_line_definition.h"

#include "app/subcommand_handlers.h"
#include "inputs/access/access_import_command.h"
#include "inputs/constraint_list.h"
#include "mapping/map_commands.h"
#include "policy/new_run/run_commands.h"
#include "runs/batch_forecast.h"
#include "runs/region_calibration.h"
#include "sweeps/sweep_commands.h"
#include "platform/failure.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/process_runner.h"
#include "platform/text.h"

#include <QCoreApplication>

#include <algorithm>

namespace forecast {

namespace {

using Value = OptionValue;
using Action = CommandLine::Action;
using Path = std::filesystem::path;

// Stores the number only when platform::ParseWholeNumber accepts it within low and high, so a
// refused text leaves *out as it was. report and sweep rely on this: a field still at 0 means its
// option was never given.
bool ParseCount(const std::string& text, int low, int high, int* out) {
  const std::optional<int> value = platform::ParseWholeNumber(text, low, high);
  if (value) *out = *value;
  return value.has_value();
}

// Only four-digit years pass. For example, "2030" is stored, while "30" and "20300" are refused.
bool ParseYear(const std::string& text, int* year) { return ParseCount(text, 1000, 9999, year); }

// An option without its value is treated as one with an empty value, as the
// checks of most options refuse both alike.
std::string Text(const Value& value) { return value.value_or(""); }

// --project and --demo name the one region folder.
template <typename O>
Option<O> RegionFolder(const std::string& name, Path O::*folder, std::string help,
                       std::function<void(O&)> chosen = nullptr) {
  // The lambda captures name, folder and chosen by value, so the option outlives this call. The
  // second check refuses a second region folder, whether it comes from the same option again or
  // from the other option that shares the field. In the wizard, --project DIR --demo DIR2 gives
  // "Give only one region folder."
  return {name, "DIR", std::move(help), [=](const Value& value, O& options) -> std::string {
            if (Text(value).empty()) return name + " needs a folder.";
            // A non-empty folder means an earlier option already set it, because values are taken
            // in the order they were typed.
            if (!(options.*folder).empty()) return "Give only one region folder.";
            options.*folder = *value;
            // The callback runs only after the folder is stored. The wizard's --demo uses it to
            // set writeDemoFirst.
            if (chosen) chosen(options);
            return "";
          }};
}

// A --project with no extra callback, so giving it only sets the folder.
template <typename O>
Option<O> Project(Path O::*folder, std::string help = "the region: the folder that holds its VORAN_SYS folder") {
  return RegionFolder("--project", folder, std::move(help));
}

// The sizes of the demo region, in the options' `demo`; the wizard's options
// also note that one was given.
template <typename O>
Option<O> DemoSize(const std::string& name, const std::string& value, int low, int high, int def,
                   int inputs::DemoRegionOptions::*count, const std::string& what) {
  // For example, low 1, high 499 and def 120 give the help text "1 to 499 zones (default 120)".
  // def only shapes that text; the field is written only when the option is given.
  const std::string range = std::to_string(low) + " to " + std::to_string(high);
  return {name, value, range + " " + what + " (default " + std::to_string(def) + ")",
          [=](const Value& text, O& options) -> std::string {
            // Parses straight into the chosen member of options.demo, so every option type used
            // here needs a demo member of type inputs::DemoRegionOptions.
            if (!ParseCount(Text(text), low, high, &(options.demo.*count))) {
              return name + " takes a number from " + range + ".";
            }
            // Compiled only for option types that have a demoSizeGiven member. The wizard's finish
            // check uses that flag to refuse sizes given without --demo.
            if constexpr (requires { options.demoSizeGiven; }) options.demoSizeGiven = true;
            return "";
          }};
}

template <typename O>
std::vector<Option<O>> DemoSizes() {
  // The three size options shared by the wizard and make-demo, with their ranges: zones 1 to 499,
  // and both category counts 4 to 8.
  return {DemoSize<O>("--zones", "N", 1, 499, 120, &inputs::DemoRegionOptions::zones, "zones"),
          DemoSize<O>("--employment-categories", "E", 4, 8, 5, &inputs::DemoRegionOptions::employmentCategories,
                      "employment categories"),
          DemoSize<O>("--household-categories", "H", 4, 8, 4, &inputs::DemoRegionOptions::householdCategories,
                      "household categories")};
}

// A run code becomes part of file names; a text longer than any file name
// can hold names no run, and said so here it is not taken for files that
// cannot be found. (A region's own table may hold codes longer than the three
// characters a new run gets, so only what no file name could hold is refused.)
constexpr size_t kLongestFileName = 255;

// Checks in order: a missing or empty value first, then the length. For example, a 300-character
// code gets the message naming 300 characters. code is written only when both checks pass.
std::string CheckedRunCode(const std::string& option, const Value& value, std::string& code) {
  if (Text(value).empty()) return option + " needs a run code.";
  // value is known to hold a value here, since Text refused a missing one just above.
  if (value->size() > kLongestFileName) {
    return option + " takes a run code; the one given has " + std::to_string(value->size()) +
           " characters, more than a file name can hold.";
  }
  code = *value;
  return "";
}

template <typename O>
Option<O> Run(std::string O::*code, std::string help) {
  // Only the member pointer is captured; the option's name is fixed as --run for every subcommand
  // that uses this.
  return {"--run", "CODE", std::move(help),
          [code](const Value& value, O& options) { return CheckedRunCode("--run", value, options.*code); }};
}

// An option that takes a file name into one field of the options.
template <typename O, typename Field>
Option<O> FileOption(const std::string& name, std::string help, Field field) {
  // field is an accessor that returns a reference into the options. The lambda copies it, so it
  // stays valid after FileOption returns.
  return {name, "FILE", std::move(help), [name, field](const Value& value, O& options) -> std::string {
            if (Text(value).empty()) return name + " needs a file name.";
            // Assigns the raw value, untrimmed, into whatever type the accessor returns, such as a
            // path or a string.
            field(options) = *value;
            return "";
          }};
}

template <typename O, typename T>
Option<O> FileOption(const std::string& name, std::string help, T O::*field) {
  // Adapts a member pointer to the accessor form, so --pdf, --png and --output can each name their
  // field directly.
  return FileOption<O>(name, std::move(help), [field](O& options) -> T& { return options.*field; });
}

// An option of new-run: empty or odd values reach the same checks as the
// naming and period pages, which give their own messages.
template <typename T>
Option<policy::RunRequest> PageChecked(const std::string& name, const std::string& value, std::string help,
                                       T policy::RunRequest::*field) {
  // Unlike Text-based checks, this refuses only an option given with no value at all. An empty
  // string passes into the request so that the naming and period pages' own checks report it.
  return {name, value, std::move(help), [name, field](const Value& text, policy::RunRequest& run) -> std::string {
            if (!text) return name + " needs a value.";
            run.*field = *text;
            return "";
          }};
}

template <typename O>
Option<O> ZoneField(const std::string& name, std::string O::*field, std::string help) {
  // The value is stored trimmed even when it ends up empty, so "  " is refused with the same
  // message as no value.
  return {name, "NAME", std::move(help), [name, field](const Value& value, O& options) -> std::string {
            options.*field = platform::Trim(Text(value));
            return (options.*field).empty() ? name + " needs a field name." : "";
          }};
}

// A switch that sets one flag of the options.
template <typename O>
Option<O> Switch(const std::string& name, bool O::*flag, std::string help) {
  // The value is ignored: with an empty value name, AddOption registers the option as a CLI11
  // flag. Repeating the switch changes nothing.
  return {name, "", std::move(help), [flag](const Value&, O& options) -> std::string {
            options.*flag = true;
            return "";
          }};
}

// The check of a subcommand that works on a region, naming that subcommand.
template <typename O>
std::function<std::string(O&)> NeedsProject(const std::string& command, Path O::*folder = &O::appFolder) {
  // The finish check used by subcommands whose only requirement is the region folder. For example,
  // it returns "batch needs --project DIR." when --project was never given.
  return [command, folder](O& options) {
    // std::string() keeps both branches of the conditional the same type.
    return (options.*folder).empty() ? command + " needs --project DIR." : std::string();
  };
}

// The region a subcommand works on: its --project.
template <typename O>
std::function<std::optional<Path>(const O&)> WorksOn(Path O::*folder = &O::appFolder) {
  // An empty folder is returned as an empty path, not as std::nullopt. Only the sweep's own lambda
  // returns std::nullopt.
  return [folder](const O& options) -> std::optional<Path> { return options.*folder; };
}

// The entry with the empty name. Parse attaches it to the root CLI11 app instead of a subcommand,
// so it handles a command line with no subcommand word.
Subcommand<WizardOptions> Wizard() {
  // Both region options write appFolder, so RegionFolder's second check allows only one of them.
  // --demo also marks that the demo region is to be written first.
  std::vector<Option<WizardOptions>> options = {
      Project(&WizardOptions::appFolder, "open the wizard on the region in DIR"),
      RegionFolder<WizardOptions>("--demo", &WizardOptions::appFolder,
                                  "write the demo region into DIR if it holds none, then open it",
                                  [](WizardOptions& wizard) { wizard.writeDemoFirst = true; })};
  // The size options are appended after the two region options, so --help lists them in that
  // order.
  for (Option<WizardOptions>& size : DemoSizes<WizardOptions>()) options.push_back(std::move(size));
  // The usage lines show the bare command, the --project form and the --demo form. The entry
  // passes nullptr where the other entries give the region their subcommand works on.
  return {"",
          {"", "--project DIR", "--demo DIR [--zones N] [--employment-categories E] [--household-categories H]"},
          "open the wizard; without a region it asks for a region folder or offers the demo region",
          std::move(options),
          [](WizardOptions& wizard) -> std::string {
            // Sizes are meaningful only when a demo region is to be written. For example,
            // "forecast --project DIR --zones 50" sets demoSizeGiven but not writeDemoFirst, so it
            // is refused.
            if (wizard.demoSizeGiven && !wizard.writeDemoFirst) {
              return "--zones and the category counts go with --demo or make-demo.";
            }
            return "";
          },
          nullptr,
          OpenWizard};
}

// The name DIR has no leading dash, so AddOption registers it as a positional argument rather than
// an option.
Subcommand<MakeDemoOptions> MakeDemo() {
  std::vector<Option<MakeDemoOptions>> options = {
      {"DIR", "", "an empty or new folder", [](const Value& value, MakeDemoOptions& demo) -> std::string {
         // Refuses an empty DIR while the values are taken. The finish check below covers DIR not
         // being given at all.
         if (Text(value).empty()) return "make-demo needs a folder.";
         demo.folder = *value;
         return "";
       }}};
  // The size options come after DIR, and --unsettled is added after them.
  for (Option<MakeDemoOptions>& size : DemoSizes<MakeDemoOptions>()) options.push_back(std::move(size));
  // settled is only ever switched off here; a demo written without --unsettled keeps the value the
  // options already hold.
  options.push_back({"--unsettled", "", "write the base year as generated, not settled to what the models hold",
                     [](const Value&, MakeDemoOptions& demo) -> std::string {
                       demo.demo.settled = false;
                       return "";
                     }});
  // The usage lists a single form, since DIR is required.
  return {"make-demo",
          {"DIR [--zones N] [--employment-categories E] [--household-categories H] [--unsettled]"},
          "write the demo region into the empty folder DIR and exit",
          std::move(options),
          [](MakeDemoOptions& demo) -> std::string { return demo.folder.empty() ? "make-demo needs a folder." : ""; },
          nullptr,
          [](const MakeDemoOptions& demo, Invocation& invocation) {
            // Only inputs::DemoFolderNotEmpty is caught and turned into exit status 2, which the
            // exit-status section lists for bad arguments. Any other exception leaves this
            // handler.
            try {
              inputs::WriteDemoRegion(demo.folder, demo.demo);
            } catch (const inputs::DemoFolderNotEmpty& refused) {
              invocation.err << "forecast: " << refused.what() << '\n';
              return 2;
            }
            // The folder is printed as given on the command line, not made absolute.
            invocation.out << "Demo region written to " << demo.folder.string() << '\n';
            return 0;
          }};
}

// Every option of the batch request is taken before NeedsProject checks that a region folder was
// given.
Subcommand<runs::BatchRequest> Batch() {
  using runs::BatchRequest;
  return {"batch",
          {"--project DIR [--run CODE] [--constraints LIST] [--impedance-years LIST] [--archive NAME]"},
          "run the whole forecast of a run without the wizard",
          {Project(&BatchRequest::appFolder), Run(&BatchRequest::runCode, "make that existing run the current one first"),
           {"--constraints", "LIST", "constraint types to use, as TYPE:GROUP:YEAR,... (1:Employee:2010)",
            [](const Value& value, BatchRequest& batch) -> std::string {
              // With no value, ParseConstraintList is never reached. Its Failure message becomes
              // the option's message, so a malformed list stops parsing with that text.
              if (!value) return "--constraints needs a list.";
              try {
                const std::vector<ConstraintChoice> choices = ParseConstraintList(*value);
                // The choices are appended, so repeating --constraints adds to the list, in the
                // order typed, instead of replacing it.
                batch.constraints.insert(batch.constraints.end(), choices.begin(), choices.end());
              } catch (const Failure& failure) {
                return failure.what();
              }
              return "";
            }},
           {"--impedance-years", "LIST", "take in forecast-year impedance files for these years (2010,2020)",
            [](const Value& value, BatchRequest& batch) -> std::string {
              // A missing value is refused here. An empty value reaches the loop, where its item
              // fails the year check.
              if (!value) return "--impedance-years needs a list of years.";
              // Each comma-separated item is trimmed before parsing, so "2010, 2020" is taken like
              // "2010,2020".
              for (const std::string& item : platform::Split(*value, ',')) {
                int year = 0;
                if (!ParseYear(platform::Trim(item), &year)) return "--impedance-years takes years such as 2010,2020.";
                // Duplicates are checked against every year taken so far, including years from an
                // earlier --impedance-years. For example, "2010,2020,2010" stops at the third item
                // with "names 2010 more than once".
                if (std::find(batch.impedanceYears.begin(), batch.impedanceYears.end(), year) !=
                    batch.impedanceYears.end()) {
                  return "--impedance-years names " + std::to_string(year) + " more than once; give each year once.";
                }
                batch.impedanceYears.push_back(year);
              }
              return "";
            }},
           {"--archive", "NAME", "first move the run's old outputs into the new folder NAME",
            [](const Value& value, BatchRequest& batch) -> std::string {
              // Only a missing value is refused here. An empty name is stored and left to the
              // folder-name check.
              if (!value) return "--archive needs a folder name.";
              batch.archiveName = *value;
              batch.archiveGiven = true;  // "" too: the folder-name check refuses it
              return "";
            }}},
          NeedsProject<BatchRequest>("batch"),
          WorksOn<BatchRequest>(),
          [](const BatchRequest& batch, Invocation& invocation) {
            // The Qt application object lives on the stack for the whole batch run, which starts
            // its model programs through platform::QtProcessRunner.
            QCoreApplication application(invocation.argc, invocation.argv);
            // The process runner gets the region folder as an absolute path, so a relative
            // --project still names the same folder.
            platform::QtProcessRunner processes(std::filesystem::absolute(batch.appFolder));
            platform::StderrMessages messages;
            // The batch forecast's return value becomes the program's exit status.
            return runs::RunBatchForecast(batch, invocation.out, messages, processes);
          }};
}

// --restore is a plain switch; without it, calibrate fits the K-factors.
Subcommand<CalibrateOptions> Calibrate() {
  return {"calibrate",
          {"--project DIR [--restore]"},
          "fit the zone K-factors of the employment and household models to the region's base year",
          {Project(&CalibrateOptions::appFolder),
           Switch("--restore", &CalibrateOptions::restore, "put the region's own residual files back instead")},
          NeedsProject<CalibrateOptions>("calibrate"),
          WorksOn<CalibrateOptions>(),
          [](const CalibrateOptions& calibrate, Invocation& invocation) {
            // The restore flag goes straight through to the calibrate command, which returns the
            // exit status.
            platform::StderrMessages messages;
            return runs::RunCalibrateCommand(calibrate.appFolder, calibrate.restore, invocation.out, messages);
          }};
}

// The finish check is written out here because report needs the run and period as well as the
// folder.
Subcommand<results::ReportRequest> Report() {
  using results::ReportRequest;
  return {"report",
          {"--project DIR --run CODE --period N [--pdf FILE]"},
          "print the review report of a run and period",
          {Project(&ReportRequest::appFolder), Run(&ReportRequest::runCode, "the run to report"),
           {"--period", "N", "the period, 1 to 10",
            [](const Value& value, ReportRequest& report) -> std::string {
              // The period must be from 1 to 10. "11" or "x" gives the message and leaves period
              // at 0.
              return ParseCount(Text(value), 1, 10, &report.period) ? "" : "--period takes a number from 1 to 10.";
            }},
           FileOption("--pdf", "also write the three pages into FILE as their Print buttons print them",
                      &ReportRequest::pdfFile)},
          [](ReportRequest& report) -> std::string {
            // The folder is checked first, so a report missing everything is told about --project
            // before --run and --period.
            if (report.appFolder.empty()) return "report needs --project DIR.";
            // period stays 0 unless --period parsed successfully, because ParseCount writes
            // nothing on failure and the option itself already refused bad text. So 0 here means
            // --period was not given.
            return report.runCode.empty() || report.period == 0 ? "report needs --run CODE and --period N." : "";
          },
          WorksOn<ReportRequest>(),
          PrintReport};
}

// The run request is reused even though only its region folder is set here.
Subcommand<policy::RunRequest> Runs() {
  return {"runs",
          {"--project DIR"},
          "list the forecast runs",
          {Project(&policy::RunRequest::appFolder)},
          NeedsProject<policy::RunRequest>("runs"),
          WorksOn<policy::RunRequest>(),
          [](const policy::RunRequest& request, Invocation& invocation) {
            // Listing runs takes only the request, output stream and messages; its result is the
            // exit status.
            platform::StderrMessages messages;
            return policy::ListRuns(request, invocation.out, messages);
          }};
}

// --code, --description and --projections only refuse a missing value, so their empty or odd
// values reach the same checks the wizard's naming and period pages apply.
Subcommand<policy::RunRequest> NewRun() {
  using policy::RunRequest;
  // Only the region folder is checked at parse time; every other requirement of a new run is left
  // to policy::MakeNewRunFromCommandLine.
  return {"new-run",
          {"--project DIR --code CODE --description TEXT [--periods M] [--projections FILE.csv]"},
          "name a new policy run, make it current and set its projections",
          {Project(&RunRequest::appFolder),
           PageChecked("--code", "CODE", "the run code: one to three characters, not BL nor another run's code",
                       &RunRequest::runCode),
           PageChecked("--description", "TEXT", "what the run is about, at most 50 characters",
                       &RunRequest::description),
           {"--periods", "M", "forecast only the first M periods (at most the baseline's)",
            [](const Value& text, RunRequest& run) -> std::string {
              // As with PageChecked, only a missing value is refused here.
              if (!text) return "--periods needs a value.";
              run.periodsText = *text;
              run.periodsGiven = true;  // "" too: the period page's check refuses it
              return "";
            }},
           PageChecked("--projections", "FILE.csv", "take the run's projections from a CSV file",
                       &RunRequest::projectionsFile)},
          NeedsProject<RunRequest>("new-run"),
          WorksOn<RunRequest>(),
          [](const RunRequest& request, Invocation& invocation) {
            // Errors from making the run are written through the messages sink to stderr, and the
            // result is the exit status.
            platform::StderrMessages messages;
            return policy::MakeNewRunFromCommandLine(request, invocation.out, messages);
          }};
}

// Unlike new-run, --code here goes through CheckedRunCode, so a code too long for any file name is
// refused before the run is looked up.
Subcommand<policy::RunRequest> DeleteRun() {
  using policy::RunRequest;
  // The only requirements at parse time are the folder and the code; what run may be deleted is
  // left to policy::DeleteRunFromCommandLine.
  return {"delete-run",
          {"--project DIR --code CODE"},
          "delete a policy run with its projections, results and files",
          {Project(&RunRequest::appFolder),
           {"--code", "CODE", "the run to delete (never BL)",
            [](const Value& value, RunRequest& run) { return CheckedRunCode("--code", value, run.runCode); }}},
          [](RunRequest& run) -> std::string {
            // Both requirements share one message, naming both options whichever of them is
            // missing.
            return run.appFolder.empty() || run.runCode.empty() ? "delete-run needs --project DIR and --code CODE."
                                                                : "";
          },
          WorksOn<RunRequest>(),
          [](const RunRequest& request, Invocation& invocation) {
            // Deletion output goes to the invocation's stream, and its messages go through the
            // stderr sink.
            platform::StderrMessages messages;
            return policy::DeleteRunFromCommandLine(request, invocation.out, messages);
          }};
}

// map-prep needs only the region folder; the zone field is optional and is trimmed by ZoneField.
Subcommand<MapPrepOptions> MapPrep() {
  return {"map-prep",
          {"--project DIR [--zone-field NAME]"},
          "prepare the map data: tables, adjacency and density databases",
          {Project(&MapPrepOptions::appFolder),
           ZoneField("--zone-field", &MapPrepOptions::zoneField, "the zone field of Zone.shp, kept for the next times")},
          NeedsProject<MapPrepOptions>("map-prep"),
          WorksOn<MapPrepOptions>(),
          PrepareMaps};
}

// adjacency reads a layer file directly and passes nullptr for the region, so it names no region
// folder.
Subcommand<AdjacencyOptions> Adjacency() {
  return {"adjacency",
          {"FILE --field NAME"},
          "print the neighbours of every polygon of a layer",
          {{"FILE", "", "the layer file",
            [](const Value& value, AdjacencyOptions& adjacency) -> std::string {
              // FILE is positional, since its name has no leading dash.
              if (Text(value).empty()) return "adjacency needs a layer file.";
              adjacency.layerFile = *value;
              return "";
            }},
           ZoneField("--field", &AdjacencyOptions::zoneField, "the field that holds the zone numbers")},
          [](AdjacencyOptions& adjacency) -> std::string {
            // Checks in order: the file first, then the field, so each missing part gets its own
            // message.
            if (adjacency.layerFile.empty()) return "adjacency needs a layer file.";
            return adjacency.zoneField.empty() ? "adjacency needs --field NAME." : "";
          },
          nullptr,
          [](const AdjacencyOptions& adjacency, Invocation& invocation) {
            // Unlike most handlers, this passes the error stream itself rather than a messages
            // object.
            return mapping::RunAdjacencyCommand(adjacency.layerFile, adjacency.zoneField, invocation.out,
                                                invocation.err);
          }};
}

// One request type serves all three forms: drawing a run, exporting a GeoPackage and drawing a
// sweep. Only the finish check tells which form was meant.
Subcommand<mapping::MapRequest> Map() {
  using mapping::MapRequest;
  return {"map",
          {"--project DIR --run CODE --year YEAR --variable NAME [--compare RUN:YEAR [--percent]] [--classes N] "
           "[--method quantile|equal|jenks] --png FILE | --pdf FILE",
           "--project DIR --gpkg FILE",
           "--sweep FILE [--project DIR] --year YEAR --variable NAME [--spread] [--classes N] "
           "[--method quantile|equal|jenks] --png FILE | --pdf FILE"},
          "draw a map of a variable (a category code, Usable or a density type) or of a sweep's median or spread, "
          "or export the zones with all their values as a GeoPackage",
          {Project(&MapRequest::appFolder), Run(&MapRequest::run, "the run to draw"),
           {"--year", "YEAR", "the forecast year",
            [](const Value& value, MapRequest& map) -> std::string {
              // An empty or missing value fails ParseYear like any other bad text.
              return ParseYear(Text(value), &map.year) ? "" : "--year takes a year such as 2010.";
            }},
           {"--variable", "NAME", "a category code, TOT_EMP, TOTAL_HHS, Usable or a density type",
            [](const Value& value, MapRequest& map) -> std::string {
              if (Text(value).empty()) return "--variable needs a value.";
              map.variable = *value;
              return "";
            }},
           {"--compare", "RUN:YEAR", "draw the change from that run and year instead",
            [](const Value& value, MapRequest& map) -> std::string {
              // For example, "BL:2030" splits into two parts and sets compareRun to BL and
              // compareYear to 2030. "BL", ":2030" and "BL:30" are refused. Because of
              // short-circuiting, an empty run part never reaches ParseYear.
              const std::vector<std::string> parts = platform::Split(Text(value), ':');
              if (parts.size() != 2 || parts[0].empty() || !ParseYear(parts[1], &map.compareYear)) {
                return "--compare takes RUN:YEAR, such as BL:2030.";
              }
              // The run is stored only after the year has parsed, so a refused value leaves
              // compareRun empty.
              map.compareRun = parts[0];
              return "";
            }},
           Switch("--percent", &MapRequest::percent, "the change in percent"),
           {"--classes", "N", "3 to 9 classes (default 5)",
            [](const Value& value, MapRequest& map) -> std::string {
              // Outside 3 to 9, classes keeps whatever value the request held before.
              return ParseCount(Text(value), 3, 9, &map.classes) ? "" : "--classes takes a number from 3 to 9.";
            }},
           {"--method", "quantile|equal|jenks", "how the classes are formed (default quantile; jenks: natural breaks)",
            [](const Value& value, MapRequest& map) -> std::string {
              // mapping::ParseClassMethod decides which names are accepted; the message lists
              // quantile, equal and jenks.
              return mapping::ParseClassMethod(Text(value), &map.method) ? ""
                                                                         : "--method takes quantile, equal or jenks.";
            }},
           FileOption("--png", "draw the map into a PNG picture", &MapRequest::png),
           FileOption("--pdf", "draw the map onto a PDF page", &MapRequest::pdf),
           FileOption("--gpkg", "export the zones with all their values as the GeoPackage layer zones",
                      &MapRequest::gpkg),
           FileOption("--sweep", "draw the bands of a collected sweep (forecast sweep collect) instead of a run",
                      &MapRequest::sweep),
           Switch("--spread", &MapRequest::spread,
                  "of a sweep: the spread between its 10th and 90th percentiles, in percent of the median")},
          [](MapRequest& map) -> std::string {
            // picture is true when either output picture is asked for, so --png and --pdf count
            // alike in both branches.
            const bool picture = !map.png.empty() || !map.pdf.empty();
            // The sweep form is checked first and returns on its own. There --project is optional
            // and --run, --compare and --gpkg are refused; year 0 means --year was not given.
            if (!map.sweep.empty()) {
              if (!picture || map.year == 0 || map.variable.empty() || !map.gpkg.empty() || !map.run.empty() ||
                  !map.compareRun.empty()) {
                return "map --sweep FILE needs --year YEAR, --variable NAME and --png FILE or --pdf FILE (no --run, "
                       "--compare or --gpkg).";
              }
              return "";
            }
            // Outside the sweep form --spread has no meaning, so it is refused before the other
            // checks.
            if (map.spread) return "--spread goes with --sweep FILE.";
            // The folder is always required. Then either a GeoPackage or a picture must be asked
            // for, and a picture also needs --run, --year and --variable. For example, --project
            // DIR --png a.png without --run is refused.
            if (map.appFolder.empty() || (!picture && map.gpkg.empty()) ||
                (picture && (map.run.empty() || map.year == 0 || map.variable.empty()))) {
              return "map needs --project DIR and --gpkg FILE, or --run CODE, --year YEAR, --variable NAME and "
                     "--png FILE or --pdf FILE.";
            }
            return "";
          },
          WorksOn<MapRequest>(),
          DrawMap};
}

// STEP, SWEEP and CODE have no leading dash, so they are positional and are taken in that order:
// "sweep member S X1" sets step, folder and member.
Subcommand<SweepCommand> Sweep() {
  return {"sweep",
          {"plan --project DIR --members FILE --out SWEEP", "run SWEEP [--jobs N]", "collect SWEEP --out FILE",
           "member SWEEP CODE"},
          "plan, run and collect a sweep: one policy run per row of a members file, each in a region folder of its "
          "own, run here or as a Slurm job array, gathered into percentile bands",
          {{"STEP", "", "plan, run, collect, or member (the job of one member, as jobs.txt runs it)",
            [](const Value& value, SweepCommand& sweep) -> std::string {
              // A missing STEP becomes "" and is refused here with that empty text quoted.
              const std::string step = Text(value);
              if (step != "plan" && step != "run" && step != "collect" && step != "member") {
                return "sweep takes plan, run, collect or member, not \"" + step + "\".";
              }
              sweep.step = step;
              return "";
            }},
           {"SWEEP", "", "the sweep folder",
            [](const Value& value, SweepCommand& sweep) -> std::string {
              if (Text(value).empty()) return "sweep needs a sweep folder.";
              sweep.folder = *value;
              return "";
            }},
           {"CODE", "", "the member's run code (member)",
            [](const Value& value, SweepCommand& sweep) -> std::string {
              // The member code is trimmed and refused when nothing is left.
              sweep.member = platform::Trim(Text(value));
              return sweep.member.empty() ? "sweep member needs a run code." : "";
            }},
           Project(&SweepCommand::project, "the region to sweep (plan)"),
           FileOption("--members", "the members file: one row per run (plan)", &SweepCommand::membersFile),
           FileOption("--out", "the new sweep folder (plan), or the file of the bands (collect)", &SweepCommand::out),
           {"--jobs", "N", "run N members at once (run; default one per core)",
            [](const Value& value, SweepCommand& sweep) -> std::string {
              // jobs stays 0 unless --jobs parsed, and the finish checks below use 0 to mean "not
              // given".
              return ParseCount(Text(value), 1, 1024, &sweep.jobs) ? "" : "--jobs takes a number from 1 to 1024.";
            }}},
          [](SweepCommand& sweep) -> std::string {
            // Each step requires its own parts and refuses the others'. plan must not get a SWEEP
            // positional because --out names the new sweep folder, and only run takes --jobs.
            if (sweep.step == "plan") {
              if (sweep.project.empty() || sweep.membersFile.empty() || sweep.out.empty() || !sweep.folder.empty() ||
                  sweep.jobs != 0) {
                return "sweep plan needs --project DIR, --members FILE and --out SWEEP.";
              }
            } else if (sweep.step == "run") {
              // For example, "sweep run /tmp/sweep --jobs 4" passes, while adding --out FILE is
              // refused.
              if (sweep.folder.empty() || !sweep.member.empty() || !sweep.project.empty() || !sweep.out.empty() ||
                  !sweep.membersFile.empty()) {
                return "sweep run needs SWEEP (and takes --jobs N).";
              }
            } else if (sweep.step == "collect") {
              if (sweep.folder.empty() || sweep.out.empty() || !sweep.member.empty() || !sweep.project.empty() ||
                  !sweep.membersFile.empty() || sweep.jobs != 0) {
                return "sweep collect needs SWEEP and --out FILE.";
              }
            } else if (sweep.step == "member") {
              if (sweep.folder.empty() || sweep.member.empty() || !sweep.project.empty() || !sweep.out.empty() ||
                  !sweep.membersFile.empty() || sweep.jobs != 0) {
                return "sweep member needs SWEEP and CODE.";
              }
            } else {
              // Reached when STEP was never given, since a given STEP is already limited to the
              // four steps.
              return "sweep needs a step: plan, run, collect or member.";
            }
            return "";
          },
          // Only planning reads the region; the other steps work on the sweep's own copies.
          [](const SweepCommand& sweep) -> std::optional<Path> {
            // For plan, the project is returned even when empty; the finish check refuses an empty
            // one first.
            if (sweep.step != "plan") return std::nullopt;
            return sweep.project;
          },
          [](const SweepCommand& sweep, Invocation& invocation) {
            // A member's job is a batch forecast, which starts the model programs through Qt.
            QCoreApplication application(invocation.argc, invocation.argv);
            // The sweep command gets both output streams and returns the exit status.
            return sweeps::RunSweepCommand(sweep, invocation.out, invocation.err);
          }};
}

// Two forms share one option set: --project converts a whole region, and FILE with --output
// converts a single database.
Subcommand<ImportAccessOptions> ImportAccess() {
  return {"import-access",
          {"--project DIR", "FILE --output OUT"},
          "convert the region's Access databases from the Windows suite (the originals go to "
          "VORAN_SYS/access-originals), or one Access database into the new SQLite file OUT",
          {Project(&ImportAccessOptions::appFolder),
           {"FILE", "", "an Access database (.mdb or .accdb)",
            [](const Value& value, ImportAccessOptions& import) -> std::string {
              if (Text(value).empty()) return "import-access needs an Access file.";
              import.accessFile = *value;
              return "";
            }},
           FileOption("--output", "the new SQLite file; it must not exist", &ImportAccessOptions::output)},
          [](ImportAccessOptions& import) -> std::string {
            // Exactly one of --project and FILE must be given, and --output goes with FILE alone.
            // --project alone passes and FILE --output OUT passes; both, neither, --project with
            // --output, or FILE without --output are refused.
            if (import.appFolder.empty() == import.accessFile.empty() ||
                import.accessFile.empty() != import.output.empty()) {
              return "import-access needs --project DIR, or FILE and --output OUT.";
            }
            return "";
          },
          nullptr,
          [](const ImportAccessOptions& import, Invocation& invocation) {
            // The form is picked by whether FILE was given; the finish check already ensured that
            // it and --project are not both set.
            return import.accessFile.empty()
                       ? inputs::RunImportAccessRegionCommand(import.appFolder, invocation.out, invocation.err)
                       : inputs::RunImportAccessFileCommand(import.accessFile, import.output, invocation.out,
                                                            invocation.err);
          }};
}

}  // namespace

// Built once, on the first call, and kept for the program's life. Parse registers each entry with
// CLI11 in this order, the nameless wizard entry on the root app and each other entry as a
// subcommand.
const std::vector<CommandDefinition>& CommandDefinitions() {
  // The order --help lists them in.
  static const std::vector<CommandDefinition> commands = {
      Entry(Wizard()), Entry(MakeDemo()),  Entry(Batch()),     Entry(Calibrate()), Entry(Report()),
      Entry(Runs()),   Entry(NewRun()),    Entry(DeleteRun()), Entry(MapPrep()),   Entry(Adjacency()),
      Entry(Map()),    Entry(Sweep()),     Entry(ImportAccess())};
  return commands;
}

// Parse adds these to the root app and to every subcommand. The first of them it finds given has
// its check called with no value, and Parse returns at once without taking any other option.
const std::vector<OptionDefinition>& GeneralOptions() {
  static const std::vector<OptionDefinition> options = {
      {"--help", "", "show the usage (of the subcommand given before it) and exit",
       [](const Value&, CommandLine& line) -> std::string {
         // Setting the action is all --help does here; the usage is printed by whoever reads the
         // command line.
         line.action = Action::Help;
         return "";
       },
       "-h"},
      {"--version", "", "show the version and exit", [](const Value&, CommandLine& line) -> std::string {
         // Like --help, --version only sets the action. It has no short name, so its entry ends
         // after the check.
         line.action = Action::Version;
         return "";
       }}};
  return options;
}

// Text only, printed with the usage. The exit codes match what the handlers return, such as
// make-demo's 2 for a folder that is not empty.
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

// Pairs of a command line and what it does, listed in this order.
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
