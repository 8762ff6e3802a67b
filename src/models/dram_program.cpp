// DRAMT, the household allocation program.
#include "models/dram_program.h"

#include <cctype>
#include <cmath>

#include "models/allocation_report.h"
#include "models/card_and_files.h"
#include "models/model_file_names.h"
#include "models/model_files.h"
#include "models/model_program.h"
#include "models/result_sense.h"
#include "platform/number_text.h"

namespace forecast::models {

using platform::FormatFixedHalfEven;

namespace {

// Values are written in shortest plain form, separated by single spaces. An empty vector gives an
// empty string.
std::string JoinedDecimals(const std::vector<double>& values) {
  std::string text;
  for (double v : values) text += (text.empty() ? "" : " ") + platform::FormatShortestPlain(v);
  return text;
}

// The start column comes from the start table's zones and the forecast column from the forecast's
// zones. Start population is the exception: it is taken from result.startPopulation rather than
// summed here.
void ReportPopulationAndLand(ReportLines& report, const DramCard& card, const HouseholdTable& start, const HouseholdAllocation& result) {
  report.Heading("Population and land");
  double population = 0, employed = 0, groupQuarters = 0, startEmployed = 0, startGroupQuarters = 0;
  LandAccount before, after;
  // Adds a zone's land to a running account field by field, so "before" and "after" each total all
  // zones.
  const auto add = [](LandAccount& sum, const LandAccount& land) {
    sum.residential += land.residential;
    sum.commercial += land.commercial;
    sum.basic += land.basic;
    sum.streets += land.streets;
    sum.vacant += land.vacant;
    sum.unusable += land.unusable;
    sum.totalArea += land.totalArea;
  };
  for (const ZoneHouseholds& zone : start.zones) {
    startEmployed += zone.employedResidents;
    startGroupQuarters += zone.groupQuartersPopulation;
    add(before, zone.land);
  }
  for (const ZoneHouseholds& zone : result.forecast.zones) {
    population += zone.population;
    employed += zone.employedResidents;
    groupQuarters += zone.groupQuartersPopulation;
    add(after, zone.land);
  }
  const std::vector<size_t> widths = {30, 16, 16};
  report.Row({"", "Start", "Forecast"}, widths);
  report.Row({"Population", FormatFixedHalfEven(result.startPopulation, 2), FormatFixedHalfEven(population, 2)}, widths);
  report.Row({"Projected population", "", FormatFixedHalfEven(card.projectedPopulation, 2)}, widths);
  report.Row({"Households", FormatFixedHalfEven(result.startHouseholds, 2), FormatFixedHalfEven(result.targetHouseholds, 2)}, widths);
  const DevelopmentSummary& d = result.development;
  report.Row({"Persons per household", FormatFixedHalfEven(d.startPersonsPerHousehold, 4), FormatFixedHalfEven(d.personsPerHousehold, 4)}, widths);
  report.Row({"Employed residents (TEPR)", FormatFixedHalfEven(startEmployed, 2), FormatFixedHalfEven(employed, 2)}, widths);
  report.Row({"Group quarters (GPQRS)", FormatFixedHalfEven(startGroupQuarters, 2), FormatFixedHalfEven(groupQuarters, 2)}, widths);
  report.Row({"Residential acres", FormatFixedHalfEven(before.residential, 2), FormatFixedHalfEven(after.residential, 2)}, widths);
  report.Row({"Commercial acres", FormatFixedHalfEven(before.commercial, 2), FormatFixedHalfEven(after.commercial, 2)}, widths);
  report.Row({"Basic acres", FormatFixedHalfEven(before.basic, 2), FormatFixedHalfEven(after.basic, 2)}, widths);
  report.Row({"Streets acres", FormatFixedHalfEven(before.streets, 2), FormatFixedHalfEven(after.streets, 2)}, widths);
  report.Row({"Vacant developable acres", FormatFixedHalfEven(before.vacant, 2), FormatFixedHalfEven(after.vacant, 2)}, widths);
  report.Row({"Unusable acres", FormatFixedHalfEven(before.unusable, 2), FormatFixedHalfEven(after.unusable, 2)}, widths);
  report.Row({"Total area", FormatFixedHalfEven(before.totalArea, 2), FormatFixedHalfEven(after.totalArea, 2)}, widths);
  report.Line(card.hasGroups ? "Jobs of the card's first employment group build on basic land, the second group on commercial land."
                             : "The card has no employment groups: all jobs build on commercial and basic land together.");
  report.Line("Land taken: " + FormatFixedHalfEven(d.residentialAdded, 2) + " residential, " + FormatFixedHalfEven(d.commercialAdded, 2) + " commercial, " +
              FormatFixedHalfEven(d.basicAdded, 2) + " basic acres; given back to vacant: " + FormatFixedHalfEven(d.residentialReturned, 2) + " residential, " +
              FormatFixedHalfEven(d.jobLandReturned, 2) + " commercial and basic acres.");
  const LandConsumptionRelation& relation = result.landRelation;
  // IFLAND 0 is tested first, so it takes precedence over the relation's own state. Start-density
  // land is reported both when IFLAND is 0 and when the relation is unusable, each with its own
  // reason.
  if (!card.use.landConsumption) {
    report.Line("IFLAND is 0: residential land follows households at each zone's start density.");
  } else if (!relation.usable) {
    report.Line("The land-consumption relation is not used (" + relation.reason + "): residential land follows households at each zone's start density.");
  } else {
    std::string coefficients;
    // The five labels name relation.coefficients[0] to [4] in that order.
    const char* names[5] = {"EMP", "HH", "LAND", "VAC", "DEV"};
    for (size_t k = 0; k < 5; ++k) coefficients += std::string(k ? ", " : "") + names[k] + " " + platform::FormatShortestPlain(relation.coefficients[k]);
    report.Line("Residential land follows the land-consumption relation: " + coefficients + ", lag RES " + platform::FormatShortestPlain(relation.lag) + ".");
    // Terms the relation dropped for a weak t statistic are listed, comma-separated, only when
    // there are any.
    if (!relation.dropped.empty()) {
      std::string dropped;
      for (const std::string& name : relation.dropped) dropped += (dropped.empty() ? "" : ", ") + name;
      report.Line("Taken as 0 for a t statistic below 1.96: " + dropped + ".");
    }
  }
  // This note and the two that follow appear only when their count or list is non-empty.
  if (d.zonesOutOfVacantLand > 0) {
    report.Line(std::to_string(d.zonesOutOfVacantLand) +
                " zones had less vacant developable land than their growing uses asked for: households and jobs shared it by the land "
                "each holds, and what did not fit was housed at a higher density on the land the zone already had.");
  }
  if (result.zonesHeldByStock > 0) {
    report.Line(std::to_string(result.zonesHeldByStock) +
                " zone categories kept the households of their existing housing above what the model placed there; the other zones "
                "shared the rest of the growth.");
  }
  if (!d.zonesWithOddTotalArea.empty()) {
    std::string zones;
    for (int zone : d.zonesWithOddTotalArea) zones += (zones.empty() ? "" : ", ") + std::to_string(zone);
    report.Line("The recorded total area of zones " + zones + " was not unusable + usable land; it is now.");
  }
}

}  // namespace

// The warning fires when the ratio of after to before moves by more than the tolerance. For
// example, 2.5 to 2.7 gives 0.08, which is above 0.05, so the warning shows 8.0%. A move of
// exactly 5% stays silent, and a start value that is not above zero (zero, negative or NaN) gives
// no warning.
std::vector<std::string> PersonsPerHouseholdWarnings(const HouseholdAllocation& result) {
  const double before = result.development.startPersonsPerHousehold;
  const double after = result.development.personsPerHousehold;
  if (!(before > 0) || std::fabs(after / before - 1) <= kPersonsPerHouseholdTolerance) return {};
  // Constraints count as in force here if the allocation recorded either problems or outcomes.
  const bool bound = !result.allocation.problems.empty() || !result.allocation.outcomes.empty();
  return {"Persons per household move from " + FormatFixedHalfEven(before, 2) + " to " + FormatFixedHalfEven(after, 2) + " (" +
          FormatFixedHalfEven(100 * (after / before - 1), 1) + "%) so that the households the forecast holds house the projected population" +
          (bound ? ", with household constraints in force." : ".")};
}

namespace {

// A factor of 1.125 gives "+12.5%" and 1.0 gives "+0.0%". A factor below 1 gets its minus sign
// from the formatter, so 0.9 gives "-10.0%".
std::string SignedPercent(double factor) {
  const double percent = 100 * (factor - 1);
  return (percent >= 0 ? "+" : "") + FormatFixedHalfEven(percent, 1) + "%";
}

}  // namespace

// Each category's growth is compared with all households' growth, and that relative change with
// the category's demand growth relative to all demand. For example, if all households and all
// demand grow by 1.10 while a category grows by 1.40 and its demand by 1.10, then
// (1.40/1.10)/(1.10/1.10) - 1 = 0.27. That is above 0.20, so the category is warned of.
std::vector<std::string> CategoryDepartureWarnings(const DramCard& card, const HouseholdAllocation& result) {
  double start = 0, forecast = 0, startDemand = 0, demand = 0;
  for (int h = 0; h < card.householdCategories; ++h) {
    const HouseholdCategoryOutcome& outcome = result.categories[static_cast<size_t>(h)];
    start += outcome.startTotal;
    forecast += result.forecast.CategoryTotal(h);
    startDemand += outcome.startDemand;
    demand += outcome.demand;
  }
  // If any regional total is not positive, the ratios below would be meaningless, so no warnings
  // are given.
  if (!(start > 0 && forecast > 0 && startDemand > 0 && demand > 0)) return {};
  const double allGrowth = forecast / start, allDemandGrowth = demand / startDemand;
  // Unlike the persons-per-household warning, only outcomes, not problems, mark constraints as in
  // force here.
  const bool bound = !result.allocation.outcomes.empty();
  std::vector<std::string> warnings;
  for (int h = 0; h < card.householdCategories; ++h) {
    const HouseholdCategoryOutcome& outcome = result.categories[static_cast<size_t>(h)];
    // A category without households or demand at the start has no change to measure.
    if (!(outcome.startTotal > 0 && outcome.startDemand > 0 && outcome.demand > 0)) continue;
    const double growth = result.forecast.CategoryTotal(h) / outcome.startTotal;
    const double demandGrowth = outcome.demand / outcome.startDemand;
    if (std::fabs((growth / allGrowth) / (demandGrowth / allDemandGrowth) - 1) <= kCategoryDepartureTolerance) continue;
    std::string cause;
    // The TRIP_GEN explanation takes precedence over the constraint note when both apply.
    if (result.householdsFromJobs) {
      cause = " With TRIP_GEN 1 each category is set to the households its jobs call for, and the start holds " +
              FormatFixedHalfEven(outcome.startTotal, 2) + " of them where the start's jobs call for " + FormatFixedHalfEven(outcome.startDemand, 2) +
              ": check the conversion matrix and the workers per household against the base year, or set TRIP_GEN to 0.";
    } else if (bound) {
      cause = " Household constraints are in force.";
    }
    // CategoryOfDepartureWarning reads the category from the digits right after the lead, so it
    // only recovers a number if the label placed here begins with one.
    warnings.push_back(kCategoryDepartureLead + CategoryLabel(card.preamble.householdNames, h) + " changes by " + SignedPercent(growth) +
                       " in the period (all households " + SignedPercent(allGrowth) + "), while the households its jobs call for change by " +
                       SignedPercent(demandGrowth) + " (all demand " + SignedPercent(allDemandGrowth) + ")." + cause);
  }
  return warnings;
}

// Returns 0 when the text lacks the lead or no digit follows it.
int CategoryOfDepartureWarning(const std::string& warning) {
  const std::string lead = kCategoryDepartureLead;
  if (warning.rfind(lead, 0) != 0) return 0;
  int category = 0;
  // Digits accumulate only while the value is below 100, so at most three are read. "Household
  // category 12 ..." gives 12, while "Household category 1234" stops at 123.
  for (size_t i = lead.size(); i < warning.size() && std::isdigit(static_cast<unsigned char>(warning[i])) && category < 100; ++i) {
    category = category * 10 + (warning[i] - '0');
  }
  return category;
}

// The report runs in this order: the run header with the card's warnings, the computed warnings,
// inputs, coefficients, regional households, the category table, constraints, population and land,
// problems and notes, and the output line.
std::vector<std::string> DramReport(const DramCard& card, const HouseholdTable& start, const HouseholdAllocation& result) {
  ReportLines report;
  ReportRunHeader(report, "DRAM household allocation", card.preamble, card.zoneCount, card.employmentCategories, card.householdCategories,
                  card.constraintCode, card.switches, card.warnings);
  for (const std::string& warning : PersonsPerHouseholdWarnings(result)) report.Line(std::string(kReportWarningPrefix) + warning);
  for (const std::string& warning : CategoryDepartureWarnings(card, result)) report.Line(std::string(kReportWarningPrefix) + warning);
  report.Heading("Inputs");
  report.Line(std::string(names::kDramCard) + "; " + names::kEmploymentForecast + " (end of the period); " + names::kStartHouseholds +
              " (start of the period); " + names::kImpedances + "; DKFAC.BIN");

  report.Heading("Coefficients");
  const std::vector<size_t> coefficientWidths = {14, 10, 10, 10, 10, 10, 10};
  report.Row({"Category", "Alpha", "Beta", "VacDev", "PerDev", "ResLand", "LagHH"}, coefficientWidths);
  for (int h = 0; h < card.householdCategories; ++h) {
    const DramCoefficients& c = card.coefficients[static_cast<size_t>(h)];
    report.Row({CategoryLabel(card.preamble.householdNames, h), FormatFixedHalfEven(c.alpha, 4), FormatFixedHalfEven(c.beta, 4), FormatFixedHalfEven(c.vacDev, 4),
                FormatFixedHalfEven(c.perDev, 4), FormatFixedHalfEven(c.resLand, 4), FormatFixedHalfEven(c.lagHH, 4)},
               coefficientWidths);
  }
  if (result.householdsFromJobs) {
    report.Line("Regional households: " + FormatFixedHalfEven(result.startHouseholds, 2) + " at the start, " + FormatFixedHalfEven(result.targetHouseholds, 2) +
                " called for by the forecast jobs (TRIP_GEN); the projected population at the start's persons per household would give " +
                FormatFixedHalfEven(result.populationHouseholds, 2) + ".");
  } else {
    // Persons per household here is start population over start households, group quarters
    // included.
    report.Line("Regional households: " + FormatFixedHalfEven(result.startHouseholds, 2) + " at the start, " + FormatFixedHalfEven(result.targetHouseholds, 2) +
                " for the projected population at the start's " + FormatFixedHalfEven(result.startPopulation / result.startHouseholds, 4) +
                " persons per household (group quarters included).");
  }
  report.Line("Households per job: unemployment " + JoinedDecimals(card.unemploymentRates) + " (by employment category), workers per household " +
              JoinedDecimals(card.workersPerHousehold) + " (by household category), net commutation rate " + platform::FormatShortestPlain(card.netCommutationRate) +
              ", RJPE option " + platform::FormatShortestPlain(card.rjpeOption) + (card.rjpeOption != 0 ? " (employed residents from the card)" : " (employed residents at each zone's start rate)") + ".");

  report.Heading("Regional households by category");
  const std::vector<size_t> widths = {14, 14, 14, 14, 14, 14, 14, 6};
  report.Row({"Category", "Start", "Start demand", "Demand", "Model", "Target", "Forecast", "Met"}, widths);
  for (int h = 0; h < card.householdCategories; ++h) {
    const HouseholdCategoryOutcome& outcome = result.categories[static_cast<size_t>(h)];
    // Balances are indexed by household category, alongside result.categories.
    const CategoryBalance& balance = result.allocation.balances[static_cast<size_t>(h)];
    report.Row({CategoryLabel(card.preamble.householdNames, h), FormatFixedHalfEven(outcome.startTotal, 2), FormatFixedHalfEven(outcome.startDemand, 2),
                FormatFixedHalfEven(outcome.demand, 2),
                FormatFixedHalfEven(outcome.modelTotal, 2), FormatFixedHalfEven(balance.target, 2), FormatFixedHalfEven(balance.achieved, 2), balance.reached ? "yes" : "NO"},
               widths);
  }
  report.Line("Demand: households the jobs call for through the conversion matrix, at the start and at the end of the period.");
  report.Line(result.householdsFromJobs ? "Target: the households the jobs call for in each category (TRIP_GEN 1)."
                                        : "Target: the regional households, shared by the start households of each category grown with its demand.");
  report.Line("Model: the total before scaling to the target.");

  ReportConstraints(report, result.allocation, card.constraintCode, card.preamble.householdNames);
  ReportPopulationAndLand(report, card, start, result);
  ReportProblemsAndNotes(report, result.allocation, result.notes);
  report.Heading("Output");
  report.Line(std::string(names::kHouseholdForecast) + ": households, population and land of " + std::to_string(result.forecast.year) +
              " in " + std::to_string(result.forecast.ZoneCount()) + " zones.");
  return report.Lines();
}

void RunDramProgram(const std::filesystem::path& folder) {
  // RunModelStep is given both output names. Inside, the forecast is checked against the input
  // extremes before any file is written, and the household table is written before the report.
  RunModelStep(folder, {names::kHouseholdForecast, names::kDramReport}, [&] {
    const auto [card, in] =
        ReadCardAndFiles(folder, names::kDramCard, ParseDramCard, names::kEmploymentForecast, KFactorSide::Households);
    const HouseholdAllocation result = AllocateHouseholds({card, in.employment, in.households, in.impedance, in.kFactors});
    RequireSensible(result.forecast, names::kHouseholdForecast, in.extremes);
    WriteHouseholdTable(folder / names::kHouseholdForecast, result.forecast);
    WriteOutputLines(folder / names::kDramReport, DramReport(card, in.households, result));
  });
}

}  // namespace forecast::models
