#pragma once
// What an allocation program reads beside its card.

#include "models/employment_table.h"
#include "models/household_table.h"
#include "models/impedance_matrix.h"
#include "models/k_factor_table.h"
#include "models/result_sense.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::models {

// What an allocation program reads beside its card: the two start tables, the
// impedances and its K-factors, with the largest of all its input numbers.
struct AllocationFiles {
  EmploymentTable employment;
  HouseholdTable households;
  ImpedanceMatrix impedance;
  KFactorTable kFactors;
  InputExtremes extremes;
};

// Reads them from the working folder once the card has been read, and refuses
// numbers beyond sense in any of them or in the card's lines before anything is
// computed; the extremes then name the cause of a bad result.
AllocationFiles ReadAllocationFiles(const std::filesystem::path& folder, const std::string& cardFile,
                                    const std::vector<std::string>& cardLines, const std::string& employmentFile,
                                    KFactorSide side);

}  // namespace forecast::models
