/*
 * Turns the program's argument words into a CommandLine: the action, the region folder and each
 * subcommand's values, or Action::Error with a message for the first bad word. ParseCommandLine
 * walks the words once. Each subcommand word is recognised only as the first word, and most
 * options are accepted only after the subcommand they belong to has set the action. Numbers go
 * through ParseCount, which fixes a range for each, and map options go to ParseMapOption. After
 * the walk, cross-checks reject combinations that no single word shows, such as a subcommand given
 * without --project.
 */
#include "core/command_line.h"

#include "inputs/region_files.h"

#include "platform/text.h"

#include <charconv>

namespace forecast {

namespace {

// Accepts only a whole decimal integer within [low, high]. For example, "12x" stops at 'x', ""
// parses nothing, and "10" with a range of 3 to 9 is out of range; each returns false.
bool ParseCount(const std::string& text, int low, int high, int* out) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // On any failure out is left untouched, so the caller's earlier value or default stays.
  if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) return false;
  *out = value;
  return true;
}

// Only action and error are set; every other field keeps its default.
CommandLine Fail(std::string message) {
  CommandLine line;
  line.action = CommandLine::Action::Error;
  line.error = std::move(message);
  return line;
}

// Years are four digits: "999" and "10000" are both refused.
bool ParseYear(const std::string& text, int* year) { return ParseCount(text, 1000, 9999, year); }

}  // namespace

// Appends one choice per comma-separated item. On a bad item it returns false with the reason in
// error, after the items before it have already been appended.
bool ParseConstraintList(const std::string& text, std::vector<ConstraintChoice>* choices, std::string* error) {
  for (const std::string& item : platform::Split(text, ',')) {
    // Trimming the whole item allows spaces after commas, as in "1:Employee:2010,
    // 3:Household:2015".
    const std::vector<std::string> parts = platform::Split(platform::Trim(item), ':');
    ConstraintChoice choice;
    // Needs exactly three parts: a type from 1 to 4, a group and a four-digit year.
    if (parts.size() != 3 || !ParseCount(parts[0], 1, 4, &choice.type) || !ParseYear(parts[2], &choice.year)) {
      *error = "--constraints takes TYPE:GROUP:YEAR items separated by commas, TYPE 1 to 4, not \"" + item + "\".";
      return false;
    }
    // The group is matched without regard to case and stored in its usual spelling, so "employee"
    // becomes "Employee".
    if (platform::EqualsNoCase(parts[1], "Employee")) {
      choice.group = "Employee";
    } else if (platform::EqualsNoCase(parts[1], "Household")) {
      choice.group = "Household";
    } else {
      *error = "The group of a constraint is Employee or Household, not \"" + parts[1] + "\".";
      return false;
    }
    choices->push_back(choice);
  }
  return true;
}

// One option of `forecast map`; false when the word is none of them. A bad
// value leaves its reason in error.
template <typename NextValue>
bool ParseMapOption(const std::string& word, const NextValue& value, mapping::MapRequest* map, std::string* error) {
  std::string text;
  // Cleared first, so after a true return a non-empty error means the word was a map option with a
  // bad value.
  error->clear();
  if (word == "--run" || word == "--variable") {
    if (!value(&text) || text.empty()) *error = word + " needs a value.";
    (word == "--run" ? map->run : map->variable) = text;
  } else if (word == "--year") {
    if (!value(&text) || !ParseYear(text, &map->year)) *error = "--year takes a year such as 2010.";
  } else if (word == "--compare") {
    // A missing value gives no parts, and the size check below then reports it.
    const std::vector<std::string> parts = value(&text) ? platform::Split(text, ':') : std::vector<std::string>{};
    // "BL:2030" sets compareRun "BL" and compareYear 2030; "BL", ":2030" and "BL:20x0" are
    // refused.
    if (parts.size() != 2 || parts[0].empty() || !ParseYear(parts[1], &map->compareYear)) {
      *error = "--compare takes RUN:YEAR, such as BL:2030.";
    } else {
      map->compareRun = parts[0];
    }
  } else if (word == "--percent") {
    // A flag with no value, so it consumes no following word.
    map->percent = true;
  } else if (word == "--classes") {
    if (!value(&text) || !ParseCount(text, 3, 9, &map->classes)) *error = "--classes takes a number from 3 to 9.";
  } else if (word == "--method") {
    if (!value(&text) || !mapping::ParseClassMethod(text, &map->method)) *error = "--method takes quantile, equal or jenks.";
  } else if (word == "--png" || word == "--pdf" || word == "--gpkg") {
    if (!value(&text) || text.empty()) *error = word + " needs a file name.";
    (word == "--png" ? map->png : word == "--pdf" ? map->pdf : map->gpkg) = text;
  } else {
    // Not a map option: the caller goes on to its other branches, which end in the unknown-option
    // error.
    return false;
  }
  return true;
}

