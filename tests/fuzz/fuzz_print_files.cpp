#include "inputs/print_files.h"
#include "inputs/region_limits.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the category count, 0 to 9, as settings.txt would.
  const int categories = data[0] % 10;
  const auto lines = forecast::fuzz::Lines(data + 1, size - 1);
  namespace in = forecast::inputs;
  int zoneLines = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) zoneLines += lines[i].find_first_not_of(' ') == std::string::npos ? 0 : 1;
  // Start-up reads no further than this check lets it.
  try {
    in::CheckPrnFile("GIS_emp.prn", lines, zoneLines);
  } catch (const forecast::Failure&) {
    return 0;
  }
  in::SumEmployment(in::ParseEmploymentPrn(lines, categories));
  in::SumHouseholds(in::ParseHouseholdPrn(lines, categories));
  in::SumLandUse(in::ParseLandUsePrn(lines));
  return 0;
}
