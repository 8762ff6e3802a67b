#pragma once

#include <cstddef>

namespace forecast::models {

// values[i] = exp(values[i]) for every i, to within a few units in the last
// place, 0 below -708. Written so that the compiler runs several values per
// instruction; every processor gives the same bits (no fused multiply-add).
void ExpInPlace(double* values, size_t count);

}  // namespace forecast::models
