// Allocating each household category to the zones for one period.
#include "models/household_allocation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/input_consistency.h"
#include "models/land_consumption.h"
#include "models/model_error.h"
#include "models/model_file_names.h"
#include "models/proportional_share.h"
#include "models/spatial_interaction.h"
#include "models/vector_sum.h"
#include "platform/number_text.h"

namespace forecast::models {

namespace {

// Works like the employment check, but the employment table here is the forecast of the period's
// end, and the K-factors are those of the household side.
void CheckInputs(const HouseholdInputs& in) {
  RequireConsistentAllocationInputs({names::kDramCard, in.card.zoneCount, in.card.employmentCategories,
                                     in.card.householdCategories, in.employment, names::kEmploymentForecast, in.households,
                                     in.impedance, in.kFactors, KFactorSide::Households});
}

// log W_i of household category h, from the zone's land and household mix
// (at the start, or after the previous land-use pass) and its population-serving jobs.
double LogAttractiveness(const DramCoefficients& c, const ZoneHouseholds& zone, double kFactor, double servingJobsPower, double servingJobs) {
  const LandAccount& land = zone.land;
  const double usable = land.Usable();
  // A zone with no usable land gets a developed share of 0, which avoids dividing by zero.
  const double developedShare = usable > 0 ? land.Developed() / usable : 0.0;
  // The +1 inside the logs keeps zones with no vacant or residential land finite. With 30
  // developed of 120 usable, the share 0.25 enters as log(1.25). A zero K-factor gives -infinity,
  // which makes the zone unattractive.
  double log = LogOrMinusInfinity(kFactor) + c.vacDev * std::log(land.vacant + 1) + c.perDev * std::log(1 + developedShare) +
               c.resLand * std::log(land.residential + 1);
  // Negative serving jobs are raised to 0 before log1p.
  if (servingJobsPower != 0) log += servingJobsPower * std::log1p(std::max(0.0, servingJobs));
  const double households = zone.HouseholdTotal();
  // The mix term is skipped in a zone with no households, so zone.households[k] is never divided
  // by zero. householdMix must not be longer than zone.households.
  if (households > 0) {
    for (size_t k = 0; k < c.householdMix.size(); ++k) log += c.householdMix[k] * std::log(1 + zone.households[k] / households);
  }
  return log;
}

// The card's labour market, kept within the values the equations allow.
struct LabourMarket {
  std::vector<double> unemployment;  // per employment category, 0 to 0.95
  std::vector<double> workers;       // per household category, above 0
  double residentShare = 1;          // of the region's jobs: 1 - net in-commutation rate, 0.05 to 2
};

LabourMarket LabourMarketOf(const DramCard& card, std::vector<std::string>* notes) {
  LabourMarket market;
  // Values the card leaves out are neutral: no unemployment, one worker per household.
  for (size_t n = 0; n < static_cast<size_t>(card.employmentCategories); ++n) {
    // Categories the card gives no rate for count as having no unemployment.
    const double u = n < card.unemploymentRates.size() ? card.unemploymentRates[n] : 0.0;
    market.unemployment.push_back(std::clamp(u, 0.0, 0.95));
    if (market.unemployment.back() != u) {
      notes->push_back("The unemployment rate " + platform::FormatShortestPlain(u) + " of employment category " + std::to_string(n + 1) + " was taken as " +
                       platform::FormatShortestPlain(market.unemployment.back()) + " (a share of the labour force, 0 to 0.95).");
    }
  }
  for (size_t h = 0; h < static_cast<size_t>(card.householdCategories); ++h) {
    const double w = h < card.workersPerHousehold.size() ? card.workersPerHousehold[h] : 1.0;
    // Writing the test as !(w > 0) also catches NaN, which a plain w <= 0 would let through.
    market.workers.push_back(w > 0 ? w : 1.0);
    if (!(w > 0)) {
      notes->push_back("The workers per household " + platform::FormatShortestPlain(w) + " of household category " + std::to_string(h + 1) +
                       " was taken as 1.");
    }
  }
  // A net commutation rate of 0.2 gives a resident share of 0.8. A rate of 1 would give 0, which
  // is raised to 0.05.
  market.residentShare = std::clamp(1 - card.netCommutationRate, 0.05, 2.0);
  if (market.residentShare != 1 - card.netCommutationRate) {
    notes->push_back("The net commutation rate " + platform::FormatShortestPlain(card.netCommutationRate) + " was taken as " +
                     platform::FormatShortestPlain(1 - market.residentShare) + ".");
  }
  return market;
}

// Households of category h that the jobs of one zone call for:
//   (1 - c) sum_n E(n) CONV(n, h) / ((1 - u_n) w_h).
double HouseholdsCalledFor(const DramCard& card, const LabourMarket& market, int h, const std::vector<double>& jobs) {
  double workers = 0;
  for (size_t n = 0; n < jobs.size(); ++n) {
    // Dividing by 1 - u turns jobs into labour force; because u is at most 0.95 the divisor is at
    // least 0.05. For example, 0.5 conversion, 100 jobs and u 0.05 give 52.63 workers; with
    // resident share 0.8 and 1.3 workers per household that is 32.39 households.
    workers += card.conversion[n][static_cast<size_t>(h)] * jobs[n] / (1 - market.unemployment[n]);
  }
  return market.residentShare * workers / market.workers[static_cast<size_t>(h)];
}

EmploymentLandGroups LandGroupsOf(const DramCard& card) {
  EmploymentLandGroups groups;
  groups.known = card.hasGroups;
  // The card numbers categories from 1, and these become 0-based indices.
  for (int k : card.firstGroup) groups.basic.push_back(k - 1);
  for (int k : card.secondGroup) groups.commercial.push_back(k - 1);
  return groups;
}

void NoteStartAndEndYears(const HouseholdInputs& in, std::vector<std::string>* notes) {
  if (in.households.year != in.card.preamble.startYear) {
    notes->push_back(std::string(names::kStartHouseholds) + " is of " + std::to_string(in.households.year) + "; the period starts in " +
                     std::to_string(in.card.preamble.startYear) + ".");
  }
  if (in.employment.year != in.card.preamble.endYear) {
    notes->push_back(std::string(names::kEmploymentForecast) + " is of " + std::to_string(in.employment.year) + "; the period ends in " +
                     std::to_string(in.card.preamble.endYear) + ".");
  }
}

// Households per job: the households of every category that the forecast jobs
// of each workplace zone call for.
CategoryZoneMatrix HouseholdsAtWorkplaces(const HouseholdInputs& in, const LabourMarket& market) {
  const int zones = in.card.zoneCount, nh = in.card.householdCategories, ne = in.card.employmentCategories;
  CategoryZoneMatrix demand(nh, zones);
  // One buffer is reused for every zone, holding that zone's forecast jobs by category.
  std::vector<double> zoneJobs(static_cast<size_t>(ne));
  for (int z = 0; z < zones; ++z) {
    for (int n = 0; n < ne; ++n) zoneJobs[static_cast<size_t>(n)] = in.employment.Jobs(z, n);
    for (int h = 0; h < nh; ++h) demand(h, z) = HouseholdsCalledFor(in.card, market, h, zoneJobs);
  }
  return demand;
}

// The regional households: with TRIP_GEN those the jobs call for, each
// category its own; else the projected population at the start's persons per
// household, shared by the categories as their start households grow with
// their demand (so that a conversion matrix that does not reproduce the
// start's mix exactly does not jolt the categories).
void RegionalHouseholds(const HouseholdInputs& in, const LabourMarket& market, const CategoryZoneMatrix& demand, HouseholdAllocation* result) {
  const DramCard& card = in.card;
  const int nh = card.householdCategories, ne = card.employmentCategories;
  for (const ZoneHouseholds& zone : in.households.zones) {
    result->startHouseholds += zone.HouseholdTotal();
    result->startPopulation += zone.population;
  }
  // Both totals must be positive, because the population projection below divides by
  // startPopulation and the share fallback divides by startHouseholds.
  if (result->startPopulation <= 0 || result->startHouseholds <= 0) {
    throw ModelInputError(std::string(names::kStartHouseholds) +
                          " holds no population or no households, so the persons per household of the start year cannot be found.");
  }
  // This holds the start's persons per household fixed. For example, 40,000 households for 100,000
  // people with a projection of 110,000 gives 44,000 households.
  result->populationHouseholds = result->startHouseholds * card.projectedPopulation / result->startPopulation;

  std::vector<double> startJobs(static_cast<size_t>(ne), 0.0);
  // Start jobs come from the household table's own zone.jobs, because in.employment already holds
  // the forecast of the period's end.
  for (const ZoneHouseholds& zone : in.households.zones) {
    for (int n = 0; n < ne; ++n) startJobs[static_cast<size_t>(n)] += zone.jobs[static_cast<size_t>(n)];
  }
  std::vector<double> growthWeight;
  double allCalledFor = 0;
  for (int h = 0; h < nh; ++h) {
    HouseholdCategoryOutcome outcome;
    outcome.startTotal = in.households.CategoryTotal(h);
    outcome.demand = demand.CategoryTotal(h);
    outcome.startDemand = HouseholdsCalledFor(card, market, h, startJobs);
    // Without demand at the start there is nothing to measure growth against: the category keeps its share.
    growthWeight.push_back(outcome.startDemand > 0 ? outcome.startTotal * outcome.demand / outcome.startDemand : outcome.startTotal);
    allCalledFor += outcome.demand;
    result->categories.push_back(outcome);
  }
  const double allDemand = SumOf(growthWeight);
  result->householdsFromJobs = card.use.householdsFromJobs;
  // Writing the test as !(allCalledFor > 0) also treats a NaN total as no demand.
  if (card.use.householdsFromJobs && !(allCalledFor > 0)) {
    result->householdsFromJobs = false;
    result->notes.push_back("TRIP_GEN asks for the households the jobs call for, but the conversion matrix calls for none: the households follow "
                            "the projected population instead.");
  }
  result->targetHouseholds = result->householdsFromJobs ? allCalledFor : result->populationHouseholds;
  for (int h = 0; h < nh; ++h) {
    HouseholdCategoryOutcome& outcome = result->categories[static_cast<size_t>(h)];
    if (result->householdsFromJobs) {
      outcome.target = outcome.demand;
    } else {
      // When the growth weights sum to zero, each category takes its start share; startHouseholds
      // is positive here because of the check above.
      const double share = allDemand > 0 ? growthWeight[static_cast<size_t>(h)] / allDemand : outcome.startTotal / result->startHouseholds;
      outcome.target = result->targetHouseholds * share;
    }
  }
}

// Jobs that serve the population, which draw households to their zones (BET4):
// the card's second employment group, every category without groups.
std::vector<double> PopulationServingJobs(const HouseholdInputs& in) {
  std::vector<int> serving;
  if (in.card.hasGroups) {
    // The second group's card numbers are 1-based and are converted to 0-based indices.
    for (int k : in.card.secondGroup) serving.push_back(k - 1);
  } else {
    for (int n = 0; n < in.card.employmentCategories; ++n) serving.push_back(n);
  }
  std::vector<double> jobs(static_cast<size_t>(in.card.zoneCount), 0.0);
  for (int z = 0; z < in.card.zoneCount; ++z) {
    for (int n : serving) jobs[static_cast<size_t>(z)] += in.employment.Jobs(z, n);
  }
  return jobs;
}

void NoteSwitches(const DramSwitches& use, std::vector<std::string>* notes) {
  if (!use.useKFactors) notes->push_back("IFKK is 0: the K-factors of DKFAC.BIN are left out.");
  if (!use.kFactorsInAttractiveness && use.useKFactors) {
    notes->push_back("KFAC_ATT is 0: the K-factors weigh the households each zone draws, outside the competition of the zones.");
  }
  if (!use.lagHouseholds) notes->push_back("ILAGV is 0: the start households (LagHH) are left out.");
}

// Where households locate: each category's attractiveness W_i from the land
// and household mix of `state` (the start, or the previous land-use pass),
// then every interaction term in one sweep over the impedances; the term is
// scaled to the category's start households (after the K-factors when they
// weigh what each zone draws), mixed with the start households by LagHH and
// scaled to the category's target.
CategoryZoneMatrix LocateHouseholds(const HouseholdInputs& in, const ImpedanceTerms& impedance, const HouseholdTable& state,
                                    const CategoryZoneMatrix& demand, const std::vector<double>& servingJobs, HouseholdAllocation* result,
                                    std::vector<std::string>* notes) {
  const DramCard& card = in.card;
  const DramSwitches& use = card.use;
  const int zones = card.zoneCount, nh = card.householdCategories;
  std::vector<CategoryInteraction> interactions;
  std::vector<int> interacting;  // the category of each interaction
  for (int h = 0; h < nh; ++h) {
    const DramCoefficients& c = card.coefficients[static_cast<size_t>(h)];
    HouseholdCategoryOutcome& outcome = result->categories[static_cast<size_t>(h)];
    // With the lag switch off, LagHH is 0 and the interaction term takes the whole category.
    outcome.lagHH = use.lagHouseholds ? std::clamp(c.lagHH, 0.0, 1.0) : 0.0;
    if (use.lagHouseholds && outcome.lagHH != c.lagHH) {
      notes->push_back("LagHH " + platform::FormatShortestPlain(c.lagHH) + " of household category " + std::to_string(h + 1) + " was taken as " +
                       platform::FormatShortestPlain(outcome.lagHH) + ".");
    }
    // A category with LagHH 1 or no demand builds no interaction. It keeps its start households
    // and only the scaling below applies.
    if (outcome.lagHH < 1 && outcome.demand > 0) {
      std::vector<double> logWeight(static_cast<size_t>(zones));
      for (int z = 0; z < zones; ++z) {
        // K-factors enter attractiveness only when both switches are set. When KFAC_ATT is off
        // they weigh the drawn households after the interaction instead.
        const double k = use.useKFactors && use.kFactorsInAttractiveness ? in.kFactors.At(h, z) : 1.0;
        logWeight[static_cast<size_t>(z)] =
            LogAttractiveness(c, state.zones[static_cast<size_t>(z)], k, use.servingJobsPower, servingJobs[static_cast<size_t>(z)]);
      }
      // The origins are the households each workplace zone calls for, taken from the demand matrix
      // row of category h.
      interactions.push_back({c.alpha, c.beta, demand.CategoryValues(h), WeightsFromLogs(logWeight)});
      interacting.push_back(h);
    }
  }
  // drawnAll[m] belongs to category interacting[m]; it is not const because the K-factor step
  // below scales it in place.
  std::vector<InteractionResult> drawnAll = DrawFromOrigins(impedance, interactions);

  CategoryZoneMatrix located(nh, zones);
  for (int h = 0; h < nh; ++h) {
    HouseholdCategoryOutcome& outcome = result->categories[static_cast<size_t>(h)];
    for (int z = 0; z < zones; ++z) located(h, z) = in.households.zones[static_cast<size_t>(z)].households[static_cast<size_t>(h)];
    const auto found = std::find(interacting.begin(), interacting.end(), h);
    if (found != interacting.end()) {
      InteractionResult& drawn = drawnAll[static_cast<size_t>(found - interacting.begin())];
      if (drawn.unplaced > 0) {
        notes->push_back("Household category " + std::to_string(h + 1) + ": a demand of " + platform::FormatFixedHalfEven(drawn.unplaced, 2) +
                         " households found no zone with attractiveness and was left to the scaling.");
      }
      if (use.useKFactors && !use.kFactorsInAttractiveness) {
        // Multiplying after the draw lets the K-factors shift households between zones without
        // entering the competition among destinations.
        for (int z = 0; z < zones; ++z) drawn.arriving[static_cast<size_t>(z)] *= in.kFactors.At(h, z);
      }
      // The interaction term in households of the start, so that LagHH weighs like with like.
      const double drawnTotal = SumOf(drawn.arriving);
      // For example, a drawn total of 500 against 2,000 start households gives a scale of 4. A
      // category with no start households scales to its target instead, and nothing drawn gives 0.
      const double scale = drawnTotal > 0 ? (outcome.startTotal > 0 ? outcome.startTotal : outcome.target) / drawnTotal : 0.0;
      for (int z = 0; z < zones; ++z) {
        // With LagHH 0.25, a zone with 40 start households and 60 scaled drawn households gets
        // 0.25 × 40 + 0.75 × 60 = 55.
        located(h, z) = outcome.lagHH * located(h, z) + (1 - outcome.lagHH) * drawn.arriving[static_cast<size_t>(z)] * scale;
      }
    }
    outcome.modelTotal = located.CategoryTotal(h);
    // A category whose model total is 0 cannot be scaled and stays at zero.
    if (outcome.modelTotal > 0) {
      for (double& v : located.Category(h)) v *= outcome.target / outcome.modelTotal;
    }
  }
  return located;
}

}  // namespace

// kept is the share of each zone's start stock that must stay. With mostLeaving 0.3 and a target
// of 900 against 1,000 at the start, the decline is 0.1 and kept = 1 - max(0.3, 0.2) = 0.7, so a
// zone with 50 start households keeps at least 35. A decline of 50% or more drives kept to 0.
std::vector<double> KeepExistingStock(const std::vector<double>& located, const std::vector<double>& start, double target,
                                      const std::vector<double>& fallbackWeights, double mostLeaving, int* zonesHeld) {
  const double startTotal = SumOf(start);
  const double decline = startTotal > 0 ? std::max(0.0, 1 - target / startTotal) : 0.0;
  const double kept = std::max(0.0, 1 - std::max(std::clamp(mostLeaving, 0.0, 1.0), 2 * decline));
  std::vector<ShareBounds> bounds(located.size());
  int held = 0;
  for (size_t i = 0; i < located.size(); ++i) {
    bounds[i].lower = std::max(0.0, start[i]) * kept;
    held += located[i] < bounds[i].lower;
  }
  // When no zone falls below its floor, located is returned unchanged and is not rescaled to
  // target.
  if (held == 0) return located;
  // The count adds on top of what is already there, so it totals the held zones over all
  // categories. AllocateHouseholds resets it before each pass.
  if (zonesHeld != nullptr) *zonesHeld += held;
  return ShareInProportion(located, bounds, target, fallbackWeights).values;
}

HouseholdAllocation AllocateHouseholds(const HouseholdInputs& in) {
  CheckInputs(in);
  const DramCard& card = in.card;
  const DramSwitches& use = card.use;
  const int zones = card.zoneCount;
  const int nh = card.householdCategories;
  const int ne = card.employmentCategories;
  HouseholdAllocation result;
  NoteStartAndEndYears(in, &result.notes);

  const ImpedanceTerms impedance(in.impedance);
  if (impedance.RaisedCells() > 0) {
    result.notes.push_back(std::to_string(impedance.RaisedCells()) + " zero impedances were taken as " + platform::FormatShortestPlain(impedance.RaisedTo()) + ".");
  }
  const LabourMarket market = LabourMarketOf(card, &result.notes);
  const CategoryZoneMatrix demand = HouseholdsAtWorkplaces(in, market);
  RegionalHouseholds(in, market, demand, &result);
  const std::vector<double> servingJobs = PopulationServingJobs(in);

  CategoryZoneMatrix jobs(ne, zones);
  for (int n = 0; n < ne; ++n) {
    for (int z = 0; z < zones; ++z) jobs(n, z) = in.employment.Jobs(z, n);
  }
  result.landRelation = LandConsumptionRelation::FromRegressionValues(card.regressionValues);
  EmployedResidentsRule employed;
  employed.fromCard = card.rjpeOption != 0;
  employed.residentShareOfJobs = market.residentShare;
  employed.workersPerHousehold = market.workers;
  NoteSwitches(use, &result.notes);

  std::vector<double> fallbackWeights;
  // Fallback weights are each zone's residential plus vacant land, in the order of the start
  // households.
  for (const ZoneHouseholds& zone : in.households.zones) fallbackWeights.push_back(zone.land.residential + zone.land.vacant);

  // Each land-use pass places the households with the land the previous one developed.
  const HouseholdTable* state = &in.households;
  HouseholdTable previous;
  for (int pass = 1; pass <= use.landUseIterations; ++pass) {
    // Only the last pass's notes are kept (see the insert after DevelopZones), so earlier passes
    // do not repeat them.
    std::vector<std::string> passNotes;
    const CategoryZoneMatrix located = LocateHouseholds(in, impedance, *state, demand, servingJobs, &result, &passNotes);

    AllocationRequest request;
    request.zoneNumbers = in.employment.zoneNumbers;
    request.categoryNames = card.preamble.householdNames;
    request.constraints = card.constraints;
    request.cardName = names::kDramCard;
    request.fallbackZoneWeights = fallbackWeights;
    // Reset here so that zonesHeldByStock reports the final pass only.
    result.zonesHeldByStock = 0;
    request.forecast = located;
    // Each pass builds a fresh request, so targets holds exactly one entry per category.
    for (int h = 0; h < nh; ++h) {
      const HouseholdCategoryOutcome& outcome = result.categories[static_cast<size_t>(h)];
      request.targets.push_back(outcome.target);
      if (!in.keepExistingStock) continue;
      std::vector<double> start(static_cast<size_t>(zones));
      for (int z = 0; z < zones; ++z) start[static_cast<size_t>(z)] = in.households.zones[static_cast<size_t>(z)].households[static_cast<size_t>(h)];
      const std::vector<double> kept =
          KeepExistingStock(located.CategoryValues(h), start, outcome.target, fallbackWeights, use.mostLeaving, &result.zonesHeldByStock);
      // Overwrites the located row with the floored values; when keepExistingStock is off, the
      // request keeps located as is.
      std::copy(kept.begin(), kept.end(), request.forecast.Category(h).begin());
    }
    result.allocation = AllocateWithConstraints(request);
    // Cleared so that DevelopZones reports only this pass's development.
    result.development = {};
    // The land relation is passed only when the landConsumption switch is set; otherwise
    // DevelopZones receives null.
    const DevelopmentInputs development{in.households, result.allocation.values, jobs, LandGroupsOf(card), card.projectedPopulation,
                                        use.landConsumption ? &result.landRelation : nullptr, employed};
    result.forecast = DevelopZones(development, &result.development);
    result.forecast.year = card.preamble.endYear;
    if (pass == use.landUseIterations) result.notes.insert(result.notes.end(), passNotes.begin(), passNotes.end());
    // A copy is kept for the next pass's LocateHouseholds, which reads it through state.
    previous = result.forecast;
    state = &previous;
  }
  return result;
}

}  // namespace forecast::models
