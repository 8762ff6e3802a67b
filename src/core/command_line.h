#pragma once

#include "demo/demo_region.h"
#include "mapping/map_command.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast {

// A constraint type chosen for a group and a forecast year on the command line.
struct ConstraintChoice {
  int type = 0;       // 1..4
  std::string group;  // "Employee" or "Household"
  int year = 0;
};

// What `forecast sweep` is asked to do: its step and that step's values.
struct SweepCommand {
  std::string step;                    // plan, run, collect or member
  std::filesystem::path folder;        // SWEEP (run, collect, member)
  std::filesystem::path membersFile;   // plan --members
  std::filesystem::path out;           // plan: the new sweep folder; collect: the file
  int jobs = 0;                        // run --jobs; 0: one per core
  std::string member;                  // member CODE
};

// What the command line asks for.
struct CommandLine {
  enum class Action {
    OpenWizard, MakeDemo, Batch, Calibrate, Report, Runs, NewRun, DeleteRun, MapPrep, Adjacency, Map, ImportAccess, Sweep,
    Help, Version, Error
  };
  Action action = Action::OpenWizard;
  std::filesystem::path appFolder;     // empty: the folder of the executable
  bool writeDemoFirst = false;         // --demo: write the demo region when the folder has none
  inputs::DemoRegionOptions demo;
  std::string error;                   // with Action::Error
  std::string command;                 // the subcommand given, "" for none
  bool demoSizeGiven = false;          // --zones or a category count was given

  // batch and report
  std::string runCode;                 // --run
  std::vector<ConstraintChoice> constraints;  // --constraints
  std::vector<int> impedanceYears;     // --impedance-years
  int period = 0;                      // --period
  std::filesystem::path pdfFile;       // --pdf

  // policy runs: new-run and delete-run --code (kept in runCode); new-run --description, --periods,
  // --projections; batch --archive
  std::string description;
  std::string periodsText;             // as typed
  bool periodsGiven = false;           // --periods was given, maybe with ""
  std::filesystem::path projectionsFile;
  std::string archiveName;
  bool archiveGiven = false;           // --archive was given, maybe with ""
  bool restore = false;                // calibrate --restore
  // map-prep and adjacency
  std::string zoneField;               // --zone-field, --field
  std::filesystem::path layerFile;     // adjacency FILE
  mapping::MapRequest map;             // map
  // import-access: the region (appFolder), or one FILE converted into --output OUT
  std::filesystem::path accessFile;
  std::filesystem::path accessOutput;
  // sweep
  SweepCommand sweep;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// "1:Employee:2010,3:Household:2015"; a Failure naming a bad item.
std::vector<ConstraintChoice> ParseConstraintList(const std::string& text);

// True when the folder already holds a region (its settings file).
bool HoldsRegion(const std::filesystem::path& appFolder);

}  // namespace forecast
