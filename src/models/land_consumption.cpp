// The residential land a zone's households take, from the DRAM card's regression values.
#include "models/land_consumption.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/number_text.h"

namespace forecast::models {

namespace {
// In the order of b1 to b6; they fill the dropped list.
constexpr const char* kNames[6] = {"EMP", "HH", "LAND", "VAC", "DEV", "RES"};
constexpr double kSignificantT = 1.96;
}  // namespace

// Each refusal returns at once with usable false and a reason. Indices: numbers[0] is R2, [4] the
// observations, [7..12] the coefficients, [13..18] their t statistics.
LandConsumptionRelation LandConsumptionRelation::FromRegressionValues(const std::vector<std::string>& values) {
  LandConsumptionRelation relation;
  if (values.size() != 19) {
    relation.reason = "the card does not hold the 19 regression values";
    return relation;
  }
  std::vector<double> numbers;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::optional<double> number = platform::ParseNumber(values[i]);
    if (!number) {
      relation.reason = "regression value " + std::to_string(i + 1) + " (\"" + values[i] + "\") is not a number";
      return relation;
    }
    numbers.push_back(*number);
  }
  if (numbers[0] < 0.2) {
    relation.reason = "its R2 of " + platform::FormatShortestPlain(numbers[0]) + " is below 0.2";
    return relation;
  }
  if (numbers[4] < 10) {
    relation.reason = "it was fitted to " + platform::FormatShortestPlain(numbers[4]) + " observations, fewer than 10";
    return relation;
  }
  // A coefficient is kept only when |t| ≥ 1.96. For example, a VAC t of 1.5 makes b[3] 0 and lists
  // "VAC" as dropped; a coefficient already 0 is not listed.
  std::vector<double> b(6);
  for (size_t k = 0; k < 6; ++k) {
    const bool significant = std::fabs(numbers[13 + k]) >= kSignificantT;
    b[k] = significant ? numbers[7 + k] : 0.0;
    if (!significant && numbers[7 + k] != 0) relation.dropped.push_back(kNames[k]);
  }
  // Checked after the significance test, so an insignificant lag becomes 0 and passes. The 0.9
  // bound keeps 1 - lag at or above 0.1 in ResidentialLand.
  if (b[5] < 0 || b[5] > 0.9) {
    relation.reason = "its lag coefficient RES of " + platform::FormatShortestPlain(b[5]) + " is not within 0 to 0.9";
    return relation;
  }
  relation.coefficients.assign(b.begin(), b.begin() + 5);
  relation.lag = b[5];
  relation.usable = true;
  return relation;
}

// Needs at least five conditions on each side. Negative conditions count as 0, and zero
// coefficients are skipped. Example: b2 0.5, households 100 to 120, lag 0.5, start land 10: change
// 0.5·ln(121/101) = 0.0903, divided by 0.5 gives 0.1807, and 11·e^0.1807 − 1 = 12.18.
double LandConsumptionRelation::ResidentialLand(double startResidential, const std::vector<double>& startConditions,
                                                const std::vector<double>& endConditions) const {
  double change = 0;
  for (size_t k = 0; k < coefficients.size(); ++k) {
    if (coefficients[k] == 0) continue;
    change += coefficients[k] * (std::log1p(std::max(0.0, endConditions[k])) - std::log1p(std::max(0.0, startConditions[k])));
  }
  change /= 1 - lag;
  // The result is clamped at 0, so a strong decline never yields negative land.
  return std::max(0.0, (1 + startResidential) * std::exp(change) - 1);
}

}  // namespace forecast::models
