#pragma once
// Checks that a run's inputs agree on their dimensions.

#include "models/employment_table.h"
#include "models/household_table.h"
#include "models/impedance_matrix.h"
#include "models/k_factor_table.h"

#include <string>
#include <vector>

namespace forecast::models {

// Throws ModelInputError "<what> gives <actual> ..., <other> gives <expected>"
// when two inputs of one run disagree on a dimension.
void RequireSame(const std::string& dimension, const std::string& what, int actual, const std::string& other, int expected);

// Throws when two inputs number their zones differently.
void RequireSameZones(const std::string& what, const std::vector<int>& zones, const std::string& other, const std::vector<int>& otherZones);

// The inputs of an allocation program against its card: every file has the
// card's zones, the start tables its category counts and the K-factors those
// of their side; both start tables number their zones alike.
struct AllocationInputCheck {
  std::string cardFile;
  int zones = 0;
  int employmentCategories = 0;
  int householdCategories = 0;
  const EmploymentTable& employment;
  std::string employmentFile;
  const HouseholdTable& households;
  const ImpedanceMatrix& impedance;
  const KFactorTable& kFactors;
  KFactorSide side;
};
void RequireConsistentAllocationInputs(const AllocationInputCheck& in);

}  // namespace forecast::models
