#pragma once
// A small collected sweep written by hand, so that a test knows every band it maps.

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::mapping::testing {

// Three members LO, MI, HI over zones 1..zones of the variables TOT_EMP,
// Retail (jobs) and Total_HHs (households) in each year. Of zone z the
// median is 20 (z - 1), LO and HI lie 5 z below and above it, p10 and p90
// 4 z: the spread is 40 z / (z - 1) percent, no data for zone 1. With
// `recordTables`, the table sweep_variables says where each variable came from,
// as collect writes it.
struct SweepFile {
  static double Median(int zone) { return 20.0 * (zone - 1); }
  static double Spread(int zone) { return 40.0 * zone / (zone - 1); }
  static void Write(const std::filesystem::path& file, int zones, const std::vector<int>& years,
                    bool recordTables = true);
};

}  // namespace forecast::mapping::testing
