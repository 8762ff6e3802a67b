#pragma once

#include <string>

namespace forecast {

// The last choice on the "what next" page, which preselects it and decides
// what may change for the run; all false after "Exit Forecasting".
struct RunChoices {
  bool newRunChosen = false;
  bool rerunChosen = false;
  bool viewPriorChosen = false;
  // The folder named for the old outputs of a rerun, inside the application folder.
  std::string archiveFolderName;
  // The time-periods page is shown without Back when only the projections change.
  bool timePeriodsBackHidden = false;
  // What was typed on the naming page and not yet made a run, shown again
  // when the planner goes Back and comes back to it.
  std::string typedRunCode;
  std::string typedRunDescription;
};

}  // namespace forecast
