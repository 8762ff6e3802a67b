#pragma once

#include <string>
#include <vector>

#include "models/constrained_allocation.h"
#include "models/dram_card.h"
#include "models/employment_table.h"
#include "models/household_table.h"
#include "models/impedance_matrix.h"
#include "models/k_factor_table.h"
#include "models/land_consumption.h"
#include "models/zone_development.h"

namespace forecast::models {

struct HouseholdCategoryOutcome {
  double startTotal = 0;
  double startDemand = 0;  // households the start's jobs call for, through the conversion matrix
  double demand = 0;       // households the forecast jobs call for
  double modelTotal = 0;  // the model's total before scaling to the target
  double target = 0;
  double lagHH = 0;       // as used, after clamping to 0..1
};

struct HouseholdAllocation {
  HouseholdTable forecast;
  std::vector<HouseholdCategoryOutcome> categories;
  double startPopulation = 0;
  double startHouseholds = 0;
  double populationHouseholds = 0;  // the projected population at the start's persons per household
  bool householdsFromJobs = false;  // the target is the households the jobs call for (TRIP_GEN), not the above
  double targetHouseholds = 0;
  LandConsumptionRelation landRelation;
  ConstrainedAllocation allocation;
  DevelopmentSummary development;
  std::vector<std::string> notes;
};

struct HouseholdInputs {
  const DramCard& card;
  const EmploymentTable& employment;  // forecast for the end of the period
  const HouseholdTable& households;   // start of the period
  const ImpedanceMatrix& impedance;
  const KFactorTable& kFactors;
};

// One period of household allocation for every category h:
//   demand at workplace j: D_j = (1 - c) sum_n E'_j(n) CONV(n, h) / ((1 - u_n) w_h),
//     c the net in-commutation rate, u_n the unemployment rate of employment
//     category n, w_h the workers per household of category h;
//   W_i = K_i (V_i + 1)^VacDev (1 + x_i)^PerDev (R_i + 1)^ResLand (1 + S_i)^BET4
//         prod_h' (1 + N_i(h') / N_i)^HH_h', S_i the population-serving jobs
//         (the card's second employment group; all jobs without groups);
//   the interaction term sum_j D_j W_i f(c_ij) / sum_k W_k f(c_kj), scaled to
//   the category's start total, mixed with the start households by LagHH;
// the regional total: with TRIP_GEN, the households the jobs call for (sum of
// D), each category its own demand; else the projected population at the
// start's persons per household, split by category in proportion to demand:
// each category's start households grow with its demand (forecast over
// start), so that a conversion matrix that does not reproduce the start's mix
// exactly does not jolt the categories; then the constraints, then population
// and land (DevelopZones). The switches of the card (DramSwitches) turn terms
// off or move them; LUIT repeats location and land with the developed land.
HouseholdAllocation AllocateHouseholds(const HouseholdInputs& inputs);

}  // namespace forecast::models
