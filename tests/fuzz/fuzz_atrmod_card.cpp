/*
 * Feeds any bytes, split into lines, to the ATRMOD card reader; a refusal must be a
 * ModelInputError, anything else escapes and is reported.
 */
#include "models/atrmod_card_reader.h"
#include "models/model_error.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    forecast::models::ParseAtrmodCard(forecast::fuzz::Lines(data, size), "ATRMOD.CRD");
  } catch (const forecast::models::ModelInputError&) {
  }
  return 0;
}
