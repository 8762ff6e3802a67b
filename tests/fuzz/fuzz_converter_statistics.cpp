#include "impedance/converter_statistics.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  forecast::impedance::ParseConverterStatistics(forecast::fuzz::Lines(data, size), &error);
  return 0;
}
