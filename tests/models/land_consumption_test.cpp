#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "models/land_consumption.h"

namespace forecast::models {
namespace {

// A fit of R2 0.8 over 120 zones with every coefficient significant:
// EMP 0.1, HH 0.6, LAND -0.1, VAC 0.2, DEV -0.3, RES 0.25.
std::vector<std::string> Fitted() {
  return {"0.8", "0.79", "0.1", "100", "120", "-40", "90", "0.1", "0.6", "-0.1", "0.2", "-0.3", "0.25", "3", "9", "-2.5", "4", "-3", "5"};
}

TEST(LandConsumptionTest, TakesTheFitsCoefficientsOrSaysWhyNot) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> change;
    const char* reason;  // "" when the relation is used
  };
  const std::vector<Case> cases = {
      {"a good fit", [](auto&) {}, ""},
      {"a poor fit", [](auto& v) { v[0] = "0.15"; }, "its R2 of 0.15 is below 0.2"},
      {"too few zones", [](auto& v) { v[4] = "8"; }, "it was fitted to 8 observations, fewer than 10"},
      {"a lag of 1", [](auto& v) { v[12] = "1"; }, "its lag coefficient RES of 1 is not within 0 to 0.9"},
      {"a value that is no number", [](auto& v) { v[9] = "n/a"; }, "regression value 10 (\"n/a\") is not a number"},
      {"values missing", [](auto& v) { v.resize(13); }, "the card does not hold the 19 regression values"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> values = Fitted();
    c.change(values);
    const LandConsumptionRelation relation = LandConsumptionRelation::FromRegressionValues(values);
    EXPECT_EQ(relation.usable, std::string(c.reason).empty()) << c.what;
    EXPECT_EQ(relation.reason, c.reason) << c.what;
  }
  std::vector<std::string> weak = Fitted();
  weak[15] = "-1.5";  // LAND not significant
  const LandConsumptionRelation relation = LandConsumptionRelation::FromRegressionValues(weak);
  EXPECT_EQ(relation.coefficients, (std::vector<double>{0.1, 0.6, 0, 0.2, -0.3}));
  EXPECT_EQ(relation.dropped, (std::vector<std::string>{"LAND"}));
  EXPECT_DOUBLE_EQ(relation.lag, 0.25);
}

TEST(LandConsumptionTest, EachConditionMovesResidentialLandByItsCoefficient) {
  const LandConsumptionRelation relation = LandConsumptionRelation::FromRegressionValues(Fitted());
  // Jobs, households, job land, vacant land, developed share at the start.
  const std::vector<double> start = {500, 300, 20, 50, 0.4};
  EXPECT_DOUBLE_EQ(relation.ResidentialLand(40, start, start), 40);
  struct Case {
    size_t condition;
    int direction;  // the sign of the coefficient
  };
  for (const Case& c : std::vector<Case>{{0, +1}, {1, +1}, {2, -1}, {3, +1}, {4, -1}}) {
    std::vector<double> end = start;
    end[c.condition] *= 1.5;
    const double land = relation.ResidentialLand(40, start, end);
    EXPECT_GT(c.direction * (land - 40), 0) << "condition " << c.condition;
  }
  // By hand: 60 % more households, 0.6 ln(481 / 301) / (1 - 0.25).
  std::vector<double> end = start;
  end[1] = 480;
  EXPECT_NEAR(relation.ResidentialLand(40, start, end), 41 * std::exp(0.6 * std::log(481.0 / 301) / 0.75) - 1, 1e-9);
  // A larger lag gives the same change a larger long-run response.
  std::vector<std::string> lagged = Fitted();
  lagged[12] = "0.5";
  EXPECT_GT(LandConsumptionRelation::FromRegressionValues(lagged).ResidentialLand(40, start, end), relation.ResidentialLand(40, start, end));
}

}  // namespace
}  // namespace forecast::models
