// The readable report of an allocation program and the warnings it raises.
#include "models/allocation_report.h"

#include "platform/number_text.h"

namespace forecast::models {

// Turns a zero-based category into its one-based number and its name, and uses "Cat" plus that
// number when the name is missing or blank; e.g. category 2 with two names gives "3 Cat3". A
// negative category becomes a huge index, so it also falls back.
std::string CategoryLabel(const std::vector<std::string>& names, int category) {
  const auto index = static_cast<size_t>(category);
  const std::string name = index < names.size() && !names[index].empty() ? names[index] : "Cat" + std::to_string(category + 1);
  return std::to_string(category + 1) + " " + name;
}

void ReportRunHeader(ReportLines& report, const std::string& heading, const CardPreamble& preamble, int zones, int employmentCategories,
                     int householdCategories, int constraintCode, const std::string& switches, const std::vector<std::string>& warnings) {
  report.Line(heading);
  report.Line(preamble.title);
  report.Line("Run and period: " + preamble.runLine + " (" + std::to_string(preamble.startYear) + " to " +
              std::to_string(preamble.endYear) + ")");
  report.Line("Zones: " + std::to_string(zones) + "   Employment categories: " + std::to_string(employmentCategories) +
              "   Household categories: " + std::to_string(householdCategories) + "   Constraint code: " + std::to_string(constraintCode));
  report.Line("Switches as on the card: " + switches);
  // Each starts with "WARNING:" so that the forecast run can pass it on to the planner.
  for (const std::string& warning : warnings) report.Line(std::string(kReportWarningPrefix) + warning);
}

void ReportConstraints(ReportLines& report, const ConstrainedAllocation& allocation, int constraintCode,
                       const std::vector<std::string>& names) {
  report.Heading("Constraints");
  // A code that gives no kinds is reported as "none" and does not fail.
  const auto kinds = ConstraintKindsOfCode(constraintCode);
  std::string inForce;
  for (ConstraintKind kind : kinds ? *kinds : std::vector<ConstraintKind>{}) {
    // Joins the kind names with ", " and puts no separator before the first.
    inForce += (inForce.empty() ? "" : ", ") + std::string(ConstraintKindName(kind));
  }
  report.Line("Types in force: " + (inForce.empty() ? std::string("none") : inForce));
  if (allocation.outcomes.empty()) {
    report.Line("No constraint rows.");
    return;
  }
  // Seven widths, one for each column of the header row and of every constraint row below.
  const std::vector<size_t> widths = {6, 6, 12, 14, 12, 14, 14};
  report.Row({"Line", "Zone", "Type", "Category", "Value", "Before", "After"}, widths);
  for (const ConstraintOutcome& outcome : allocation.outcomes) {
    const LocationConstraint& c = outcome.constraint;
    // A constraint's category is one-based and CategoryLabel takes zero-based, hence the -1. A
    // zone total covers all categories, so it gets no label.
    const std::string category = c.kind == ConstraintKind::ZoneTotal ? "all" : CategoryLabel(names, c.category - 1);
    // The card value is printed in its shortest plain form; the before and after amounts are
    // printed to 4 decimals with half-even rounding.
    report.Row({std::to_string(c.cardLine), std::to_string(c.zone), ConstraintKindName(c.kind), category, platform::FormatShortestPlain(c.value),
                platform::FormatFixedHalfEven(outcome.before, 4), platform::FormatFixedHalfEven(outcome.after, 4)},
               widths);
    if (!outcome.note.empty()) report.Line("      " + outcome.note);
  }
}

void ReportProblemsAndNotes(ReportLines& report, const ConstrainedAllocation& allocation, const std::vector<std::string>& notes) {
  report.Heading("Totals and constraints that could not be met");
  // The all-met line appears only when there are no problems. The notes get their own heading only
  // when there is at least one.
  if (allocation.problems.empty()) report.Line("None: every regional total and every constraint is met.");
  for (const std::string& problem : allocation.problems) report.Line(problem);
  if (!notes.empty()) {
    report.Heading("Notes");
    for (const std::string& note : notes) report.Line(note);
  }
}

}  // namespace forecast::models
