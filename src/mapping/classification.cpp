#include "mapping/classification.h"

#include "mapping/densities.h"
#include "platform/number_text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace forecast::mapping {

namespace {

// Natural breaks are fitted on at most this many values, evenly spread over
// the sorted values, as desktop GIS programs do, so large layers stay quick.
constexpr size_t kNaturalBreaksSample = 1000;

std::vector<double> Defined(const std::vector<double>& values) {
  std::vector<double> defined;
  for (double value : values) {
    if (!IsNoData(value)) defined.push_back(value);
  }
  std::sort(defined.begin(), defined.end());
  return defined;
}

std::vector<double> Quantiles(const std::vector<double>& sorted, int classes) {
  std::vector<double> bounds = {sorted.front()};
  for (int i = 1; i < classes; ++i) {
    const double position = static_cast<double>(sorted.size() - 1) * i / classes;
    const size_t below = static_cast<size_t>(std::floor(position));
    const double fraction = position - static_cast<double>(below);
    const double value = below + 1 < sorted.size()
                             ? sorted[below] + fraction * (sorted[below + 1] - sorted[below])
                             : sorted[below];
    bounds.push_back(value);
  }
  bounds.push_back(sorted.back());
  return bounds;
}

std::vector<double> EqualIntervals(double low, double high, int classes) {
  std::vector<double> bounds;
  for (int i = 0; i <= classes; ++i) bounds.push_back(i == classes ? high : low + (high - low) * i / classes);
  return bounds;
}

// Fisher-Jenks: the classes that minimise the sum of squared deviations within classes.
std::vector<double> NaturalBreaks(const std::vector<double>& sorted, int classes) {
  std::vector<double> data;
  if (sorted.size() > kNaturalBreaksSample) {
    for (size_t i = 0; i < kNaturalBreaksSample; ++i) {
      data.push_back(sorted[i * (sorted.size() - 1) / (kNaturalBreaksSample - 1)]);
    }
  } else {
    data = sorted;
  }
  const size_t n = data.size();
  const size_t k = static_cast<size_t>(classes);
  // lower[i][j]: first index (1-based) of the last class when the first i values form j classes.
  std::vector<std::vector<size_t>> lower(n + 1, std::vector<size_t>(k + 1, 1));
  std::vector<std::vector<double>> cost(n + 1, std::vector<double>(k + 1, std::numeric_limits<double>::infinity()));
  for (size_t j = 1; j <= k; ++j) cost[1][j] = 0;
  for (size_t i = 2; i <= n; ++i) {
    double sum = 0, squares = 0;
    for (size_t m = 1; m <= i; ++m) {
      const size_t start = i - m + 1;  // the last class runs from start to i
      const double value = data[start - 1];
      sum += value;
      squares += value * value;
      const double deviation = squares - sum * sum / static_cast<double>(m);
      if (start == 1) {
        cost[i][1] = deviation;
        lower[i][1] = 1;
        continue;
      }
      for (size_t j = 2; j <= k; ++j) {
        if (cost[start - 1][j - 1] + deviation <= cost[i][j]) {
          cost[i][j] = cost[start - 1][j - 1] + deviation;
          lower[i][j] = start;
        }
      }
    }
  }
  std::vector<double> bounds(k + 1);
  bounds[k] = data[n - 1];
  bounds[0] = data[0];
  size_t end = n;
  for (size_t j = k; j >= 2; --j) {
    const size_t start = lower[end][j];
    bounds[j - 1] = data[start - 2];
    end = start - 1;
  }
  return bounds;
}

// Repeated upper bounds would make empty classes. The lowest value may equal
// the first upper bound: that class holds only the lowest value.
std::vector<double> Distinct(std::vector<double> bounds) {
  bounds.erase(std::unique(bounds.begin() + 1, bounds.end()), bounds.end());
  return bounds;
}

}  // namespace

bool ParseClassMethod(const std::string& text, ClassMethod* method) {
  if (text == "quantile") *method = ClassMethod::Quantile;
  else if (text == "equal") *method = ClassMethod::EqualInterval;
  else if (text == "jenks") *method = ClassMethod::NaturalBreaks;
  else return false;
  return true;
}

std::string ClassMethodName(ClassMethod method) {
  switch (method) {
    case ClassMethod::Quantile: return "quantiles";
    case ClassMethod::EqualInterval: return "equal intervals";
    case ClassMethod::NaturalBreaks: return "natural breaks";
  }
  return "";
}

bool IsNoData(double value) { return !std::isfinite(value) || value == kUndefinedDensity; }

std::vector<double> ClassBounds(const std::vector<double>& values, ClassMethod method, int classes) {
  const std::vector<double> sorted = Defined(values);
  if (sorted.empty()) return {};
  classes = std::clamp(classes, 1, 9);
  if (sorted.front() == sorted.back()) return {sorted.front(), sorted.back()};
  switch (method) {
    case ClassMethod::Quantile: return Distinct(Quantiles(sorted, classes));
    case ClassMethod::EqualInterval: return EqualIntervals(sorted.front(), sorted.back(), classes);
    case ClassMethod::NaturalBreaks: {
      std::vector<double> unique = sorted;
      unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
      return Distinct(NaturalBreaks(sorted, std::min(classes, static_cast<int>(unique.size()))));
    }
  }
  return {};
}

int ClassOf(double value, const std::vector<double>& bounds) {
  if (IsNoData(value) || bounds.size() < 2 || value < bounds.front() || value > bounds.back()) return -1;
  for (size_t i = 1; i + 1 < bounds.size(); ++i) {
    // A class from a bound to the same bound holds that value alone.
    if (value == bounds[i] && bounds[i + 1] == value) return static_cast<int>(i);
    if (value <= bounds[i]) return static_cast<int>(i - 1);
  }
  return static_cast<int>(bounds.size() - 2);
}

std::string BoundText(double value) {
  const double size = std::abs(value);
  return GroupedNumber(value, size >= 100 ? 0 : size >= 1 ? 2 : size == 0 ? 0 : 3);
}

std::string GroupedNumber(double value, int decimals) {
  // The digits keep the legend's rounding (a true half to even); QLocale,
  // which would round a half away from zero, only groups them: the shown
  // number reads back exactly, so no digit changes.
  const std::string digits = platform::FormatFixedHalfEven(value, decimals);
  const std::optional<double> shown = platform::ParseNumber(digits);
  if (!shown) return digits;
  // English on every machine, so that the legend reads "1,234".
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(*shown, 'f', decimals).toStdString();
}

}  // namespace forecast::mapping
