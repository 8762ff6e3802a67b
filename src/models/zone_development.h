#pragma once
// How a zone's vacant land is shared between homes and jobs, and which land each employment category builds on.

#include <string>
#include <vector>

#include "models/category_zone_matrix.h"
#include "models/household_table.h"
#include "models/land_consumption.h"

namespace forecast::models {

// Which employment categories (0-based) build on basic land and which on
// commercial land. Without groups, all jobs share the zone's commercial and
// basic land together.
struct EmploymentLandGroups {
  bool known = false;
  std::vector<int> basic;
  std::vector<int> commercial;
};

struct DevelopmentSummary {
  double residentialAdded = 0;
  double commercialAdded = 0;
  double basicAdded = 0;
  double residentialReturned = 0;  // acres given back to vacant land where households declined
  double jobLandReturned = 0;      // acres given back where jobs declined
  int zonesOutOfVacantLand = 0;          // development wanted more than the vacant land; density rose instead
  std::vector<int> zonesWithOddTotalArea;  // zones whose recorded total area did not equal unusable + usable
  double populationGrowth = 1;           // projected / start population
  double startPersonsPerHousehold = 0;   // household population / households, the region
  double personsPerHousehold = 0;        // the same at the end
};

// New households of a growing zone take residential land at a density
// between its own divided and multiplied by this: the land relation chooses
// within that range.
inline constexpr double kNewHousingDensitySpread = 2;

struct LandShares {
  double residential = 0;
  double jobs = 0;  // commercial and basic together
};

// How households and jobs compete for a zone's vacant developable land
// (with the land given back in the period), `available` acres: when both
// fit, each takes what it wants. Otherwise each use has a part in proportion
// to the land it holds at the start (residential against commercial + basic;
// as the two ask in a zone with neither), takes what it wants of it, and what
// one leaves of its part is open to the other. So a zone's households are
// never locked out by jobs, nor jobs by households, while each is held to its
// share where both press for land.
LandShares ShareVacantLand(double available, double residentialWanted, double jobsWanted, double residentialHeld, double jobLandHeld);

// How employed residents (TEPR) are carried forward.
struct EmployedResidentsRule {
  // false: each zone keeps its start employed residents per household, scaled
  // with the region's jobs; true (the RJPE option): the region's employed
  // residents are the jobs its residents hold, jobs x residentShareOfJobs,
  // shared by the zones' households times the card's workers per household.
  bool fromCard = false;
  double residentShareOfJobs = 1;           // 1 - net in-commutation rate
  std::vector<double> workersPerHousehold;  // per household category
};

struct DevelopmentInputs {
  const HouseholdTable& start;
  const CategoryZoneMatrix& households;  // forecast (category, zone index)
  const CategoryZoneMatrix& jobs;        // forecast (employment category, zone index)
  EmploymentLandGroups groups;
  double projectedPopulation = 0;
  const LandConsumptionRelation* landRelation = nullptr;  // nullptr or unusable: densities stay at the start's
  EmployedResidentsRule employed = {};
};

// Carries population and land from the start of the period to its end, in
// the steps the documentation names:
//  - population: group quarters grow with the region's population; household
//    population per zone follows households at the zone's start persons per
//    household, scaled so that the region reaches the projected population;
//    employed residents as the rule says;
//  - land at the start densities: residential land follows households,
//    commercial and basic land their jobs;
//  - the land-consumption relation, where it is given, sets the residential
//    land instead (never against the direction of the zone's households);
//  - the vacant land: growth takes vacant developable land (with what the
//    zone gives back), shared between households and jobs by
//    ShareVacantLand where it is not enough; what does not fit raises the
//    density. Decline gives the land back to vacant;
//  - total area = unusable + usable, usable = basic + commercial +
//    residential + streets + vacant, in every zone.
// The returned table holds the forecast households and jobs and year 0; the caller sets the year.
HouseholdTable DevelopZones(const DevelopmentInputs& inputs, DevelopmentSummary* summary);

}  // namespace forecast::models
