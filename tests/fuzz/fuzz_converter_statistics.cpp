/*
 * Feeds any bytes, split into lines, to the converter statistics parser; a Failure is an accepted
 * refusal, anything else is reported.
 */
#include "impedance/converter_statistics.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    forecast::impedance::ParseConverterStatistics(forecast::fuzz::Lines(data, size));
  } catch (const forecast::Failure&) {
    // a refusal is an answer too
  }
  return 0;
}
