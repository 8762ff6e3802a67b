#pragma once

#include "inputs/forecast_inputs.h"

#include <array>
#include <string>

namespace forecast {

// Regional sums of the period under review and of the period before it, in
// 32-bit floating point as the report computes them.
struct ReviewTotals {
  float previousEmployment = 0, employment = 0;
  float previousHouseholds = 0, households = 0;
  float previousPopulation = 0, population = 0;
  float previousVacantLand = 0, vacantLand = 0;
  float previousDevelopedLand = 0, developedLand = 0;
};

// The review of a run's results: the run chosen, the period captions of that
// run and the regional sums that the report pages share.
struct ReviewState {
  int reviewRunIndex = 0;
  std::array<std::string, kMaxPeriods + 1> periodLabels;
  ReviewTotals reviewTotals;
};

// What the review logic works on: the forecast inputs and the review. The
// inputs are a virtual base, shared with the other parts of the session that
// build on them.
struct ReviewSession : virtual ForecastInputs, ReviewState {
  // Never copied or moved, like the session that holds it: a defaulted
  // assignment would reach the shared inputs more than once.
  ReviewSession() = default;
  ReviewSession(const ReviewSession&) = delete;
  ReviewSession& operator=(const ReviewSession&) = delete;
};

}  // namespace forecast
