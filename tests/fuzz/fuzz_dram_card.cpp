/*
 * Feeds any bytes, split into lines, to the DRAM card reader; a refusal must be a ModelInputError,
 * anything else escapes and is reported.
 */
#include "models/dram_card_reader.h"
#include "models/model_error.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    forecast::models::ParseDramCard(forecast::fuzz::Lines(data, size), "DRAM.CRD");
  } catch (const forecast::models::ModelInputError&) {
  }
  return 0;
}
