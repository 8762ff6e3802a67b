#pragma once
// Allocating each employment category to the zones for one period.

#include <string>
#include <vector>

#include "models/constrained_allocation.h"
#include "models/empal_card_reader.h"
#include "models/employment_table.h"
#include "models/household_table.h"
#include "models/impedance_matrix.h"
#include "models/k_factor_table.h"

namespace forecast::models {

struct EmploymentCategoryOutcome {
  double startTotal = 0;
  double modelTotal = 0;  // the model's total before scaling to the projection
  double lambda = 0;      // as used, after clamping to 0..1
};

struct EmploymentAllocation {
  EmploymentTable forecast;
  std::vector<EmploymentCategoryOutcome> categories;
  ConstrainedAllocation allocation;
  std::vector<std::string> notes;  // things the planner should know about the inputs
  std::vector<int> basicCategories;  // as used
};

struct EmploymentInputs {
  const EmpalCard& card;
  const EmploymentTable& employment;  // start of the period
  const HouseholdTable& households;   // start of the period
  const ImpedanceMatrix& impedance;
  const KFactorTable& kFactors;
  // Employment categories (0-based) of basic employment, which locates near
  // the region's jobs; all others serve the population and locate near its
  // households. Empty: every category serves the population.
  std::vector<int> basicCategories = {};
};

// One period of employment allocation for every category n:
//   W_j = K_j^AKFAC (E_j + 1)^(Emp (1 - Lambda)) L_j^Land, with L the land open
//         to jobs (commercial + basic + vacant developable), K = 1 when IFKFAC is 0,
//   f(c) = c^Alpha exp(Beta c),
//   E'_j = Lambda s sum_i O_i W_j f(c_ij) / sum_k W_k f(c_ik) + (1 - Lambda) E_j,
// where the origins O are the zones' households for population-serving jobs
// and the zones' jobs of all categories for basic jobs, and s is the region's
// jobs of category n per unit of O; then scaled to the card's projection and
// constrained. Throws ModelInputError when the inputs disagree.
EmploymentAllocation AllocateEmployment(const EmploymentInputs& inputs);

// The power of a zone's own jobs in its attractiveness. Only the jobs that
// stay in place over the period, 1 - Lambda of them, draw the movers: the
// movers themselves are what the interaction term places, and letting them
// count towards the zone's size too would make a zone's growth feed on
// itself period after period. So a lasting change of a zone's accessibility
// a (in logarithms) moves its jobs towards a / (1 - Emp (1 - Lambda)), a
// share Lambda (1 - Emp (1 - Lambda)) of the remaining way each period.
double SizeTermPower(double emp, double lambda);

}  // namespace forecast::models
