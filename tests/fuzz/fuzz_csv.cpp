// Fuzzes the CSV reader: any bytes parse, and what it reads is written and read back the same.
#include "platform/csv.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const forecast::platform::CsvRows rows = forecast::platform::ParseCsv(forecast::fuzz::Bytes(data, size));
  // Written with a byte-order mark, as a spreadsheet may save it, so that a
  // first field that itself begins with one keeps it.
  std::string text = "\xEF\xBB\xBF";
  forecast::platform::CsvRows written;
  for (const auto& row : rows) {
    // A lone empty field is written as an empty line, which is skipped on reading.
    if (row.size() == 1 && row[0].empty()) continue;
    text += forecast::platform::CsvLine(row) + "\r\n";
    written.push_back(row);
  }
  if (forecast::platform::ParseCsv(text) != written) __builtin_trap();
  return 0;
}
