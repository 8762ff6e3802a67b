/*
 * Feeds any bytes to one of four binary table decoders; a refusal must be a ModelInputError, and
 * any other exception escapes to the fuzzer as a finding.
 */
#include "models/employment_table.h"
#include "models/household_table.h"
#include "models/impedance_matrix.h"
#include "models/k_factor_table.h"
#include "models/model_error.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the kind of file.
  const std::string bytes = forecast::fuzz::Bytes(data + 1, size - 1);
  namespace m = forecast::models;
  try {
    // The first byte modulo 4 picks the decoder, so byte 6 gives the household table; the file
    // names passed go only into messages.
    switch (data[0] % 4) {
      case 0: m::DecodeEmploymentTable(bytes, "DRMEMP.BIN"); break;
      case 1: m::DecodeHouseholdTable(bytes, "DRMDAT.BIN"); break;
      case 2: m::DecodeImpedanceMatrix(bytes, "IMPD.BIN"); break;
      default: m::DecodeKFactorTable(bytes, "EKFAC.BIN"); break;
    }
  } catch (const m::ModelInputError&) {
  }
  return 0;
}
