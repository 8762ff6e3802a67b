// Fuzzes the translation of a saved Access query into SQLite's SQL: it either
// translates or refuses with a reason, and never fails otherwise.
#include "inputs/access/access_query_translation.h"
#include "inputs/access/query_refused.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    if (forecast::inputs::TranslateAccessQuery(forecast::fuzz::Bytes(data, size)).empty()) __builtin_trap();
  } catch (const forecast::inputs::QueryRefused& refused) {
    if (std::string(refused.what()).empty()) __builtin_trap();
  }
  return 0;
}
