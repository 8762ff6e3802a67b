/*
 * Parses any bytes as a settings file, then runs both region checks on the result; a Failure from
 * any of the three steps is an accepted refusal.
 */
#include "inputs/region_limits.h"
#include "inputs/region_settings.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto settings = forecast::inputs::ParseSettings(forecast::fuzz::Lines(data, size));
    // The checks run only on settings that parsed, as start-up would run them.
    forecast::inputs::CheckedZoneCount(settings);
    forecast::inputs::CheckForecastPeriodCount(settings);
  } catch (const forecast::Failure&) {
    // a refusal is an answer too
  }
  return 0;
}
