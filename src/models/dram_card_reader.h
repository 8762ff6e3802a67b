#pragma once
// Reading DRAM.CRD, the household allocation card.

#include <string>
#include <vector>

#include "models/card_preamble.h"
#include "models/location_constraint.h"

namespace forecast::models {

struct DramCoefficients {
  double alpha = 0;    // power of the impedance
  double beta = 0;     // exponential coefficient of the impedance
  double vacDev = 0;   // power of vacant developable land + 1
  double perDev = 0;   // power of 1 + the developed share of usable land
  double resLand = 0;  // power of residential land + 1
  std::vector<double> householdMix;  // HH1..HHn: powers of 1 + each category's share of the zone's households
  double lagHH = 0;    // weight of the start households against the interaction term
};

// The share of a zone's households that may leave it in a period where the
// card leaves HHLEAVE blank: the stock is durable, not frozen.
inline constexpr double kMostHouseholdsLeaving = 0.10;

// What the DRAM header's switches ask for; the defaults are what a blank field means.
struct DramSwitches {
  bool householdsFromJobs = false;       // TRIP_GEN 1: the region's households are those its jobs call for
  bool useKFactors = true;               // IFKK 0: DKFAC.BIN is left out
  bool kFactorsInAttractiveness = true;  // KFAC_ATT 0: K-factors weigh the drawn households instead
  bool landConsumption = true;           // IFLAND 0: residential density stays at the start's
  int landUseIterations = 1;             // LUIT: passes of location and land, 1 to 10
  double servingJobsPower = 0;           // BET4: power of 1 + population-serving jobs in W_i
  bool lagHouseholds = true;             // ILAGV 0: LagHH is left out
  // HHLEAVE: the largest share of a zone's households of a category that may
  // leave it in a period while the region's total of the category grows,
  // holds or falls by less than half of it (KeepExistingStock).
  double mostLeaving = kMostHouseholdsLeaving;
};

// DRAM.CRD, the household allocation card of one period.
struct DramCard {
  int zoneCount = 0;
  int householdCategories = 0;
  int employmentCategories = 0;
  int constraintCode = 0;
  std::string switches;  // the header's switches as written, for the report
  DramSwitches use;
  std::vector<std::string> warnings;  // switches set to values these models have no use for
  CardPreamble preamble;
  std::vector<DramCoefficients> coefficients;  // per household category
  std::vector<std::string> regressionValues;   // the calibration report's 19 values, as written
  // The two employment groups of the card (1-based categories); empty when the
  // card leaves the group lines out.
  std::vector<int> firstGroup;
  std::vector<int> secondGroup;
  bool hasGroups = false;
  std::vector<double> unemploymentRates;              // per employment category
  std::vector<double> workersPerHousehold;            // per household category
  std::vector<std::vector<double>> conversion;        // [employment][household]: households per employee
  double netCommutationRate = 0;
  double rjpeOption = 0;
  double projectedPopulation = 0;  // regional population at the end year
  std::vector<LocationConstraint> constraints;
};

DramCard ParseDramCard(const std::vector<std::string>& lines, const std::string& fileName);

}  // namespace forecast::models
