// EMPALT, the employment allocation program.
#include "models/empal_program.h"

#include "models/allocation_report.h"
#include "models/card_and_files.h"
#include "models/dram_card_reader.h"
#include "models/model_file_names.h"
#include "models/model_files.h"
#include "models/model_program.h"
#include "models/result_sense.h"
#include "platform/app_path.h"
#include "platform/number_text.h"

namespace forecast::models {

using platform::FormatFixedHalfEven;

// Builds the report from the card and the finished allocation without changing either. It indexes
// card.coefficients, result.categories and result.allocation.balances by category up to
// card.employmentCategories, so each must hold at least that many entries.
std::vector<std::string> EmpalReport(const EmpalCard& card, const EmploymentAllocation& result) {
  ReportLines report;
  ReportRunHeader(report, "EMPAL employment allocation", card.preamble, card.zoneCount, card.employmentCategories,
                  card.householdCategories, card.constraintCode, card.switches, card.warnings);
  report.Heading("Inputs");
  report.Line(std::string(names::kEmpalCard) + "; " + names::kStartEmployment + ", " + names::kStartHouseholds + " (start of the period); " +
              names::kImpedances + "; EKFAC.BIN");

  report.Heading("Coefficients");
  const std::vector<size_t> coefficientWidths = {14, 10, 10, 10, 10, 10};
  report.Row({"Category", "Alpha", "Beta", "Emp", "Land", "Lambda"}, coefficientWidths);
  for (int n = 0; n < card.employmentCategories; ++n) {
    const EmpalCoefficients& c = card.coefficients[static_cast<size_t>(n)];
    report.Row({CategoryLabel(card.preamble.employmentNames, n), FormatFixedHalfEven(c.alpha, 4), FormatFixedHalfEven(c.beta, 4), FormatFixedHalfEven(c.emp, 4),
                FormatFixedHalfEven(c.land, 4), FormatFixedHalfEven(c.lambda, 4)},
               coefficientWidths);
  }

  report.Heading("Regional employment by category");
  const std::vector<size_t> widths = {14, 14, 14, 14, 14, 6};
  report.Row({"Category", "Start", "Model", "Projection", "Forecast", "Met"}, widths);
  // Sums across the categories, built up in the loop below and printed as the Total row; that row
  // leaves the Met column blank because reached is known only per category.
  double start = 0, model = 0, projected = 0, forecast = 0;
  for (int n = 0; n < card.employmentCategories; ++n) {
    const EmploymentCategoryOutcome& outcome = result.categories[static_cast<size_t>(n)];
    const CategoryBalance& balance = result.allocation.balances[static_cast<size_t>(n)];
    // Projection is the balance's target and Forecast is what the constrained allocation achieved;
    // "NO" marks a category whose target was not reached.
    report.Row({CategoryLabel(card.preamble.employmentNames, n), FormatFixedHalfEven(outcome.startTotal, 2), FormatFixedHalfEven(outcome.modelTotal, 2),
                FormatFixedHalfEven(balance.target, 2), FormatFixedHalfEven(balance.achieved, 2), balance.reached ? "yes" : "NO"},
               widths);
    start += outcome.startTotal;
    model += outcome.modelTotal;
    projected += balance.target;
    forecast += balance.achieved;
  }
  report.Row({"Total", FormatFixedHalfEven(start, 2), FormatFixedHalfEven(model, 2), FormatFixedHalfEven(projected, 2), FormatFixedHalfEven(forecast, 2), ""}, widths);
  report.Line("Model: the total before scaling to the projection.");

  // The sentence depends only on whether any basic categories were used.
  // BasicCategoriesFromDramCard returns an empty list when the DRAM card is absent, has no groups
  // or cannot be parsed.
  report.Line(result.basicCategories.empty()
                  ? "Every employment category locates near the households (no basic group on the DRAM card)."
                  : "Basic employment (the DRAM card's first group) locates near the region's jobs; the other categories near its households.");
  ReportConstraints(report, result.allocation, card.constraintCode, card.preamble.employmentNames);
  ReportProblemsAndNotes(report, result.allocation, result.notes);
  report.Heading("Output");
  report.Line(std::string(names::kEmploymentForecast) + ": employment of " + std::to_string(result.forecast.year) + " in " +
              std::to_string(result.forecast.ZoneCount()) + " zones.");
  return report.Lines();
}

namespace {

// The employment groups live on the DRAM card, which the forecast run leaves
// beside the EMPAL card. Without a readable one every category serves the population.
std::vector<int> BasicCategoriesFromDramCard(const std::filesystem::path& folder, std::vector<std::string>* notes) {
  // A missing DRAM card does not stop the run: it goes on with no basic categories and leaves a
  // note for the report.
  if (!platform::FindChild(folder, names::kDramCard)) {
    notes->push_back(std::string(names::kDramCard) + " is not beside the card: every employment category locates near households.");
    return {};
  }
  try {
    // A ModelInputError from reading or parsing is caught below, so a bad DRAM card becomes a note
    // instead of a failure; exceptions of any other type still propagate.
    const DramCard dram = ParseDramCard(ReadInputLines(folder, names::kDramCard), names::kDramCard);
    if (!dram.hasGroups) {
      notes->push_back(std::string(names::kDramCard) + " has no employment groups: every employment category locates near households.");
      return {};
    }
    std::vector<int> basic;
    // The card numbers categories from 1, but AllocateEmployment expects 0-based indices, so card
    // category 1 becomes 0.
    for (int k : dram.firstGroup) basic.push_back(k - 1);
    return basic;
  } catch (const ModelInputError& e) {
    notes->push_back(std::string("The employment groups could not be read: ") + e.what() + " Every employment category locates near households.");
    return {};
  }
}

}  // namespace

void RunEmpalProgram(const std::filesystem::path& folder) {
  // RunModelStep is given the two outputs this step produces: the employment forecast table and
  // the report.
  RunModelStep(folder, {names::kEmploymentForecast, names::kEmpalReport}, [&] {
    const auto [card, in] =
        ReadCardAndFiles(folder, names::kEmpalCard, ParseEmpalCard, names::kStartEmployment, KFactorSide::Employment);
    // These notes are collected separately and appended after allocation, because
    // AllocateEmployment builds result.notes from scratch.
    std::vector<std::string> groupNotes;
    const std::vector<int> basic = BasicCategoriesFromDramCard(folder, &groupNotes);
    EmploymentAllocation result = AllocateEmployment({card, in.employment, in.households, in.impedance, in.kFactors, basic});
    result.notes.insert(result.notes.end(), groupNotes.begin(), groupNotes.end());
    // The forecast is checked against the input extremes before the table is written, so the check
    // comes ahead of any output of this step.
    RequireSensible(result.forecast, names::kEmploymentForecast, in.extremes);
    WriteEmploymentTable(folder / names::kEmploymentForecast, result.forecast);
    // The report last: the caller takes it for the sign of success.
    WriteOutputLines(folder / names::kEmpalReport, EmpalReport(card, result));
  });
}

}  // namespace forecast::models
