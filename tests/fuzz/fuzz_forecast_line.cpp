#include "results/forecast_loaders.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the column count, 0 to 15.
  forecast::results::SplitForecastLine(forecast::fuzz::Bytes(data + 1, size - 1), data[0] % 16);
  return 0;
}
