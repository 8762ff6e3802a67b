#pragma once
// The region as start-up reads it, held for the forecast.

#include "inputs/print_files.h"
#include "inputs/region_settings.h"
#include "inputs/regression_report.h"
#include "inputs/run_table.h"
#include "inputs/text_record.h"
#include "platform/database.h"
#include "inputs/constraint_choices.h"

#include <filesystem>
#include <memory>

namespace forecast {

// The region as start-up reads it: its folder, settings.txt, the regression
// report and the base-year sums of the print files.
struct RegionData {
  std::filesystem::path appFolder;
  inputs::RegionSettings regionSettings;
  inputs::RegressionValues regressionValues;
  inputs::BaseEmploymentTotals baseEmploymentTotals;
  inputs::BaseHouseholdTotals baseHouseholdTotals;
  inputs::BaseLandUseTotals baseLandUseTotals;
};

// The parameter records the cards are written from, and the two databases
// that stay open for the session.
struct ModelParameters {
  TextRecord empAtrmodParameters;
  TextRecord resAtrmodParameters;
  TextRecord empalCardParameters;
  TextRecord dramCardParameters;

  std::unique_ptr<platform::Database> parmDatabase;
  std::unique_ptr<platform::Database> inputDatabase;
};

// What the forecast is made from: the region, its runs, the model parameters
// and the constraints chosen. The logic that needs more than one of them takes this.
struct ForecastInputs : RegionData, RunTable, ModelParameters, ConstraintChoices {};

}  // namespace forecast
