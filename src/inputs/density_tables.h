#pragma once
// The names of the density tables that map preparation keeps in the region's mapping database.

#include <array>

namespace forecast::mapping {

inline constexpr std::array<const char*, 3> kDensityTypes = {"EmploymentWeightedDensity", "HouseholdsWeightedDensity",
                                                             "HouseholdsDensityGradient"};

}  // namespace forecast::mapping
