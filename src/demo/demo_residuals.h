#pragma once

#include <cstdint>
#include <vector>

#include "models/residual_file.h"

namespace forecast::models {

// What each demo zone has that the models do not see (a view, a school, a
// cheap site): a factor on its attractiveness, around 1 with the spread of a
// calibration's residuals. Deterministic for a seed.
std::vector<double> DemoAttractionFactors(size_t zones, std::uint32_t seed);

// Residuals as a calibrated model leaves them for a region whose zones hold
// the attraction factors of the seed: each estimate is the observed amount
// without its zone's factor to the power 1 / attenuation, all scaled so the
// regional total is reproduced. The K-factors computed from them,
// (observed / estimated)^attenuation, restore the factors (up to one common
// multiplier, which cancels in every share). Zones where nothing was
// observed get a small estimate.
std::vector<ResidualRow> DemoResiduals(const std::vector<int>& zoneNumbers, const std::vector<double>& observed, std::uint32_t seed,
                                       double attenuation);

}  // namespace forecast::models
