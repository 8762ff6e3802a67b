#include "models/spatial_interaction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/two_way_split.h"
#include "models/vector_exp.h"

namespace forecast::models {

ImpedanceTerms::ImpedanceTerms(const ImpedanceMatrix& matrix) : zones_(matrix.zoneCount), cost_(matrix.values) {
  double smallest = std::numeric_limits<double>::infinity();
  for (double c : cost_) {
    if (c > 0) smallest = std::min(smallest, c);
  }
  raisedTo_ = std::isfinite(smallest) ? smallest / 2 : 1.0;
  for (double c : cost_) {
    raisedCells_ += c > 0 ? 0 : 1;
    largestCost_ = std::max(largestCost_, c);
  }
  smallestCost_ = raisedCells_ > 0 ? raisedTo_ : smallest;
  if (!(largestCost_ > 0)) largestCost_ = raisedTo_;
  logCost_.resize(cost_.size());
  const auto zones = static_cast<size_t>(zones_);
  InTwoHalves(zones, [&](size_t begin, size_t end) {
    for (size_t i = begin * zones; i < end * zones; ++i) logCost_[i] = std::log(cost_[i] > 0 ? cost_[i] : raisedTo_);
  });
}

void ImpedanceTerms::Deterrence(double alpha, double beta, MatrixValues* out) const {
  const auto zones = static_cast<size_t>(zones_);
  out->resize(cost_.size());
  double* f = out->data();
  const double* c = cost_.data();
  const double* lc = logCost_.data();
  const double raised = raisedTo_;
  // The largest exponent alpha ln c + beta c over the range of the impedances,
  // known without a pass over the matrix: at either end of the range, or at
  // c = -alpha / beta where the curve has its top inside it.
  const auto exponent = [&](double cost) { return alpha * std::log(cost) + beta * cost; };
  double shift = std::max(exponent(smallestCost_), exponent(largestCost_));
  if (alpha > 0 && beta < 0 && -alpha / beta > smallestCost_ && -alpha / beta < largestCost_) shift = std::max(shift, exponent(-alpha / beta));
  // Row by row, so that each row is still in the cache when its exponentials are taken.
  InTwoHalves(zones, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      double* row = f + i * zones;
      const double* rowLog = lc + i * zones;
      const double* rowCost = c + i * zones;
      for (size_t j = 0; j < zones; ++j) row[j] = alpha * rowLog[j] + beta * (rowCost[j] > 0 ? rowCost[j] : raised) - shift;
      ExpInPlace(row, zones);
    }
  });
}

double LogOrMinusInfinity(double value) {
  return value > 0 ? std::log(value) : -std::numeric_limits<double>::infinity();
}

std::vector<double> WeightsFromLogs(const std::vector<double>& logWeights) {
  double largest = -std::numeric_limits<double>::infinity();
  for (double v : logWeights) largest = std::max(largest, v);
  std::vector<double> weights(logWeights.size(), 0.0);
  if (!std::isfinite(largest)) return weights;
  for (size_t i = 0; i < logWeights.size(); ++i) weights[i] = std::exp(logWeights[i] - largest);
  return weights;
}

InteractionResult SpreadFromOrigins(const MatrixValues& deterrence, int zones, const std::vector<double>& amountAtOrigin,
                                    const std::vector<double>& destinationWeight) {
  const auto n = static_cast<size_t>(zones);
  const double* w = destinationWeight.data();
  const double* f = deterrence.data();
  // What each origin sends per unit of W_j f_ij: its amount over its reach.
  std::vector<double> perReach(n, 0.0);
  InTwoHalves(n, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      if (amountAtOrigin[i] == 0) continue;
      const double* row = f + i * n;
      double reach = 0;
      for (size_t j = 0; j < n; ++j) reach += w[j] * row[j];
      perReach[i] = reach > 0 ? amountAtOrigin[i] / reach : 0.0;
    }
  });
  InteractionResult result;
  for (size_t i = 0; i < n; ++i) {
    if (amountAtOrigin[i] != 0 && perReach[i] == 0) result.unplaced += amountAtOrigin[i];
  }
  // Each destination gathers from every origin, the columns split between the threads.
  result.arriving.assign(n, 0.0);
  double* arriving = result.arriving.data();
  InTwoHalves(n, [&](size_t begin, size_t end) {
    for (size_t i = 0; i < n; ++i) {
      const double factor = perReach[i];
      if (factor == 0) continue;
      const double* row = f + i * n;
      for (size_t j = begin; j < end; ++j) arriving[j] += factor * row[j];
    }
    for (size_t j = begin; j < end; ++j) arriving[j] *= w[j];
  });
  return result;
}

InteractionResult DrawFromOrigins(const MatrixValues& deterrence, int zones, const std::vector<double>& amountAtDestination,
                                  const std::vector<double>& originWeight) {
  const auto n = static_cast<size_t>(zones);
  const double* f = deterrence.data();
  // Each destination's pull over all origins, the columns split between the threads, the matrix read row by row.
  std::vector<double> pull(n, 0.0);
  InTwoHalves(n, [&](size_t begin, size_t end) {
    for (size_t i = 0; i < n; ++i) {
      const double w = originWeight[i];
      if (w == 0) continue;
      const double* row = f + i * n;
      for (size_t j = begin; j < end; ++j) pull[j] += w * row[j];
    }
  });
  InteractionResult result;
  std::vector<double> perPull(n, 0.0);
  for (size_t j = 0; j < n; ++j) {
    if (amountAtDestination[j] == 0) continue;
    if (pull[j] > 0) perPull[j] = amountAtDestination[j] / pull[j];
    else result.unplaced += amountAtDestination[j];
  }
  result.arriving.assign(n, 0.0);
  InTwoHalves(n, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const double w = originWeight[i];
      if (w == 0) continue;
      const double* row = f + i * n;
      double sum = 0;
      for (size_t j = 0; j < n; ++j) sum += perPull[j] * row[j];
      result.arriving[i] = w * sum;
    }
  });
  return result;
}

}  // namespace forecast::models
