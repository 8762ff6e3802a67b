// The travel-cost function and the interaction it gives between zones.
#include "models/spatial_interaction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/parallel_halves.h"
#include "models/vector_exp.h"
#include "models/vector_scan.h"

namespace forecast::models {

ImpedanceTerms::ImpedanceTerms(const ImpedanceMatrix& matrix) : zones_(matrix.zoneCount), cost_(matrix.values) {
  const ValueRange range = RangeOfValues(cost_.data(), cost_.size());
  raisedCells_ = static_cast<int>(range.notPositive);
  largestCost_ = range.largest;
  raisedTo_ = std::isfinite(range.smallestPositive) ? range.smallestPositive / 2 : 1.0;
  smallestCost_ = raisedCells_ > 0 ? raisedTo_ : range.smallestPositive;
  if (!(largestCost_ > 0)) largestCost_ = raisedTo_;
}

double ImpedanceTerms::Shift(double alpha, double beta) const {
  // At either end of the range, or at c = -alpha / beta where the curve has its top inside it.
  const auto exponent = [&](double cost) { return alpha * std::log(cost) + beta * cost; };
  double shift = std::max(exponent(smallestCost_), exponent(largestCost_));
  if (alpha > 0 && beta < 0 && -alpha / beta > smallestCost_ && -alpha / beta < largestCost_) shift = std::max(shift, exponent(-alpha / beta));
  return shift;
}

void ImpedanceTerms::CostRow(size_t origin, double* cost, double* logCost) const {
  const auto zones = static_cast<size_t>(zones_);
  const double* c = cost_.data() + origin * zones;
  const double raised = raisedTo_;
  for (size_t j = 0; j < zones; ++j) cost[j] = c[j] > 0 ? c[j] : raised;
  LogOf(cost, logCost, zones);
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

namespace {

// Sums gathered by the two halves of the origins, added in a fixed order.
struct HalfSums {
  std::vector<double> sums[2];
  HalfSums(size_t categories, size_t zones) {
    for (std::vector<double>& half : sums) half.assign(categories * zones, 0.0);
  }
  double* Of(size_t half, size_t category, size_t zones) { return sums[half].data() + category * zones; }
  double Total(size_t category, size_t zones, size_t j) const { return sums[0][category * zones + j] + sums[1][category * zones + j]; }
};

// sum += factor * row; the rows never overlap, which lets the compiler take
// several at a time (no fused multiply-add: the same bits everywhere).
__attribute__((target_clones("avx512f", "avx2", "default"))) void AddScaled(double* __restrict sum, double factor,
                                                                             const double* __restrict row, size_t n) {
  for (size_t j = 0; j < n; ++j) sum[j] += factor * row[j];
}

// sum of a[j] b[j] in sixteen running sums, j taken by its remainder over
// 16, added pairwise in a fixed order: several products per instruction
// without each waiting for the last, and the same bits whatever instructions
// the processor has.
__attribute__((target_clones("avx512f", "avx2", "default"))) double Dot(const double* __restrict a, const double* __restrict b, size_t n) {
  constexpr size_t kLanes = 16;
  double lane[kLanes] = {};
  size_t j = 0;
  for (; j + kLanes <= n; j += kLanes) {
    for (size_t l = 0; l < kLanes; ++l) lane[l] += a[j + l] * b[j + l];
  }
  for (; j < n; ++j) lane[j % kLanes] += a[j] * b[j];
  for (size_t width = kLanes / 2; width > 0; width /= 2) {
    for (size_t l = 0; l < width; ++l) lane[l] += lane[l + width];
  }
  return lane[0];
}

std::vector<double> Shifts(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories) {
  std::vector<double> shifts;
  for (const CategoryInteraction& c : categories) shifts.push_back(terms.Shift(c.alpha, c.beta));
  return shifts;
}

// visit(half, origin, category, row of deterrences) for every origin and
// category where the category's `needed` values are not 0, the origins in two
// fixed halves on two threads.
template <typename Visit>
void ForEachDeterrenceRow(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories,
                          const std::vector<double>& shifts, std::vector<double> CategoryInteraction::*needed, const Visit& visit) {
  const auto n = static_cast<size_t>(terms.ZoneCount());
  InTwoHalves(n, [&](size_t begin, size_t end) {
    const size_t half = begin == 0 ? 0 : 1;
    std::vector<double> row(n), cost(n), logCost(n);
    for (size_t i = begin; i < end; ++i) {
      bool costRead = false;
      for (size_t k = 0; k < categories.size(); ++k) {
        const CategoryInteraction& c = categories[k];
        if ((c.*needed)[i] == 0) continue;
        if (!costRead) {
          terms.CostRow(i, cost.data(), logCost.data());
          costRead = true;
        }
        // c^alpha exp(beta c), relative to the largest the curve reaches.
        ExpOfLinearTerms(row.data(), logCost.data(), cost.data(), c.alpha, c.beta, shifts[k], n);
        visit(half, i, k, row.data());
      }
    }
  });
}

}  // namespace

std::vector<InteractionResult> SpreadFromOrigins(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories) {
  const auto n = static_cast<size_t>(terms.ZoneCount());
  const size_t count = categories.size();
  const std::vector<double> shifts = Shifts(terms, categories);
  HalfSums gathered(count, n);
  std::vector<char> unreached(count * n, 0);
  ForEachDeterrenceRow(terms, categories, shifts, &CategoryInteraction::amount, [&](size_t half, size_t i, size_t k, const double* row) {
    const double* w = categories[k].weight.data();
    const double reach = Dot(w, row, n);
    if (!(reach > 0)) {
      unreached[k * n + i] = 1;
      return;
    }
    const double factor = categories[k].amount[i] / reach;
    AddScaled(gathered.Of(half, k, n), factor, row, n);
  });
  std::vector<InteractionResult> results(count);
  for (size_t k = 0; k < count; ++k) {
    InteractionResult& result = results[k];
    result.arriving.resize(n);
    for (size_t j = 0; j < n; ++j) result.arriving[j] = categories[k].weight[j] * gathered.Total(k, n, j);
    for (size_t i = 0; i < n; ++i) {
      if (unreached[k * n + i]) result.unplaced += categories[k].amount[i];
    }
  }
  return results;
}

std::vector<InteractionResult> DrawFromOrigins(const ImpedanceTerms& terms, const std::vector<CategoryInteraction>& categories) {
  const auto n = static_cast<size_t>(terms.ZoneCount());
  const size_t count = categories.size();
  const std::vector<double> shifts = Shifts(terms, categories);
  std::vector<InteractionResult> results(count);
  // Each destination's pull over all origins.
  HalfSums pull(count, n);
  ForEachDeterrenceRow(terms, categories, shifts, &CategoryInteraction::weight, [&](size_t half, size_t i, size_t k, const double* row) {
    AddScaled(pull.Of(half, k, n), categories[k].weight[i], row, n);
  });
  std::vector<double> perPull(count * n, 0.0);
  for (size_t k = 0; k < count; ++k) {
    for (size_t j = 0; j < n; ++j) {
      const double amount = categories[k].amount[j];
      if (amount == 0) continue;
      const double total = pull.Total(k, n, j);
      if (total > 0) perPull[k * n + j] = amount / total;
      else results[k].unplaced += amount;
    }
    results[k].arriving.assign(n, 0.0);
  }
  // What each origin supplies, a sum over its own row. The deterrences are
  // worked out again rather than kept from the first sweep: that is quicker
  // than writing and reading back a zone-by-zone matrix per category.
  ForEachDeterrenceRow(terms, categories, shifts, &CategoryInteraction::weight, [&](size_t, size_t i, size_t k, const double* row) {
    results[k].arriving[i] = categories[k].weight[i] * Dot(perPull.data() + k * n, row, n);
  });
  return results;
}

}  // namespace forecast::models
