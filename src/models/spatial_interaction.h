#pragma once
// The travel-cost function and the interaction it gives between zones.

#include <vector>

#include "models/impedance_matrix.h"

namespace forecast::models {

// The impedances as the travel-cost function uses them. The deterrences are
// taken row by row where they are used, never kept as a matrix: every
// category shares one pass over the impedances and each row's logarithms.
class ImpedanceTerms {
 public:
  // Impedances of zero (the travel model's intrazonal zeros) are taken as
  // half the smallest positive impedance, since c^alpha needs c above zero.
  // The matrix must outlive the terms.
  explicit ImpedanceTerms(const ImpedanceMatrix& matrix);

  int ZoneCount() const { return zones_; }
  int RaisedCells() const { return raisedCells_; }
  double RaisedTo() const { return raisedTo_; }

  // The exponent alpha ln c + beta c that every deterrence is taken
  // relative to: the largest the curve reaches over the impedances' range.
  // It cancels in every share and keeps large coefficients from overflowing.
  double Shift(double alpha, double beta) const;
  // The impedances from one origin to every zone as used (zeros raised), and their logarithms.
  void CostRow(size_t origin, double* cost, double* logCost) const;

 private:
  int zones_ = 0;
  int raisedCells_ = 0;
  double raisedTo_ = 0;
  double smallestCost_ = 1;  // of the impedances as used (zeros raised)
  double largestCost_ = 0;
  const MatrixValues& cost_;  // as given; zeros are raised where they are used
};

// log of a multiplicative term of an attractiveness; -inf (a weight of 0) for 0.
double LogOrMinusInfinity(double value);

// exp of each log weight, scaled so the largest is 1; -inf gives 0.
std::vector<double> WeightsFromLogs(const std::vector<double>& logWeights);

struct InteractionResult {
  std::vector<double> arriving;  // per zone
  double unplaced = 0;           // amount of zones that reach no zone with weight
};

// One category's part in an interaction: f(c) = c^alpha exp(beta c).
struct CategoryInteraction {
  double alpha = 0;
  double beta = 0;
  std::vector<double> amount;  // per zone: at the origins (spread) or the destinations (draw)
  std::vector<double> weight;  // per zone: of the destinations (spread) or the origins (draw)
};

// Origin-constrained, for every category in one sweep over the impedances:
// the amount of each origin i goes to the destinations j in proportion to
// W_j f_ij. Returns what arrives at each destination, in category order.
std::vector<InteractionResult> SpreadFromOrigins(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories);

// Destination-constrained, likewise: the amount of each destination j comes
// from the origins i in proportion to W_i f_ij. Returns what each origin supplies.
std::vector<InteractionResult> DrawFromOrigins(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories);

}  // namespace forecast::models
