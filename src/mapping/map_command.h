#pragma once

#include "mapping/classification.h"
#include "mapping/mapping_data.h"
#include "platform/messages.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace forecast::mapping {

// What `forecast map` is asked to draw or export.
struct MapRequest {
  std::filesystem::path appFolder;
  std::string run;
  int year = 0;
  std::string variable;
  std::string compareRun;  // empty: no comparison
  int compareYear = 0;
  bool percent = false;    // a comparison in percent of the other map
  int classes = 5;
  ClassMethod method = ClassMethod::Quantile;
  std::filesystem::path png, pdf, gpkg;  // gpkg alone needs no run, year or variable
  std::filesystem::path sweep;           // a collected sweep: its bands are drawn instead of a run
  bool spread = false;                   // of a sweep: the spread instead of the median
};

// Prepares the map data when needed, then draws the map as PNG or PDF or
// exports the zones with all their values as a GeoPackage. Needs a
// QGuiApplication (offscreen will do). 0 on success, 2 when the zone field is
// unknown (the fields are listed), 1 on a failure. Runs whose results are out
// of date (see ResultsCurrentTest) are not drawn: asking for one is a failure
// that says why; an export leaves them out, names them with their reason and
// ends with 1.
int RunMapCommand(const MapRequest& request, std::ostream& out, std::ostream& err, platform::MessageSink& messages,
                  const ResultsCurrentTest& resultsCurrent = {});

// `forecast map --sweep FILE`: the median or spread of a variable in a year
// over the members of a collected sweep. The zones come from the file's layer
// (a GeoPackage), else from the zone layer of the region in request.appFolder.
// Needs a QGuiApplication. 0 on success, 1 on a failure, 2 for a refused target.
int RunSweepMapCommand(const MapRequest& request, std::ostream& out, std::ostream& err);

}  // namespace forecast::mapping
