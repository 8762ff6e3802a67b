// How a zone's vacant land is shared between homes and jobs, and which land each employment category builds on.
#include "models/zone_development.h"

#include <algorithm>
#include <cmath>

#include "models/vector_sum.h"

namespace forecast::models {

namespace {

// Amount per acre: the zone's own where it has both, else the region's, else one.
double Density(double amount, double acres, double regionalAmount, double regionalAcres) {
  if (amount > 0 && acres > 0) return amount / acres;
  if (regionalAmount > 0 && regionalAcres > 0) return regionalAmount / regionalAcres;
  return 1.0;
}

double JobsOf(const std::vector<double>& jobsByCategory, const std::vector<int>& categories) {
  double sum = 0;
  for (int k : categories) sum += jobsByCategory[static_cast<size_t>(k)];
  return sum;
}

struct RegionalStart {
  double households = 0, population = 0, groupQuarters = 0, employedResidents = 0, jobs = 0;
  double residential = 0, commercial = 0, basic = 0, basicJobs = 0, commercialJobs = 0;
};

// Acres each use wants to add (positive) or give back (negative) over the period.
struct LandChange {
  double residential = 0, commercial = 0, basic = 0;
};

}  // namespace

LandShares ShareVacantLand(double available, double residentialWanted, double jobsWanted, double residentialHeld, double jobLandHeld) {
  LandShares got{std::max(0.0, residentialWanted), std::max(0.0, jobsWanted)};
  if (got.residential + got.jobs <= available) return got;
  const double held = residentialHeld + jobLandHeld;
  // A zone with no developed land divides as the two uses ask.
  const double residentialPart =
      held > 0 ? available * residentialHeld / held : available * got.residential / (got.residential + got.jobs);
  const double jobPart = available - residentialPart;
  const double residential = std::min(got.residential, residentialPart);
  const double jobs = std::min(got.jobs, jobPart);
  // What one use leaves of its part is open to the other.
  got.residential = std::min(got.residential, residential + (jobPart - jobs));
  got.jobs = std::min(got.jobs, jobs + (residentialPart - residential));
  return got;
}

namespace {

// Applies the change: what is given back becomes vacant; growth takes vacant
// land (with what was given back), shared by ShareVacantLand where it is not
// enough. Returns true when it was not.
bool ApplyLandChange(LandChange change, LandAccount* land) {
  double freed = 0;
  for (double v : {change.residential, change.commercial, change.basic}) freed += std::max(0.0, -v);
  const double jobsWanted = std::max(0.0, change.commercial) + std::max(0.0, change.basic);
  const double residentialWanted = std::max(0.0, change.residential);
  const double available = land->vacant + freed;
  const bool shortOfLand = residentialWanted + jobsWanted > available;
  if (shortOfLand) {
    const LandShares got = ShareVacantLand(available, residentialWanted, jobsWanted, land->residential, land->commercial + land->basic);
    if (change.residential > 0) change.residential = got.residential;
    const double jobShare = jobsWanted > 0 ? got.jobs / jobsWanted : 0.0;
    if (change.commercial > 0) change.commercial *= jobShare;
    if (change.basic > 0) change.basic *= jobShare;
  }
  double taken = 0;
  for (double v : {change.residential, change.commercial, change.basic}) taken += std::max(0.0, v);
  land->residential = std::max(0.0, land->residential + change.residential);
  land->commercial = std::max(0.0, land->commercial + change.commercial);
  land->basic = std::max(0.0, land->basic + change.basic);
  land->vacant = std::max(0.0, available - taken);
  return shortOfLand;
}

// The five conditions of the land-consumption relation: jobs, households,
// job land, vacant land and the developed share of usable land.
std::vector<double> Conditions(double jobs, double households, const LandAccount& land) {
  const double usable = land.Usable();
  return {jobs, households, land.commercial + land.basic, land.vacant, usable > 0 ? land.Developed() / usable : 0.0};
}

EmploymentLandGroups GroupsOrAllCommercial(const EmploymentLandGroups& given, int employmentCategories) {
  EmploymentLandGroups groups = given;
  if (!groups.known) {
    groups.basic.clear();
    groups.commercial.clear();
    for (int k = 0; k < employmentCategories; ++k) groups.commercial.push_back(k);
  }
  return groups;
}

RegionalStart StartOfRegion(const HouseholdTable& start, const EmploymentLandGroups& groups) {
  RegionalStart region;
  for (const ZoneHouseholds& zone : start.zones) {
    region.households += zone.HouseholdTotal();
    region.population += zone.population;
    region.groupQuarters += std::min(zone.groupQuartersPopulation, zone.population);
    region.employedResidents += zone.employedResidents;
    region.jobs += SumOf(zone.jobs);
    region.residential += zone.land.residential;
    region.commercial += zone.land.commercial;
    region.basic += zone.land.basic;
    region.basicJobs += JobsOf(zone.jobs, groups.basic);
    region.commercialJobs += JobsOf(zone.jobs, groups.commercial);
  }
  return region;
}

// Population, group quarters and employed residents: each zone at its start
// persons and workers per household, then one factor for the region's
// household population to meet the projection and one for its employed residents.
void CarryPopulation(const DevelopmentInputs& in, const RegionalStart& region, HouseholdTable* out, DevelopmentSummary* summary) {
  const HouseholdTable& start = in.start;
  const int zones = start.ZoneCount();
  const int nh = start.householdCategories;
  const EmployedResidentsRule& rule = in.employed;
  const double growth = region.population > 0 ? in.projectedPopulation / region.population : 1.0;
  summary->populationGrowth = growth;
  const double regionalPersonsPerHousehold = region.households > 0 ? (region.population - region.groupQuarters) / region.households : 0.0;
  summary->startPersonsPerHousehold = regionalPersonsPerHousehold;
  const auto cardWorkers = [&](const ZoneHouseholds& zone) {
    double workers = 0;
    for (int h = 0; h < nh; ++h) {
      const auto k = static_cast<size_t>(h);
      workers += zone.households[k] * (k < rule.workersPerHousehold.size() ? rule.workersPerHousehold[k] : 1.0);
    }
    return workers;
  };

  std::vector<double> personsPerHousehold(static_cast<size_t>(zones));
  std::vector<double> workersPerHousehold(static_cast<size_t>(zones));
  double householdPopulation = 0, employedResidents = 0, forecastJobs = 0, groupQuarters = 0, households = 0;
  for (int z = 0; z < zones; ++z) {
    const auto i = static_cast<size_t>(z);
    const ZoneHouseholds& before = start.zones[i];
    ZoneHouseholds& after = out->zones[i];
    const double startHouseholds = before.HouseholdTotal();
    const double startGroupQuarters = std::min(before.groupQuartersPopulation, before.population);
    personsPerHousehold[i] = startHouseholds > 0 ? (before.population - startGroupQuarters) / startHouseholds : regionalPersonsPerHousehold;
    workersPerHousehold[i] = startHouseholds > 0 ? before.employedResidents / startHouseholds
                                                 : (region.households > 0 ? region.employedResidents / region.households : 0.0);
    after.groupQuartersPopulation = startGroupQuarters * growth;
    groupQuarters += after.groupQuartersPopulation;
    households += after.HouseholdTotal();
    householdPopulation += after.HouseholdTotal() * personsPerHousehold[i];
    employedResidents += rule.fromCard ? cardWorkers(after) : after.HouseholdTotal() * workersPerHousehold[i];
    forecastJobs += SumOf(after.jobs);
  }
  const double householdPopulationTarget = std::max(0.0, in.projectedPopulation - groupQuarters);
  const double personScale = householdPopulation > 0 ? householdPopulationTarget / householdPopulation : 1.0;
  summary->personsPerHousehold = households > 0 ? householdPopulation * personScale / households : 0.0;
  double employedTarget = region.jobs > 0 ? region.employedResidents * forecastJobs / region.jobs : employedResidents;
  if (rule.fromCard) employedTarget = forecastJobs * rule.residentShareOfJobs;
  const double workerScale = employedResidents > 0 ? employedTarget / employedResidents : 1.0;
  for (int z = 0; z < zones; ++z) {
    const auto i = static_cast<size_t>(z);
    ZoneHouseholds& after = out->zones[i];
    const double zoneHouseholds = after.HouseholdTotal();
    after.personsPerHousehold = personsPerHousehold[i] * personScale;
    after.population = zoneHouseholds * after.personsPerHousehold + after.groupQuartersPopulation;
    after.employedResidents = (rule.fromCard ? cardWorkers(after) : zoneHouseholds * workersPerHousehold[i]) * workerScale;
  }
}

// The land each use would take or give back at the zone's start densities.
LandChange ChangeAtStartDensities(const ZoneHouseholds& before, const ZoneHouseholds& after, const RegionalStart& region,
                                  const EmploymentLandGroups& groups) {
  const LandAccount& land = before.land;
  LandChange change;
  const double startHouseholds = before.HouseholdTotal();
  const double residentialDensity = Density(startHouseholds, land.residential, region.households, region.residential);
  change.residential = (after.HouseholdTotal() - startHouseholds) / residentialDensity;
  const double basicNow = JobsOf(before.jobs, groups.basic), commercialNow = JobsOf(before.jobs, groups.commercial);
  const double basicGrowth = JobsOf(after.jobs, groups.basic) - basicNow;
  const double commercialGrowth = JobsOf(after.jobs, groups.commercial) - commercialNow;
  if (groups.known) {
    change.basic = basicGrowth / Density(basicNow, land.basic, region.basicJobs, region.basic);
    change.commercial = commercialGrowth / Density(commercialNow, land.commercial, region.commercialJobs, region.commercial);
  } else {
    // One pool of job land, divided as the zone's commercial and basic land already are.
    const double pool =
        commercialGrowth / Density(commercialNow, land.commercial + land.basic, region.commercialJobs, region.commercial + region.basic);
    const double both = land.commercial + land.basic;
    const double commercialShare = both > 0 ? land.commercial / both : 0.5;
    change.commercial = pool * commercialShare;
    change.basic = pool - change.commercial;
  }
  // Nothing gives back more than it holds.
  change.residential = std::max(change.residential, -land.residential);
  change.commercial = std::max(change.commercial, -land.commercial);
  change.basic = std::max(change.basic, -land.basic);
  return change;
}

// The residential land by the land-consumption relation, read at the zone's
// start and at the end values its start densities would give (after the
// vacant land is shared); it sets how much land the change of households
// takes or frees, never the direction: a zone that gains households takes
// land for them at a density within kNewHousingDensitySpread of its own; a
// zone that loses households takes none, nor gives back more than the share
// its lost households held.
double ResidentialByRelation(const LandConsumptionRelation& relation, const ZoneHouseholds& before, const ZoneHouseholds& after,
                             const LandChange& change) {
  const LandAccount& land = before.land;
  const double startHouseholds = before.HouseholdTotal(), endHouseholds = after.HouseholdTotal();
  LandAccount provisional = land;
  ApplyLandChange(change, &provisional);
  const double residential = relation.ResidentialLand(land.residential, Conditions(SumOf(before.jobs), startHouseholds, land),
                                                      Conditions(SumOf(after.jobs), endHouseholds, provisional));
  const double wanted = residential - land.residential;
  if (endHouseholds >= startHouseholds) {
    // The new households take land at a density within a factor of the zone's own, where the relation
    // puts them: none may arrive on no land while vacant land remains, and no zone's land turns on the
    // last bit of its households (the range closes to nothing as the growth does).
    const double added = endHouseholds - startHouseholds;
    const double acresPerHousehold = land.residential / startHouseholds;
    return std::clamp(wanted, added * acresPerHousehold / kNewHousingDensitySpread, added * acresPerHousehold * kNewHousingDensitySpread);
  }
  const double lostShare = 1 - endHouseholds / startHouseholds;
  return std::clamp(wanted, -lostShare * land.residential, 0.0);
}

void TallyLand(const LandAccount& was, const LandAccount& now, DevelopmentSummary* summary) {
  const auto tally = [](double delta, double* added, double* returned) { (delta >= 0 ? *added : *returned) += std::fabs(delta); };
  tally(now.residential - was.residential, &summary->residentialAdded, &summary->residentialReturned);
  tally(now.commercial - was.commercial, &summary->commercialAdded, &summary->jobLandReturned);
  tally(now.basic - was.basic, &summary->basicAdded, &summary->jobLandReturned);
}

}  // namespace

HouseholdTable DevelopZones(const DevelopmentInputs& in, DevelopmentSummary* summary) {
  const HouseholdTable& start = in.start;
  const int zones = start.ZoneCount();
  const EmploymentLandGroups groups = GroupsOrAllCommercial(in.groups, start.employmentCategories);
  const RegionalStart region = StartOfRegion(start, groups);

  HouseholdTable out;
  out.householdCategories = start.householdCategories;
  out.employmentCategories = start.employmentCategories;
  out.zones.resize(static_cast<size_t>(zones));
  for (int z = 0; z < zones; ++z) {
    const auto i = static_cast<size_t>(z);
    ZoneHouseholds& after = out.zones[i];
    after.number = start.zones[i].number;
    for (int h = 0; h < start.householdCategories; ++h) after.households.push_back(in.households(h, z));
    for (int k = 0; k < start.employmentCategories; ++k) after.jobs.push_back(in.jobs(k, z));
  }
  CarryPopulation(in, region, &out, summary);

  const bool withRelation = in.landRelation != nullptr && in.landRelation->usable;
  for (int z = 0; z < zones; ++z) {
    const auto i = static_cast<size_t>(z);
    const ZoneHouseholds& before = start.zones[i];
    ZoneHouseholds& after = out.zones[i];
    const LandAccount& land = before.land;
    LandChange change = ChangeAtStartDensities(before, after, region, groups);
    if (withRelation && before.HouseholdTotal() > 0 && land.residential > 0) {
      change.residential = ResidentialByRelation(*in.landRelation, before, after, change);
    }
    LandAccount next = land;
    if (ApplyLandChange(change, &next)) ++summary->zonesOutOfVacantLand;
    next.totalArea = next.unusable + next.Usable();
    if (std::fabs(land.totalArea - (land.unusable + land.Usable())) > 0.01) summary->zonesWithOddTotalArea.push_back(before.number);
    TallyLand(land, next, summary);
    after.land = next;
  }
  return out;
}

}  // namespace forecast::models
