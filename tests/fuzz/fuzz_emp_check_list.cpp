/*
 * Feeds any bytes, split into lines, to the employment check list parser; it has no catch, so any
 * exception counts as a finding.
 */
#include "inputs/emp_check_list.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  forecast::inputs::ParseEmpCheckList(forecast::fuzz::Lines(data, size));
  return 0;
}