std::string UsageText() {
  return "Usage:\n"
         "  forecast                       open the wizard on the region beside the program\n"
         "  forecast --project DIR         open the wizard on the region in DIR\n"
         "  forecast --demo DIR            write the demo region into DIR if it holds none, then open it\n"
         "  forecast make-demo DIR         write the demo region into the empty folder DIR and exit\n"
         "  forecast batch --project DIR [--run CODE] [--constraints LIST] [--impedance-years LIST]\n"
         "                                 run the whole forecast of a run without the wizard\n"
         "  forecast report --project DIR --run CODE --period N [--pdf FILE]\n"
         "                                 print the review report of a run and period\n"
         "  forecast runs --project DIR    list the forecast runs\n"
         "  forecast new-run --project DIR --code CODE --description TEXT [--periods M] [--projections FILE.csv]\n"
         "                                 name a new policy run, make it current and set its projections\n"
         "  forecast delete-run --project DIR --code CODE\n"
         "                                 delete a policy run with its projections, results and files\n"
         "  forecast map-prep --project DIR [--zone-field NAME]\n"
         "                                 prepare the map data: tables, adjacency and density databases\n"
         "  forecast adjacency FILE --field NAME\n"
         "                                 print the neighbours of every polygon of a layer\n"
         "  forecast map --project DIR --run CODE --year YEAR --variable NAME [--compare RUN:YEAR [--percent]]\n"
         "               [--classes N] [--method quantile|equal|jenks] --png FILE | --pdf FILE\n"
         "                                 draw a map of a variable (a category code, Usable or a density type)\n"
         "  forecast map --project DIR --gpkg FILE\n"
         "                                 export the zones with all their values as a GeoPackage\n"
         "\n"
         "Demo region size (with --demo or make-demo):\n"
         "  --zones N                      1 to 499 zones (default 120)\n"
         "  --employment-categories E      4 to 8 (default 5)\n"
         "  --household-categories H       4 to 8 (default 4)\n"
         "\n"
         "Batch:\n"
         "  --run CODE                     make that existing run the current one first\n"
         "  --constraints LIST             constraint types to use, as TYPE:GROUP:YEAR,... (1:Employee:2010)\n"
         "  --impedance-years LIST         take in forecast-year impedance files for these years (2010,2020)\n"
         "  --archive NAME                 first move the run's old outputs into the new folder NAME\n"
         "\n"
         "  --help                         show this text\n"
         "  --version                      show the version\n";
}

