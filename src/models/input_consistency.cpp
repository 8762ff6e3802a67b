// Checks that a run's inputs agree on their dimensions.
#include "models/input_consistency.h"

#include "models/model_error.h"
#include "models/model_file_names.h"

namespace forecast::models {

// Builds the message from both sides. For example, 498 against 499 zones gives "X has 498 zones
// but Y has 499 zones; the files do not belong to the same region."
void RequireSame(const std::string& dimension, const std::string& what, int actual, const std::string& other, int expected) {
  if (actual != expected) {
    throw ModelInputError(what + " has " + std::to_string(actual) + " " + dimension + " but " + other + " has " +
                          std::to_string(expected) + "; the files do not belong to the same region.");
  }
}

// The counts are compared first, so the loop below cannot index otherZones past its end. After
// that, the first place where the zone numbers differ is reported as a 1-based position.
void RequireSameZones(const std::string& what, const std::vector<int>& zones, const std::string& other, const std::vector<int>& otherZones) {
  RequireSame("zones", what, static_cast<int>(zones.size()), other, static_cast<int>(otherZones.size()));
  for (size_t i = 0; i < zones.size(); ++i) {
    if (zones[i] != otherZones[i]) {
      throw ModelInputError(what + " has zone " + std::to_string(zones[i]) + " in place " + std::to_string(i + 1) + " where " + other +
                            " has zone " + std::to_string(otherZones[i]) + ".");
    }
  }
}

// The card is the reference for every count. The checks run in a fixed order, and the first
// mismatch throws, so a planner sees one disagreement per run.
void RequireConsistentAllocationInputs(const AllocationInputCheck& in) {
  const std::string& card = in.cardFile;
  // The K-factor file name depends on the side, so each message names the file that side actually
  // reads.
  const std::string kFactorFile = KFactorFileName(in.side);
  RequireSame("zones", in.employmentFile, in.employment.ZoneCount(), card, in.zones);
  RequireSame("zones", names::kStartHouseholds, in.households.ZoneCount(), card, in.zones);
  RequireSame("zones", names::kImpedances, in.impedance.zoneCount, card, in.zones);
  RequireSame("zones", kFactorFile, in.kFactors.zoneCount, card, in.zones);
  const int ne = in.employmentCategories, nh = in.householdCategories;
  RequireSame("employment categories", in.employmentFile, in.employment.categoryCount, card, ne);
  RequireSame("employment categories", names::kStartHouseholds, in.households.employmentCategories, card, ne);
  // Employment-side K-factors are per employment category and household-side ones per household
  // category. The start households' household category count is checked on both branches; only the
  // order of the checks differs.
  if (in.side == KFactorSide::Employment) {
    RequireSame("employment categories", kFactorFile, in.kFactors.categoryCount, card, ne);
    RequireSame("household categories", names::kStartHouseholds, in.households.householdCategories, card, nh);
  } else {
    RequireSame("household categories", names::kStartHouseholds, in.households.householdCategories, card, nh);
    RequireSame("household categories", kFactorFile, in.kFactors.categoryCount, card, nh);
  }
  // Collects the household table's zone numbers into a plain list, so that they can be compared
  // position by position with the employment table's numbers.
  std::vector<int> householdZones;
  for (const ZoneHouseholds& zone : in.households.zones) householdZones.push_back(zone.number);
  RequireSameZones(names::kStartHouseholds, householdZones, in.employmentFile, in.employment.zoneNumbers);
}

}  // namespace forecast::models
