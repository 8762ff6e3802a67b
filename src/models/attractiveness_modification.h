#pragma once
// Computing the K-factors that modify the zones' attractiveness.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "models/atrmod_card_reader.h"
#include "models/k_factor_table.h"

namespace forecast::models {

// K-factors stay within these bounds, so that one badly estimated zone cannot
// dominate or vanish from a forecast.
constexpr double kLowestKFactor = 0.25;
constexpr double kHighestKFactor = 4.0;
// Where zones that hold some of a category need more, its limits widen by
// factors of 4 (KFactorLimit), at most to these (4^10). A steep Beta on large
// zones keeps most trips within a zone, and the factors that hold such a
// region's base year then span several powers of ten.
constexpr double kWidestKFactorLimit = 1048576.0;
constexpr double kLowestWidenedKFactor = 1 / kWidestKFactorLimit;

// The limit L of a category, its K-factors kept within 1/L and L: 4, or the
// smallest of 16, 64, ... (a power of 4) up to kWidestKFactorLimit that holds
// every K-factor in `needed` (those of the zones that hold some of the
// category), the widest when none does. A factor
// a hair beyond a limit (rounding of a written residual) counts as within it.
double KFactorLimit(const std::vector<double>& needed);

struct KFactorCategorySummary {
  std::string source;  // the residual file used, or why none
  int zonesRead = 0;
  int zonesBounded = 0;
  double limit = kHighestKFactor;  // the K-factors are kept within 1 / limit and limit
  double smallest = 1;
  double largest = 1;
};

struct AttractivenessModification {
  KFactorTable table;
  std::vector<KFactorCategorySummary> categories;
};

// The lines of a residual file by name, or nothing when it is missing.
using ResidualLookup = std::function<std::optional<std::vector<std::string>>(const std::string& name)>;

// The residual file of a category: emprese<k>.bin or drmresh<k>.bin (the
// calibration's .txt files copied under that name).
std::string ResidualFileName(KFactorSide side, int category);

// K = (observed / estimated)^ATTEN_FACTOR per zone, kept within the category's
// limits (KFactorLimit of the zones observed above 0), 1 where the estimate
// is 0 or the zone is not in the file; 1 everywhere when ATRMOD_RUN is 0 and
// for a category whose INPUT_FILE is 0. For category 1, EMPRES.TXT or
// DRMRES.TXT stands in for a missing residual file.
AttractivenessModification ModifyAttractiveness(const AtrmodCard& card, const ResidualLookup& residuals);

}  // namespace forecast::models
