#pragma once

#include "wizard/pages/wizard_window.h"
#include "inputs/forecast_inputs.h"
#include "mapping/mapping_data.h"

namespace forecast::pages {

// The MAP IT page mapit_7_1 and its flow to the map window.
void RegisterMappingPages(PageFactories& factories);

// The review's judge of a run's results, as the map asks it: the map page and
// the map commands leave out the same runs for the same reasons.
mapping::ResultsCurrentTest ResultsCurrentTestOf(const ForecastInputs& session);

}  // namespace forecast::pages
