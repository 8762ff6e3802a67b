/*
 * Feeds any bytes, split into lines, to the impedance text parser; a refusal must be a
 * ModelInputError, anything else escapes and is reported.
 */
#include "models/impedance_text.h"
#include "models/model_error.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    forecast::models::ParseImpedanceText(forecast::fuzz::Lines(data, size), "IMPD.TXT");
  } catch (const forecast::models::ModelInputError&) {
  }
  return 0;
}
