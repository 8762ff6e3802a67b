#pragma once

#include "support/region_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace forecast::mapping::testing {

// A demo region of a few zones with hand-made result databases, so each
// test controls exactly which runs are complete.
class MappingRegion {
 public:
  static constexpr int kZones = 12;
  MappingRegion();
  const std::filesystem::path& Path() const { return region_.Path(); }
  std::filesystem::path SysFile(const std::string& name) const { return region_.File("\\VORAN_SYS\\" + name); }
  std::vector<std::string> ReadLinesOf(const std::string& relative) const { return region_.ReadLines(relative); }

  // The forecast years of the region's Projections table.
  const std::vector<int>& Years() const { return years_; }
  // Adds or replaces a runtype row.
  void SetRun(const std::string& code, int periods) const;
  // Writes code_FORCST_OUT.mdb with EMP and HH tables for the first `periods`
  // years; every value is value(zone, year, field).
  void WriteResults(const std::string& code, int periods, bool lowerCaseNames = false) const;
  static double Value(int zone, int year, const std::string& field);

 private:
  forecast::testing::DemoRegionFolder region_;
  std::vector<int> years_;
};

}  // namespace forecast::mapping::testing
