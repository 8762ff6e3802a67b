// Scaling the baseline's projected growth for a member of a sweep.
#include "sweeps/member_projections.h"

#include "platform/number_text.h"

#include <algorithm>
#include <cmath>

namespace forecast::sweeps {

namespace {

constexpr size_t kPopulationColumn = 1;       // F2
constexpr size_t kFirstEmploymentColumn = 2;  // F3
constexpr size_t kTotalColumn = 10;           // F11
constexpr size_t kHeadingRows = 3;            // the header and the two heading rows

// A missing cell or text that does not parse as a number counts as 0.
double Count(const std::vector<std::string>& row, size_t column) {
  if (column >= row.size()) return 0;
  return platform::ParseNumber(row[column]).value_or(0.0);
}

}  // namespace

BaseYearTotals BaseYearTotalsOf(const ForecastInputs& region) {
  BaseYearTotals totals;
  totals.population = region.baseHouseholdTotals.population;
  for (size_t k = 0; k < totals.employment.size(); ++k) {
    // Employment category k is read from categories[k + 1], so categories[0] is not used here.
    totals.employment[k] = region.baseEmploymentTotals.categories[k + 1];
  }
  return totals;
}

// The first row holds the table's column names; each later row holds its values as text.
policy::ProjectionRows BaselineProjectionRows(platform::Database& inputDatabase) {
  const platform::QueryResult table = inputDatabase.ReadTable("Projections");
  policy::ProjectionRows rows = {table.columns};
  for (const platform::Row& row : table.rows) {
    std::vector<std::string> cells;
    for (const platform::Value& value : row) cells.push_back(value.ToText());
    rows.push_back(std::move(cells));
  }
  return rows;
}

policy::ProjectionRows MemberProjectionRows(const policy::ProjectionRows& baseline, const BaseYearTotals& base,
                                            const SweepMember& member) {
  policy::ProjectionRows rows = baseline;
  // Baseline and member values of the period before, per column.
  std::array<double, kTotalColumn> before{};
  // before holds the baseline's value of the previous period and scaledBefore the member's; both
  // start at the base-year totals.
  std::array<double, kTotalColumn> scaledBefore{};
  before[kPopulationColumn] = base.population;
  for (size_t k = 0; k < base.employment.size(); ++k) before[kFirstEmploymentColumn + k] = base.employment[k];
  scaledBefore = before;
  // The header and heading rows are kept as the baseline has them.
  for (size_t r = kHeadingRows; r < rows.size(); ++r) {
    const int period = static_cast<int>(r - kHeadingRows) + 1;
    std::vector<std::string>& row = rows[r];
    // Short rows are padded with empty cells so the total column can be written.
    if (row.size() <= kTotalColumn) row.resize(kTotalColumn + 1);
    double total = 0;
    for (size_t c = kPopulationColumn; c < kTotalColumn; ++c) {
      // With a base population of 1000, a baseline of 1100 and a factor of 1.5, the member gets
      // round(1000 + 1.5 × 100) = 1150; a next baseline of 1200 at 1.5 gives 1150 + 150 = 1300.
      const double factor = GrowthFactor(c == kPopulationColumn ? member.populationGrowth : member.employmentGrowth, period);
      const double value = Count(row, c);
      const double scaled = std::max(0.0, std::round(scaledBefore[c] + factor * (value - before[c])));
      // before moves to the baseline value, not the scaled one, so each period scales the
      // baseline's own growth and a factor of 1 reproduces it exactly.
      before[c] = value;
      scaledBefore[c] = scaled;
      if (row[c].empty() && scaled == 0) continue;  // a category the region does not have stays empty
      row[c] = platform::FormatFixed(scaled, 0);
      // Population is left out of the total; only the employment columns are summed.
      if (c >= kFirstEmploymentColumn) total += scaled;
    }
    // The total is written even when every category cell stayed empty, giving "0".
    row[kTotalColumn] = platform::FormatFixed(total, 0);
  }
  return rows;
}

}  // namespace forecast::sweeps
