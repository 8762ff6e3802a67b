#pragma once
// The values a map of a collected sweep shows: the members' median or their spread.

#include "mapping/mapping_settings.h"

#include <filesystem>
#include <string>
#include <utility>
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

// The spread of a band: p90 - p10 in percent of the median; kUndefinedDensity
// where the median is 0 or the result is not a number.
double SpreadOf(double p10, double median, double p90);

// A variable of a collected sweep: its name in the bands, and the result table
// ("EMP" or "HH") and column it was gathered from; both empty when the file
// does not say (collected before it did).
struct SweepVariable {
  std::string name;
  std::string kind;
  std::string column;
};

// What a collected sweep holds: its variables (by name), years and zones, and
// the members its bands were taken over. A Failure naming the file when it
// holds no bands.
struct SweepContents {
  std::vector<SweepVariable> variables;
  std::vector<int> years;
  int zones = 0;  // the highest zone number
  std::vector<std::string> members;
  const SweepVariable* Find(const std::string& variable) const;  // any case
};
SweepContents ReadSweepContents(const std::filesystem::path& file);

// How a map names a sweep's variable and its unit, in the words of the
// region's maps: by the table and column it came from, else through the
// category codes of `region` (empty when no region is known).
std::string SweepVariableCaption(const SweepContents& sweep, const MappingSettings& region, const std::string& variable);
std::string SweepVariableUnit(const SweepContents& sweep, const MappingSettings& region, const std::string& variable);

// One zone's band of a variable in a year: the bands and each member's value.
// A Failure when the file holds no such band.
struct SweepZoneBand {
  int members = 0;
  double min = 0, p10 = 0, median = 0, p90 = 0, max = 0;
  std::vector<std::pair<std::string, double>> memberValues;  // member code, value
};
SweepZoneBand ReadSweepZoneBand(const std::filesystem::path& file, const std::string& variable, int year, int zone);

}  // namespace forecast::mapping
