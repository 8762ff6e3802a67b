#pragma once
// Fitting the zones' K-factors to a region's base year, and measuring the fit.

// Fitting the zone K-factors of EMPAL and DRAM to a region's base year, and
// measuring how far one period with the regional totals held moves its zones.

#include <cmath>
#include <string>
#include <vector>

#include "models/dram_card_reader.h"
#include "models/empal_card_reader.h"
#include "models/employment_table.h"
#include "models/household_table.h"
#include "models/impedance_matrix.h"
#include "models/k_factor_table.h"
#include "models/residual_file.h"

namespace forecast::models {

// One period from the base year with the regional totals held at the base
// year's: the cards' projections are the base year's jobs and population,
// without constraints.
struct HeldPeriod {
  EmpalCard empal;
  DramCard dram;
  EmploymentTable employment;  // the base year
  HouseholdTable households;   // the base year
  ImpedanceMatrix impedance;   // the base year's
  std::vector<int> basicCategories;  // 0-based, from the DRAM card's first group
};

// Sets the cards of `period` to the held totals and leaves out their constraints.
void HoldRegionalTotals(HeldPeriod* period);

// A zone's move in a category over the held period.
struct ZoneMove {
  bool employment = true;
  int category = 0;  // 0-based
  int zone = 0;      // the zone's number
  double start = 0;
  double end = 0;
  double move = 0;  // end / start - 1
};

// The moves of a held period.
struct HeldPeriodMoves {
  std::vector<double> employmentLargest;  // per category: the largest |move| of a zone that had some
  std::vector<double> householdLargest;
  // Every zone category with something at the start, the largest |move| first.
  std::vector<ZoneMove> moves;
  double Largest() const { return moves.empty() ? 0.0 : std::fabs(moves.front().move); }
};

// Runs the held period with the K-factors given (as ATRMODT.EXE makes them)
// and measures the moves as a forecast makes them (the existing stock kept).
HeldPeriodMoves MeasureHeldPeriod(const HeldPeriod& period, const KFactorTable& employmentK, const KFactorTable& householdK);

// What the fit found for one category.
struct CategoryFit {
  bool employment = true;
  int category = 0;  // 0-based
  int iterations = 0;
  double largestMove = 0;   // of a zone that had some, in the last iteration
  double limit = 4;         // the K-factors are within 1 / limit and limit
  std::vector<int> zonesAtLimits;  // zone numbers with some of the category whose K-factor reached a limit
  std::string note;         // why the category cannot be fitted, or what else moves it
};

struct ZoneFit {
  KFactorTable employment;  // K-factors as ATRMODT.EXE must make them (before AKFAC)
  KFactorTable households;
  std::vector<CategoryFit> categories;  // employment categories first
};

// The move below which the fit stops: a tenth of the half percent a held
// region may move in a period.
inline constexpr double kFitTolerance = 0.0005;
inline constexpr int kMostFitIterations = 1000;
// A zone moving more than this in a held period is one the models do not hold.
inline constexpr double kHeldMove = 0.005;

// Fits the K-factors of every category so that the held period moves no zone
// (without the existing stock, which would hide the models' own moves):
// each zone's factor is divided by the share of its start that the
// interaction term gave it, again until no zone moves by more than
// kFitTolerance, with the factors of each category centred (a factor common
// to all zones cancels in every share) and kept within the category's limits;
// a category whose zones with something at the start are kept from being held
// by a limit has its limits widened by factors of 4, and once held drawn in
// to the smallest that hold them (KFactorLimit, as ATRMODT.EXE draws them).
// Zones with nothing of a category take its lower limit.
ZoneFit FitZoneFactors(const HeldPeriod& period);

// The residual rows of one category that make ATRMODT.EXE give the factors
// `k` (zone by zone, in matrix order): observed = the base year's value;
// estimated = observed / K^(1 / ATTEN_FACTOR), 1 where nothing was observed
// (so the zone takes the lower limit).
std::vector<ResidualRow> FittedResiduals(const std::vector<double>& observed, const std::vector<double>& k, double attenuation);

}  // namespace forecast::models
