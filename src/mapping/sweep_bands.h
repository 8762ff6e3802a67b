#pragma once
// The values a map of a collected sweep shows: the members' median or their spread.

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::mapping {

// What a sweep map shows of the bands.
enum class SweepMeasure {
  Median,  // the median over the members
  Spread,  // p90 - p10 in percent of the median; no data where the median is 0
};

struct SweepMapValues {
  std::vector<double> values;  // zone z at index z - 1; kUndefinedDensity for no data
  int members = 0;             // how many members the bands were taken over
};

// Reads the bands table of a collected sweep for a variable (any case) and
// year. A Failure naming the file when it holds no bands, or when the variable
// or year is not among them (their lists are named).
SweepMapValues ReadSweepMapValues(const std::filesystem::path& file, const std::string& variable, int year,
                                  SweepMeasure measure);

// Whether the file (a GeoPackage written by collect) holds the layer "zones".
bool SweepHoldsZones(const std::filesystem::path& file);

}  // namespace forecast::mapping
