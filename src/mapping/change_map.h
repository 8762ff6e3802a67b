// The change of a variable between two maps, classed for drawing.
#pragma once

#include "mapping/classification.h"

#include <vector>

namespace forecast::mapping {

// A base counts as near zero when it is under this share of the median of the
// zones' non-zero bases: a change in percent of it says nothing (4 households
// that become 1,200 would be +29,900%).
constexpr double kNearZeroBaseShare = 0.05;

// The base under which a zone's change is not given in percent: the share above
// of the median of the zones' non-zero bases (by size); 0 when no base is non-zero.
double NearZeroBaseLimit(const std::vector<double>& base);

struct ChangeMap {
  // Zone z at index z - 1: the change, or the undefined value where either map
  // has none. In percent also where the base is near zero, or where either
  // value is below zero (a percentage under -100% would mean nothing).
  std::vector<double> values;
  // In percent, per zone (index z - 1): its base is near zero, or it had none
  // and has some now. Drawn as a class of its own, "new or near zero".
  std::vector<bool> nearZero;
};

// The change from `against` to `values`, absolute or in percent of `against`.
ChangeMap MakeChangeMap(const std::vector<double>& values, const std::vector<double>& against, bool percent);

// The class bounds of a change, by the method chosen over the changes there
// are; zero is a bound where the changes run from losses to gains, so that no
// class mixes the two, and zones of no change have a class of their own (0 to 0).
std::vector<double> ChangeBounds(const std::vector<double>& change, ClassMethod method, int classes);

}  // namespace forecast::mapping
