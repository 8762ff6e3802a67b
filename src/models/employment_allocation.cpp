// Allocating each employment category to the zones for one period.
#include "models/employment_allocation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/category_zone_matrix.h"
#include "models/input_consistency.h"
#include "models/model_file_names.h"
#include "models/spatial_interaction.h"
#include "platform/number_text.h"

namespace forecast::models {

namespace {

// Checks the card's dimensions against the start employment, households, impedances and the
// employment-side K-factors. AllocateEmployment calls it before using any of these tables.
void CheckInputs(const EmploymentInputs& in) {
  RequireConsistentAllocationInputs({names::kEmpalCard, in.card.zoneCount, in.card.employmentCategories,
                                     in.card.householdCategories, in.employment, names::kStartEmployment, in.households,
                                     in.impedance, in.kFactors, KFactorSide::Employment});
}

// The origins of the interaction: the zones' households (population-serving
// jobs) and the zones' jobs of all categories (basic jobs), at the start.
struct Origins {
  // Indexed by zone position. Each entry of jobs sums every employment category of that zone.
  std::vector<double> households, jobs;
  double allHouseholds = 0, allJobs = 0;
};

// A zone with 3 jobs of category 0 and 2 of category 1 gets jobs 5. allHouseholds and allJobs are
// the regional sums that AllocateEmployment divides by.
Origins OriginsOf(const EmploymentInputs& in) {
  const int zones = in.card.zoneCount, ne = in.card.employmentCategories;
  Origins origins;
  origins.households.resize(static_cast<size_t>(zones));
  origins.jobs.assign(static_cast<size_t>(zones), 0.0);
  for (int z = 0; z < zones; ++z) {
    const auto i = static_cast<size_t>(z);
    origins.households[i] = in.households.zones[i].HouseholdTotal();
    for (int n = 0; n < ne; ++n) origins.jobs[i] += in.employment.Jobs(z, n);
    origins.allHouseholds += origins.households[i];
    origins.allJobs += origins.jobs[i];
  }
  return origins;
}

// The land open to jobs: commercial + basic + vacant developable.
std::vector<double> JobLandOf(const HouseholdTable& households) {
  std::vector<double> land;
  // Gives one entry per zone of the household table, in that table's order. AllocateEmployment
  // uses it both as the land term of attractiveness and as the fallback zone weights of the
  // constrained allocation.
  for (const ZoneHouseholds& zone : households.zones) land.push_back(zone.land.commercial + zone.land.basic + zone.land.vacant);
  return land;
}

// log W_j = AKFAC ln K_j + Emp (1 - Lambda) ln(E_j + 1) + Land ln L_j.
std::vector<double> LogAttractiveness(const EmpalCoefficients& c, double lambda, double kPower, const EmploymentInputs& in, int n,
                                      const std::vector<double>& jobLand) {
  std::vector<double> logWeight(static_cast<size_t>(in.card.zoneCount));
  // With Emp 0.5 and Lambda 0.4 the power is 0.5 × 0.6 = 0.3.
  const double sizePower = SizeTermPower(c.emp, lambda);
  for (int z = 0; z < in.card.zoneCount; ++z) {
    const double land = jobLand[static_cast<size_t>(z)];
    // A zero Land coefficient skips the logarithm, so a zone with no job land is not sent to 0 ×
    // -infinity. With a nonzero coefficient, zero land goes through LogOrMinusInfinity.
    const double landTerm = c.land == 0 ? 0.0 : c.land * LogOrMinusInfinity(land);
    const double k = in.kFactors.At(n, z);
    // kPower is 0 when IFKFAC is off, which drops the term. Otherwise a K-factor of zero or below
    // makes the zone unattractive with -infinity instead of taking the log of a non-positive
    // number.
    const double kTerm = kPower == 0 ? 0.0 : (k > 0 ? kPower * std::log(k) : -std::numeric_limits<double>::infinity());
    // The +1 keeps a zone with no jobs of category n finite, since log(0 + 1) = 0.
    logWeight[static_cast<size_t>(z)] = kTerm + sizePower * std::log(in.employment.Jobs(z, n) + 1) + landTerm;
  }
  return logWeight;
}

void NoteInputs(const EmploymentInputs& in, const ImpedanceTerms& impedance, double kPower, const Origins& origins,
                std::vector<std::string>* notes) {
  const EmpalCard& card = in.card;
  if (in.employment.year != card.preamble.startYear || in.households.year != card.preamble.startYear) {
    notes->push_back("The start data are of " + std::to_string(in.employment.year) + " (employment) and " + std::to_string(in.households.year) +
                     " (households); the period starts in " + std::to_string(card.preamble.startYear) + ".");
  }
  if (impedance.RaisedCells() > 0) {
    notes->push_back(std::to_string(impedance.RaisedCells()) + " zero impedances were taken as " + platform::FormatShortestPlain(impedance.RaisedTo()) + ".");
  }
  if (!card.useKFactors) notes->push_back("IFKFAC is 0: the K-factors of EKFAC.BIN are left out.");
  if (kPower != 1 && card.useKFactors) notes->push_back("AKFAC is " + platform::FormatShortestPlain(kPower) + ": the K-factors enter raised to it.");
  // This note pairs with the check in AllocateEmployment that sets Lambda to 0 for categories
  // whose origin total is not positive.
  if (origins.allHouseholds <= 0) notes->push_back("The region has no households at the start; employment keeps its start pattern.");
}

}  // namespace

// Clamps Lambda the same way as outcome.lambda, so the power matches the Lambda actually used. For
// example, Lambda 1.5 counts as 1 and gives power 0.
double SizeTermPower(double emp, double lambda) { return emp * (1 - std::clamp(lambda, 0.0, 1.0)); }

EmploymentAllocation AllocateEmployment(const EmploymentInputs& in) {
  CheckInputs(in);
  const EmpalCard& card = in.card;
  const int zones = card.zoneCount;
  const int ne = card.employmentCategories;
  EmploymentAllocation result;
  result.basicCategories = in.basicCategories;

  const ImpedanceTerms impedance(in.impedance);
  const Origins origins = OriginsOf(in);
  const std::vector<double> jobLand = JobLandOf(in.households);
  // Switching IFKFAC off sets the power to 0, and LogAttractiveness then leaves the K term out
  // altogether.
  const double kPower = card.useKFactors ? card.kFactorPower : 0.0;
  NoteInputs(in, impedance, kPower, origins, &result.notes);
  // A linear search over the basic list, run once per category.
  const auto isBasic = [&](int n) { return std::find(in.basicCategories.begin(), in.basicCategories.end(), n) != in.basicCategories.end(); };

  // Each category's attractiveness and origins, then every interaction term in one sweep over the impedances.
  CategoryZoneMatrix forecast(ne, zones);
  std::vector<CategoryInteraction> interactions;
  std::vector<int> interacting;  // the category of each interaction
  for (int n = 0; n < ne; ++n) {
    const EmpalCoefficients& c = card.coefficients[static_cast<size_t>(n)];
    EmploymentCategoryOutcome outcome;
    outcome.startTotal = in.employment.CategoryTotal(n);
    outcome.lambda = std::clamp(c.lambda, 0.0, 1.0);
    if (outcome.lambda != c.lambda) {
      result.notes.push_back("Lambda " + platform::FormatShortestPlain(c.lambda) + " of employment category " + std::to_string(n + 1) + " was taken as " +
                             platform::FormatShortestPlain(outcome.lambda) + ".");
    }
    const bool basic = isBasic(n);
    const double originTotal = basic ? origins.allJobs : origins.allHouseholds;
    // A category whose origins total zero or less keeps its start pattern. Lambda 0 means no
    // interaction is built, so the division by originTotal below never sees zero.
    if (originTotal <= 0) outcome.lambda = 0;
    for (int z = 0; z < zones; ++z) forecast(n, z) = in.employment.Jobs(z, n);
    if (outcome.lambda > 0) {
      CategoryInteraction interaction{c.alpha, c.beta, basic ? origins.jobs : origins.households,
                                      WeightsFromLogs(LogAttractiveness(c, outcome.lambda, kPower, in, n, jobLand))};
      // This is s in the header's formula. For example, 1,000 start jobs over 50,000 households
      // gives 0.02 per household, which turns the origin amounts into jobs.
      const double jobsPerOrigin = outcome.startTotal / originTotal;
      for (double& v : interaction.amount) v *= jobsPerOrigin;
      interactions.push_back(std::move(interaction));
      interacting.push_back(n);
    }
    result.categories.push_back(outcome);
  }
  // spreads comes back in the same order as interactions, so spreads[m] belongs to category
  // interacting[m].
  const std::vector<InteractionResult> spreads = SpreadFromOrigins(impedance, interactions);

  // The interaction term mixed with the start jobs by Lambda, scaled to the projection.
  for (size_t m = 0; m < interacting.size(); ++m) {
    const int n = interacting[m];
    const InteractionResult& spread = spreads[m];
    const double lambda = result.categories[static_cast<size_t>(n)].lambda;
    if (spread.unplaced > 0) {
      result.notes.push_back("Employment category " + std::to_string(n + 1) + ": " + platform::FormatFixedHalfEven(spread.unplaced, 2) +
                             " jobs of the interaction term found no zone with attractiveness and were left to the scaling.");
    }
    // With Lambda 0.3, a zone with 100 start jobs and 200 arriving gets 0.3 × 200 + 0.7 × 100 =
    // 130.
    for (int z = 0; z < zones; ++z) forecast(n, z) = lambda * spread.arriving[static_cast<size_t>(z)] + (1 - lambda) * forecast(n, z);
  }
  for (int n = 0; n < ne; ++n) {
    EmploymentCategoryOutcome& outcome = result.categories[static_cast<size_t>(n)];
    outcome.modelTotal = forecast.CategoryTotal(n);
    const double target = card.projections[static_cast<size_t>(n)];
    // A category whose model total is 0 cannot be scaled and stays at zero here; its projection
    // still goes to AllocateWithConstraints as the target.
    if (outcome.modelTotal > 0) {
      for (double& v : forecast.Category(n)) v *= target / outcome.modelTotal;
    }
  }

  AllocationRequest request;
  request.zoneNumbers = in.employment.zoneNumbers;
  request.categoryNames = card.preamble.employmentNames;
  request.fallbackZoneWeights = jobLand;
  request.constraints = card.constraints;
  request.cardName = names::kEmpalCard;
  request.targets = card.projections;
  request.forecast = std::move(forecast);
  result.allocation = AllocateWithConstraints(request);
  result.forecast.year = card.preamble.endYear;
  result.forecast.categoryCount = ne;
  result.forecast.zoneNumbers = in.employment.zoneNumbers;
  // The result is in EmploymentTable's zone-major layout, filled from the allocation's values
  // indexed as (category, zone).
  result.forecast.jobs.assign(static_cast<size_t>(zones * ne), 0.0);
  for (int n = 0; n < ne; ++n) {
    for (int z = 0; z < zones; ++z) result.forecast.Jobs(z, n) = result.allocation.values(n, z);
  }
  return result;
}

}  // namespace forecast::models