// Returns at the first bad word, so only one error is ever reported.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool sizeGiven = false;
  bool demoAction = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Consumes the next word by advancing i, so the loop skips it. It returns false, leaving i
    // unchanged, when no word is left.
    const auto value = [&](std::string* out) {
      if (i + 1 >= arguments.size()) return false;
      *out = arguments[++i];
      return true;
    };
    std::string text;
    // Help and version return at once and ignore later words; a bad word before them has already
    // failed.
    if (word == "--help" || word == "-h") {
      line.action = CommandLine::Action::Help;
      return line;
    } else if (word == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    } else if (word == "--project" || word == "--demo") {
      if (!value(&text) || text.empty()) return Fail(word + " needs a folder.");
      // --project and --demo share appFolder, so giving either one twice, or both, is refused.
      if (!line.appFolder.empty()) return Fail("Give only one region folder.");
      line.appFolder = text;
      line.writeDemoFirst = word == "--demo";
      // Remembers a --demo, so a later --project cannot clear the permission for demo size
      // options.
      demoAction = demoAction || line.writeDemoFirst;
    } else if ((word == "batch" || word == "report") && i == 0) {
      line.action = word == "batch" ? CommandLine::Action::Batch : CommandLine::Action::Report;
    } else if ((word == "runs" || word == "new-run") && i == 0) {
      line.action = word == "runs" ? CommandLine::Action::Runs : CommandLine::Action::NewRun;
    } else if (line.action == CommandLine::Action::NewRun &&
               (word == "--code" || word == "--description" || word == "--periods" || word == "--projections")) {
      // Empty or odd values reach the same checks as the naming and period pages.
      if (!value(&text)) return Fail(word + " needs a value.");
      // New-run values are stored as typed; checking them is left to the run-naming code.
      if (word == "--code") line.runCode = text;
      if (word == "--description") line.description = text;
      if (word == "--periods") {
        line.periodsText = text;
        line.periodsGiven = true;
      }
      if (word == "--projections") line.projectionsFile = text;
    } else if (word == "delete-run" && i == 0) {
      line.action = CommandLine::Action::DeleteRun;
    } else if (word == "--code" && line.action == CommandLine::Action::DeleteRun) {
      // Here --code reads straight into runCode, and an empty value is refused.
      if (!value(&line.runCode) || line.runCode.empty()) return Fail("--code needs a run code.");
    } else if (word == "--archive" && line.action == CommandLine::Action::Batch) {
      if (!value(&line.archiveName)) return Fail("--archive needs a folder name.");
      line.archiveGiven = true;
    } else if (word == "--run" && line.action != CommandLine::Action::OpenWizard) {
      if (!value(&line.runCode) || line.runCode.empty()) return Fail("--run needs a run code.");
    } else if (word == "--constraints" && line.action == CommandLine::Action::Batch) {
      if (!value(&text)) return Fail("--constraints needs a list.");
      std::string why;
      if (!ParseConstraintList(text, &line.constraints, &why)) return Fail(why);
    } else if (word == "--impedance-years" && line.action == CommandLine::Action::Batch) {
      if (!value(&text)) return Fail("--impedance-years needs a list of years.");
      // Each year is trimmed, so "2010, 2020" gives 2010 and 2020.
      for (const std::string& item : platform::Split(text, ',')) {
        int year = 0;
        if (!ParseYear(platform::Trim(item), &year)) return Fail("--impedance-years takes years such as 2010,2020.");
        line.impedanceYears.push_back(year);
      }
    } else if (word == "--period" && line.action == CommandLine::Action::Report) {
      // A period from 1 to 10; 0 stays as the mark that none was given.
      if (!value(&text) || !ParseCount(text, 1, 10, &line.period)) return Fail("--period takes a number from 1 to 10.");
    } else if (word == "--pdf" && line.action == CommandLine::Action::Report) {
      if (!value(&text) || text.empty()) return Fail("--pdf needs a file name.");
      line.pdfFile = text;
    } else if (word == "map-prep" && i == 0) {
      line.action = CommandLine::Action::MapPrep;
    } else if (word == "adjacency" && i == 0) {
      // A following option word is not taken as the file, so "adjacency --field ZONE" fails.
      if (!value(&text) || text.empty() || text.rfind("--", 0) == 0) return Fail("adjacency needs a layer file.");
      line.action = CommandLine::Action::Adjacency;
      line.layerFile = text;
    } else if ((word == "--zone-field" && line.action == CommandLine::Action::MapPrep) ||
               (word == "--field" && line.action == CommandLine::Action::Adjacency)) {
      // The field must be non-empty after trimming and is stored trimmed.
      if (!value(&line.zoneField) || platform::Trim(line.zoneField).empty()) return Fail(word + " needs a field name.");
      line.zoneField = platform::Trim(line.zoneField);
    } else if (word == "map" && i == 0) {
      line.action = CommandLine::Action::Map;
    } else if (line.action == CommandLine::Action::Map && ParseMapOption(word, value, &line.map, &text)) {
      if (!text.empty()) return Fail(text);
    } else if (word == "make-demo" && i == 0) {
      // Like adjacency, refuses an option word in place of the folder.
      if (!value(&text) || text.empty() || text.rfind("--", 0) == 0) return Fail("make-demo needs a folder.");
      line.action = CommandLine::Action::MakeDemo;
      line.appFolder = text;
      // make-demo sets demoAction itself, so size options are allowed without --demo.
      demoAction = true;
    } else if (word == "--zones") {
      // The demo size options are checked here for range only; whether they may be given is
      // decided after the walk.
      if (!value(&text) || !ParseCount(text, 1, 499, &line.demo.zones)) return Fail("--zones takes a number from 1 to 499.");
      sizeGiven = true;
    } else if (word == "--employment-categories") {
      if (!value(&text) || !ParseCount(text, 4, 8, &line.demo.employmentCategories)) {
        return Fail("--employment-categories takes a number from 4 to 8.");
      }
      sizeGiven = true;
    } else if (word == "--household-categories") {
      if (!value(&text) || !ParseCount(text, 4, 8, &line.demo.householdCategories)) {
        return Fail("--household-categories takes a number from 4 to 8.");
      }
      sizeGiven = true;
    } else {
      return Fail("Unknown option or argument: " + word);
    }
  }
  // Checked after the walk because --zones may come before --demo or make-demo.
  if (sizeGiven && !demoAction) return Fail("--zones and the category counts go with --demo or make-demo.");
  if (line.action == CommandLine::Action::Batch || line.action == CommandLine::Action::Report ||
      line.action == CommandLine::Action::Runs || line.action == CommandLine::Action::NewRun) {
    // writeDemoFirst refuses --demo in place of --project, since these subcommands work on an
    // existing region.
    if (line.appFolder.empty() || line.writeDemoFirst) return Fail("batch, report, runs and new-run need --project DIR.");
  }
  if (line.action == CommandLine::Action::DeleteRun &&
      (line.appFolder.empty() || line.writeDemoFirst || line.runCode.empty())) {
    return Fail("delete-run needs --project DIR and --code CODE.");
  }
  if (line.action == CommandLine::Action::MapPrep && (line.appFolder.empty() || line.writeDemoFirst)) {
    return Fail("map-prep needs --project DIR.");
  }
  if (line.action == CommandLine::Action::Adjacency && line.zoneField.empty()) return Fail("adjacency needs --field NAME.");
  // The map request carries the region folder and falls back on --run for its run.
  if (line.action == CommandLine::Action::Map) {
    line.map.appFolder = line.appFolder;
    if (line.map.run.empty()) line.map.run = line.runCode;
    // An image needs a run, a year and a variable; without an image, a --gpkg export is required.
    // For example, "--project R --gpkg z.gpkg" passes, but "--project R --png a.png --run BL
    // --variable Usable" fails because the year stays 0.
    const bool picture = !line.map.png.empty() || !line.map.pdf.empty();
    if (line.appFolder.empty() || line.writeDemoFirst || (!picture && line.map.gpkg.empty()) ||
        (picture && (line.map.run.empty() || line.map.year == 0 || line.map.variable.empty()))) {
      return Fail("map needs --project DIR and --gpkg FILE, or --run CODE, --year YEAR, --variable NAME and "
                  "--png FILE or --pdf FILE.");
    }
  }
  // A period of 0 means --period was never given, since ParseCount refuses 0.
  if (line.action == CommandLine::Action::Report && (line.runCode.empty() || line.period == 0)) {
    return Fail("report needs --run CODE and --period N.");
  }
  return line;
}

bool HoldsRegion(const std::filesystem::path& appFolder) {
  // Filesystem errors go into ec, so an unreachable folder reads as holding no region.
  std::error_code ec;
  return std::filesystem::exists(inputs::RegionFile(appFolder, inputs::kSettingsFile), ec);
}

}  // namespace forecast
