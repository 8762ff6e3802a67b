/*
 * Feeds any bytes, split into lines, to the regression report parser; it has no catch, so any
 * exception counts as a finding.
 */
#include "inputs/regression_report.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  forecast::inputs::ParseRegressionReport(forecast::fuzz::Lines(data, size));
  return 0;
}
