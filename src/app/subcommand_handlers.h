#pragma once
// The options of the subcommands whose features take no request of their
// own, and the handlers that do more than call a feature.

#include "app/command_line_definition.h"
#include "demo/demo_region.h"
#include "mapping/map_command.h"
#include "results/report_command.h"

#include <filesystem>
#include <string>

namespace forecast {

// The wizard: a region folder, perhaps to write the demo region into first.
struct WizardOptions {
  std::filesystem::path appFolder;  // empty: the region beside the program, or the one the planner chooses
  bool writeDemoFirst = false;      // --demo: write the demo region when the folder has none
  inputs::DemoRegionOptions demo;
  bool demoSizeGiven = false;       // --zones or a category count was given
};

struct MakeDemoOptions {
  std::filesystem::path folder;
  inputs::DemoRegionOptions demo;
};

struct CalibrateOptions {
  std::filesystem::path appFolder;
  bool restore = false;  // put the region's own residual files back
};

struct MapPrepOptions {
  std::filesystem::path appFolder;
  std::string zoneField;  // "" for the one kept from the last time
};

struct AdjacencyOptions {
  std::filesystem::path layerFile;
  std::string zoneField;
};

// The region (appFolder), or one FILE converted into --output OUT.
struct ImportAccessOptions {
  std::filesystem::path appFolder;
  std::filesystem::path accessFile;
  std::filesystem::path output;
};

// Opens the wizard's window; the exit code when it closes.
int OpenWizard(const WizardOptions& options, Invocation& invocation);

// Prints the review report, drawing its PDF offscreen.
int PrintReport(const results::ReportRequest& request, Invocation& invocation);

// Draws a map or exports the zones.
int DrawMap(const mapping::MapRequest& request, Invocation& invocation);

// Prepares the map data of a region.
int PrepareMaps(const MapPrepOptions& options, Invocation& invocation);

}  // namespace forecast
