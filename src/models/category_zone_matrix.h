#pragma once
// A value for every category in every zone, for the allocation's arithmetic.

#include <cstddef>
#include <numeric>
#include <span>
#include <vector>

namespace forecast::models {

// A value for every category in every zone, a category's zones side by side,
// so that the allocation reads as arithmetic on (category, zone).
class CategoryZoneMatrix {
 public:
  CategoryZoneMatrix() = default;
  CategoryZoneMatrix(int categories, int zones, double value = 0.0)
      : categories_(categories), zones_(zones), values_(static_cast<size_t>(categories) * static_cast<size_t>(zones), value) {}

  int Categories() const { return categories_; }
  int Zones() const { return zones_; }

  double& operator()(int category, int zone) { return values_[Index(category, zone)]; }
  double operator()(int category, int zone) const { return values_[Index(category, zone)]; }

  std::span<double> Category(int category) { return {values_.data() + Index(category, 0), static_cast<size_t>(zones_)}; }
  std::span<const double> Category(int category) const { return {values_.data() + Index(category, 0), static_cast<size_t>(zones_)}; }
  std::vector<double> CategoryValues(int category) const {
    const std::span<const double> row = Category(category);
    return {row.begin(), row.end()};
  }
  double CategoryTotal(int category) const {
    const std::span<const double> row = Category(category);
    return std::accumulate(row.begin(), row.end(), 0.0);
  }

 private:
  size_t Index(int category, int zone) const { return static_cast<size_t>(category) * static_cast<size_t>(zones_) + static_cast<size_t>(zone); }

  int categories_ = 0;
  int zones_ = 0;
  std::vector<double> values_;
};

}  // namespace forecast::models
