#pragma once
// Allocating each household category to the zones for one period.

#include <string>
#include <vector>

#include "models/category_zone_matrix.h"
#include "models/constrained_allocation.h"
#include "models/dram_card_reader.h"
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
  int zonesHeldByStock = 0;  // zone-categories the existing stock kept above what the model located there
  std::vector<std::string> notes;
};

struct HouseholdInputs {
  const DramCard& card;
  const EmploymentTable& employment;  // forecast for the end of the period
  const HouseholdTable& households;   // start of the period
  const ImpedanceMatrix& impedance;
  const KFactorTable& kFactors;
  // false leaves the existing stock out (KeepExistingStock): for settling a
  // region into the pattern its models hold, where nothing should bind.
  bool keepExistingStock = true;
};

// One period of household allocation, in the steps the documentation names:
//  1. households per job: the jobs of workplace j call for
//     D_j = (1 - c) sum_n E'_j(n) CONV(n, h) / ((1 - u_n) w_h) households of
//     category h, c the net in-commutation rate, u_n the unemployment rate of
//     employment category n, w_h the workers per household of category h;
//  2. regional households: with TRIP_GEN the sum of D, each category its own;
//     else the projected population at the start's persons per household,
//     split by category as each category's start households grow with its demand;
//  3. where households locate:
//     W_i = K_i (V_i + 1)^VacDev (1 + x_i)^PerDev (R_i + 1)^ResLand (1 + S_i)^BET4
//           prod_h' (1 + N_i(h') / N_i)^HH_h', S_i the population-serving jobs;
//     the interaction term sum_j D_j W_i f(c_ij) / sum_k W_k f(c_kj), scaled to
//     the category's start total, mixed with the start households by LagHH
//     and scaled to the category's target;
//  4. the existing stock (KeepExistingStock);
//  5. the constraints;
//  6. population and land (DevelopZones).
// The switches of the card (DramSwitches) turn terms off or move them; LUIT
// repeats steps 3 to 6 with the land the previous pass developed.
HouseholdAllocation AllocateHouseholds(const HouseholdInputs& inputs);

// The existing stock: households living on a zone's residential land are
// durable, not frozen. In a period each zone keeps at least 1 - m of its
// start households of the category, m the larger of `mostLeaving` (HHLEAVE,
// 0.10 when blank) and 2d, d the share by which the category's regional total
// falls (0 while it grows or holds): so the model chooses where households
// go at any growth rate, a zone of a growing region loses at most m of them
// in a period, and a steep decline may take a zone to twice the region's rate.
// The zones above their floor share the rest of the target in proportion to
// what the model located there. Counts the zones held at their floor in *zonesHeld.
std::vector<double> KeepExistingStock(const std::vector<double>& located, const std::vector<double>& start, double target,
                                      const std::vector<double>& fallbackWeights, double mostLeaving, int* zonesHeld);

}  // namespace forecast::models
