#pragma once
// The residential land a zone's households take, from the DRAM card's regression values.

#include <string>
#include <vector>

namespace forecast::models {

// The calibrated relation of a zone's residential land to its conditions,
// from the DRAM card's 19 regression values: 1 to 7 the fit (R2, adjusted R2,
// standard error, F, observations, log-likelihood, AIC), 8 to 13 the
// coefficients and 14 to 19 their t statistics, in the order jobs (EMP),
// households (HH), job land (LAND), vacant developable land (VAC), developed
// share of usable land (DEV) and the lagged residential land (RES).
//
// Used in its change form, so that each zone keeps its own calibrated level:
//   ln((1 + R'_i) / (1 + R_i)) =
//     [b1 dln(1 + E_i) + b2 dln(1 + N_i) + b3 dln(1 + L_i) + b4 dln(1 + V_i) + b5 dln(1 + x_i)] / (1 - b6),
// dln the change of the logarithm over the period. Dividing by 1 - b6 gives
// the long-run response of a relation with a lagged term, as a period spans
// several years.
struct LandConsumptionRelation {
  bool usable = false;
  std::string reason;                  // why the relation is not used, for the report
  std::vector<double> coefficients;    // b1 to b5, 0 where not significant
  double lag = 0;                      // b6, 0 where not significant
  std::vector<std::string> dropped;    // names of the coefficients taken as 0

  // Takes a coefficient whose |t| is below 1.96 as 0; refuses the relation when
  // the values are not numbers, when R2 is below 0.2, when fewer than 10 zones
  // were observed, or when the lag is not within 0 to 0.9.
  static LandConsumptionRelation FromRegressionValues(const std::vector<std::string>& values);

  // The zone's residential land at the end of the period, from the start
  // land R and the start and end values of the five conditions.
  double ResidentialLand(double startResidential, const std::vector<double>& startConditions,
                         const std::vector<double>& endConditions) const;
};

}  // namespace forecast::models
