#pragma once

#include <cmath>
#include <cstdlib>
#include <vector>

namespace forecast::inputs {

// The model settings the demo region's databases hold: the same numbers
// reach the cards and the run that settles the demo's base year.
struct DemoEmpalCoefficients {
  double alpha, beta, emp, land, lambda;
};
struct DemoDramCoefficients {
  double alpha, beta, vacDev, perDev, resLand, lagHH;
  std::vector<double> householdMix;  // HH1..HH8
};

// Category k, 1 to 8.
inline DemoEmpalCoefficients DemoEmpalCoefficientsOf(int k) {
  return {0.35 + 0.04 * k, -0.085 - 0.01 * k, 0.55 + 0.05 * (k % 4), 0.18 + 0.03 * (k % 3), 0.62 + 0.03 * (k % 5)};
}

inline DemoDramCoefficients DemoDramCoefficientsOf(int k, int householdCategories) {
  DemoDramCoefficients c{0.9 + 0.05 * k, -0.11 - 0.012 * k, 0.21 + 0.02 * (k % 3), 0.45 - 0.03 * (k % 4), 0.32 + 0.02 * k,
                         0.4 + 0.05 * (k % 3), {}};
  for (int h = 1; h <= 8; ++h) c.householdMix.push_back(h > householdCategories ? 0.0 : (h == k ? 0.85 : 0.12 - 0.01 * std::abs(h - k)));
  return c;
}

// The labour market: unemployment per employment category, workers per
// household per household category, and the conversion matrix row of
// employment category e (workers of each household category per job).
inline double DemoUnemploymentRate(int k) { return 0.03 + 0.005 * k; }

inline double DemoWorkersPerHousehold(int h) { return 1.1 + 0.18 * (h - 1); }

inline std::vector<double> DemoConversionRow(int e, int householdCategories) {
  // Richer jobs, richer households; each row shares a job's worker among the household categories.
  const int nh = householdCategories;
  std::vector<double> weights(8, 0.0);
  double sum = 0;
  for (int h = 1; h <= nh; ++h) {
    weights[static_cast<size_t>(h - 1)] = std::exp(-std::pow((h - 1) - (e - 1) * (nh - 1) / 7.0, 2.0) / 2.0);
    sum += weights[static_cast<size_t>(h - 1)];
  }
  for (double& w : weights) w = std::round(w / sum * 1e4) / 1e4;
  return weights;
}

inline constexpr double kDemoNetCommutationRate = 0.021;
// ATTEN_FACTOR of the attractiveness modification, as the databases hold it.
inline constexpr const char* kDemoAttenuation = "0.5";
inline constexpr double kDemoRjpeOption = 1.0;
// The DRAM card's BET4 and the employment categories of its first (basic) group.
inline constexpr const char* kDemoServingJobsPower = "0.125";
inline constexpr int kDemoBasicCategories = 1;

// The calibration report's 19 values: the fit, then the coefficients and t
// statistics of the land-consumption relation (EMP, HH, LAND, VAC, DEV, RES).
inline constexpr double kDemoRegressionValues[19] = {0.874312, 0.861207, 0.153822, 212.4411, 120.0, -48.21774, 108.4355,
                                                     -0.041873, 0.852438, -0.118871, 0.101256, -0.254107, 0.152946,
                                                     -1.204562, 11.812345, -3.228817, 2.514493, -4.551206, 3.877021};

}  // namespace forecast::inputs
