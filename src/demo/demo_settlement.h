#pragma once

#include "demo/demo_region.h"
#include "models/dram_card_reader.h"
#include "models/empal_card_reader.h"
#include "models/employment_table.h"
#include "models/k_factor_table.h"

namespace forecast::models {

// Brings the demo region's base year to what its calibrated models reproduce,
// so that a forecast from it moves as a real region's does rather than
// jumping towards the models' own pattern. From the generated zones, EMPAL
// and DRAM run period after period at constant regional totals, with the
// demo's coefficients and each zone's attraction factors (the ones its
// residual files carry, which the attractiveness modification turns into
// K-factors), until the pattern settles; the settled zones become the base
// year. Needs the zones, categories, options and impedances of the region.
void SettleDemoRegion(inputs::DemoRegion* region);

// The demo written as generated, not settled, still has the regional
// households per category that its jobs call for (through its conversion
// matrix, as a calibration of that matrix leaves a region): each category's
// zones are scaled by one factor, each zone keeping its persons per
// household. The zones' pattern stays as generated, which the models do not hold.
void MatchHouseholdTotalsToJobs(inputs::DemoRegion* region);

// The demo's cards of a period as the wizard writes them from its databases.
EmpalCard DemoEmpalCard(const inputs::DemoRegion& region, int zones, const std::vector<double>& projections, int startYear, int endYear);
DramCard DemoDramCard(const inputs::DemoRegion& region, int zones, double projectedPopulation, int startYear, int endYear);
// The zones' attraction factors as K-factors: what the attractiveness
// modification makes of the demo's residual files.
KFactorTable DemoAttractionFactorTable(const inputs::DemoRegion& region, KFactorSide side, int zones, int categories);

// Settling runs until no zone's jobs or households move by
// more than kDemoSettledMove in a period, at most kDemoMostSettlingPeriods.
// Each period moves a zone's jobs at least Lambda (1 - Emp (1 - Lambda)) of
// the remaining way, about half with the demo's coefficients.
inline constexpr double kDemoSettledMove = 0.0002;
inline constexpr int kDemoMostSettlingPeriods = 40;

}  // namespace forecast::models
