#include "inputs/region_limits.h"
#include "inputs/region_settings.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result = forecast::inputs::ParseSettings(forecast::fuzz::Lines(data, size));
  if (result.ok) {
    try {
      forecast::inputs::CheckedZoneCount(result.settings);
      forecast::inputs::CheckForecastPeriodCount(result.settings);
    } catch (const forecast::Failure&) {
      // a refusal is an answer too
    }
  }
  return 0;
}
