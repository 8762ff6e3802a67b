// Fuzzes the translation of a saved Access query into SQLite's SQL: it either
// translates or refuses with a reason, and never fails otherwise.
#include "inputs/access/access_query_translation.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string sqlite;
  std::string reason;
  const bool translated = forecast::inputs::TranslateAccessQuery(forecast::fuzz::Bytes(data, size), &sqlite, &reason);
  if (translated ? sqlite.empty() : reason.empty()) __builtin_trap();
  return 0;
}
