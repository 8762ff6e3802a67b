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
    std::string error;
    int zones = 0;
    forecast::inputs::CheckZoneCount(result.settings, &zones, &error);
    forecast::inputs::CheckForecastPeriodCount(result.settings, &error);
  }
  return 0;
}
