#pragma once

#include "demo/demo_region.h"
#include "inputs/constraint_list.h"
#include "mapping/map_command.h"
#include "policy/new_run/run_commands.h"
#include "runs/batch_forecast.h"
#include "sweeps/sweep_commands.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast {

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

// What the line gives the commands that take it.
runs::BatchRequest BatchRequestOf(const CommandLine& line);
policy::RunRequest RunRequestOf(const CommandLine& line);

// True when the folder already holds a region (its settings file).
bool HoldsRegion(const std::filesystem::path& appFolder);

}  // namespace forecast
