/*
 * Feeds any bytes, split into lines, to the residual file parser; a refusal must be a
 * ModelInputError, anything else escapes and is reported.
 */
#include "models/model_error.h"
#include "models/residual_file.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    forecast::models::ParseResidualLines(forecast::fuzz::Lines(data, size), "EMPRES.TXT");
  } catch (const forecast::models::ModelInputError&) {
  }
  return 0;
}
