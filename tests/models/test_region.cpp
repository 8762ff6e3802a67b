/*
 * Builds a synthetic test region in memory and renders it as the fixed-column EMPAL, DRAM and
 * ATRMOD card lines and binary input files that a forecast run reads. SyntheticRegion draws zones
 * on a square grid from a seeded generator, so one seed always yields the same region.
 * EmpalCardLines and DramCardLines each start from a numeric header, add the shared Preamble, then
 * the coefficients, and end with the constraint blocks. ConstraintCodeOf turns the set of
 * constraint kinds into the header's code. WriteRunFolder writes every card and table into one
 * folder.
 */
#include "test_region.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "models/k_factor_table.h"
#include "models/model_files.h"
#include "platform/number_text.h"

namespace forecast::models::testing {

namespace {

// Right-aligns text in a field of width columns, or keeps only the first width characters when it
// is longer: Field("42", 5) gives "   42" and Field("123456", 4) gives "1234".
std::string Field(const std::string& text, size_t width) {
  return text.size() >= width ? text.substr(0, width) : std::string(width - text.size(), ' ') + text;
}
std::string Int(int value, size_t width) { return Field(std::to_string(value), width); }
std::string Fixed4(double value, size_t width) { return Field(platform::FormatFixedHalfEven(value, 4), width); }

std::vector<std::string> Preamble(const TestRegion& region) {
  std::string employmentNames, householdNames;
  for (int k = 1; k <= region.EmploymentCategories(); ++k) employmentNames += Field("Emp" + std::to_string(k), 8);
  for (int h = 1; h <= region.HouseholdCategories(); ++h) householdNames += Field("HH" + std::to_string(h), 8);
  // The last preamble line takes the first four characters and the four after the dash, which are
  // the two years when the start year has four digits: "2000-2005" gives 2000 and 2005.
  const std::string label = std::to_string(region.startYear) + "-" + std::to_string(region.endYear);
  return {"Test Region  1-2-24", "BL " + label, employmentNames, householdNames,
          "      " + label.substr(0, 4) + "      " + label.substr(5, 4)};
}

void AddConstraintBlocks(std::vector<std::string>& lines, const std::vector<LocationConstraint>& constraints) {
  // Writes the kinds in the fixed order 1 to 4, each as a count line followed by one line per
  // constraint; a kind with no constraints writes nothing, not even a zero count.
  for (int type = 1; type <= 4; ++type) {
    std::vector<const LocationConstraint*> rows;
    for (const LocationConstraint& c : constraints) {
      if (static_cast<int>(c.kind) == type) rows.push_back(&c);
    }
    if (rows.empty()) continue;
    lines.push_back(Int(static_cast<int>(rows.size()), 7));
    for (const LocationConstraint* c : rows) {
      // Constraints of kind 2 carry no category column, only zone and value.
      lines.push_back(Int(c->zone, 7) + (type == 2 ? "" : Int(c->category, 5)) + Field(platform::FormatShortestPlain(c->value), 10));
    }
  }
}

}  // namespace

int ConstraintCodeOf(const std::vector<LocationConstraint>& constraints) {
  bool present[5] = {};
  // Repeats of a kind count once, so only the set of kinds decides the code.
  for (const LocationConstraint& c : constraints) present[static_cast<int>(c.kind)] = true;
  for (int code = 0; code <= 15; ++code) {
    const std::vector<ConstraintKind> kinds = *ConstraintKindsOfCode(code);
    // A code matches only when its kind list has as many entries as there are distinct kinds
    // present and every listed kind is present, so the set must be equal, not merely contained;
    // the first matching code from 0 upward wins, and 0 is returned when none does.
    bool same = static_cast<int>(kinds.size()) == present[1] + present[2] + present[3] + present[4];
    for (ConstraintKind kind : kinds) same = same && present[static_cast<int>(kind)];
    if (same) return code;
  }
  return 0;
}

std::vector<std::string> EmpalCardLines(const TestRegion& region) {
  const int ne = region.EmploymentCategories();
  std::string header = Int(region.Zones(), 5) + Int(ne, 5) + Int(region.HouseholdCategories(), 5) +
                       Int(ConstraintCodeOf(region.employmentConstraints), 5) + Int(1, 5) + Int(1, 5) + Int(0, 4) + Int(1, 4) + Int(1, 4);
  // Eight flag columns, 1 for each category that exists; with more than eight categories, only the
  // first eight get a flag.
  for (int k = 1; k <= 8; ++k) header += Int(k <= ne ? 1 : 0, 4);
  std::vector<std::string> lines = {header};
  for (const std::string& line : Preamble(region)) lines.push_back(line);
  for (const EmpalCoefficients& c : region.empal) {
    lines.push_back(Fixed4(c.alpha, 8) + Fixed4(c.beta, 8) + Fixed4(c.emp, 8) + Fixed4(c.land, 8) + Fixed4(c.lambda, 8));
  }
  std::string projections;
  for (double jobs : region.projections) projections += Field(platform::FormatShortestPlain(jobs), 10);
  lines.push_back(projections);
  AddConstraintBlocks(lines, region.employmentConstraints);
  return lines;
}

std::vector<std::string> DramCardLines(const TestRegion& region) {
  const int ne = region.EmploymentCategories();
  const int nh = region.HouseholdCategories();
  std::vector<std::string> lines = {Int(region.Zones(), 5) + Int(nh, 5) + Int(ne, 5) + Int(1, 5) +
                                    Int(ConstraintCodeOf(region.householdConstraints), 5) + Int(1, 5) + Int(1, 5) + Int(1, 5) +
                                    Int(1, 5) + Int(1, 5) + Int(1, 5) + Field("0.125", 7) + Int(1, 4) + Int(0, 4)};
  for (const std::string& line : Preamble(region)) lines.push_back(line);
  for (const DramCoefficients& c : region.dram) {
    lines.push_back(Fixed4(c.alpha, 15) + Fixed4(c.beta, 10) + Fixed4(c.vacDev, 10) + Fixed4(c.perDev, 10) + Fixed4(c.resLand, 10));
  }
  for (const DramCoefficients& c : region.dram) {
    std::string line;
    // Each household mix wraps after five values: the first and sixth values open their lines in
    // 15 columns and the rest take 10, so seven categories give a 55-column line followed by a
    // 25-column one.
    for (int k = 1; k <= nh; ++k) {
      if (k == 6) {
        lines.push_back(line);
        line.clear();
      }
      line += Fixed4(c.householdMix[static_cast<size_t>(k - 1)], k == 1 || k == 6 ? 15 : 10);
    }
    lines.push_back(line);
  }
  for (const DramCoefficients& c : region.dram) lines.push_back(Fixed4(c.lagHH, 15));
  // Three lines holding 7, 6 and 6 fields of 0.5000.
  for (int count : {7, 6, 6}) {
    std::string line;
    for (int i = 0; i < count; ++i) line += Field("0.5000", 10);
    lines.push_back(line);
  }
  if (region.withGroups) {
    const int s = region.firstGroupSize;
    std::string first = Int(s, 3), second = Int(ne - s, 3);
    // Each group line has the count and then eight three-column slots, numbers with a leading zero
    // below 10 and " 00" for unused slots; with s = 1 and ne = 3 the lines read "  1 01 00 00..."
    // and "  2 02 03 00...". Categories beyond eight slots are not written.
    for (int i = 1; i <= 8; ++i) {
      first += i <= s ? Field((i < 10 ? "0" : "") + std::to_string(i), 3) : " 00";
      second += s + i <= ne ? Field((s + i < 10 ? "0" : "") + std::to_string(s + i), 3) : " 00";
    }
    lines.push_back(first);
    lines.push_back(second);
  }
  std::string unemployment, workers;
  // Every category gets the same rate, one field per employment category and one per household
  // category.
  for (int k = 0; k < ne; ++k) unemployment += Fixed4(0.04, 8);
  for (int h = 0; h < nh; ++h) workers += Fixed4(1.2, 8);
  lines.push_back(unemployment);
  lines.push_back(workers);
  // One line per employment category, with one share per household category.
  for (const std::vector<double>& row : region.conversion) {
    std::string line;
    for (double value : row) line += Fixed4(value, 8);
    lines.push_back(line);
  }
  lines.push_back(Field("0.021", 10) + Field("1.000", 10));
  lines.push_back(Field(platform::FormatShortestPlain(region.projectedPopulation), 15));
  AddConstraintBlocks(lines, region.householdConstraints);
  return lines;
}

std::vector<std::string> AtrmodCardLines(int zones, int run, int side, int categories, double attenuation, const std::vector<int>& inputFiles) {
  std::string line = Int(zones, 4) + Int(run, 4) + Int(side, 4) + Int(categories, 4) + Int(1, 4) + Int(1, 4) + Field(platform::FormatShortestPlain(attenuation), 7);
  // Up to eight input file numbers, four columns each except the last, which takes five; absent
  // entries are written as 0 and entries past the eighth are dropped.
  for (int k = 0; k < 8; ++k) line += Int(k < static_cast<int>(inputFiles.size()) ? inputFiles[static_cast<size_t>(k)] : 0, k < 7 ? 4 : 5);
  // The card ends with an empty second line.
  return {line, ""};
}

TestRegion SyntheticRegion(int zones, int ne, int nh, std::uint32_t seed) {
  std::mt19937 random(seed);
  // Divides a 32-bit draw by 2^32, giving a value in [0, 1). Every later value depends on the
  // order of these draws, so moving a call changes the whole region for a seed.
  const auto unit = [&random] { return static_cast<double>(random()) / 4294967296.0; };
  TestRegion region;
  // The grid is the smallest square that holds all zones, with coordinates centred on 0: for 25
  // zones side is 5 and zone 12 sits at (0, 0); for 36 the coordinates run from -2.5 to 2.5.
  const int side = static_cast<int>(std::ceil(std::sqrt(zones)));
  std::vector<double> x, y;
  for (int z = 0; z < zones; ++z) {
    x.push_back(z % side - (side - 1) / 2.0);
    y.push_back(z / side - (side - 1) / 2.0);
  }
  region.employment.year = region.households.year = region.startYear;
  region.employment.categoryCount = ne;
  region.households.householdCategories = nh;
  region.households.employmentCategories = ne;
  double population = 0;
  std::vector<double> jobsByCategory(static_cast<size_t>(ne), 0.0);
  for (int z = 0; z < zones; ++z) {
    const double distance = std::hypot(x[static_cast<size_t>(z)], y[static_cast<size_t>(z)]);
    // Centrality is 1 at the middle and falls with distance, so jobs cluster in the centre while
    // households peak on a ring about four units out.
    const double central = std::exp(-distance / 3.0);
    region.employment.zoneNumbers.push_back(z + 1);
    ZoneHouseholds zone;
    zone.number = z + 1;
    for (int k = 0; k < ne; ++k) {
      // Jobs are pushed to the employment table before ZoneTotal(z) is read below, which needs
      // this zone's row to be complete.
      const double jobs = std::round((50 + 900 * central) * (0.5 + unit()));
      region.employment.jobs.push_back(jobs);
      zone.jobs.push_back(jobs);
      jobsByCategory[static_cast<size_t>(k)] += jobs;
    }
    for (int h = 0; h < nh; ++h) zone.households.push_back(std::round((200 + 400 * std::exp(-std::pow(distance - 4, 2) / 20)) * (0.5 + unit())));
    zone.groupQuartersPopulation = std::round(20 * unit());
    // Population adds group quarters to households times 2.3 to 2.7, and persons per household
    // leaves group quarters out again. Each household category draws at least 100, so with at
    // least one category the division is by a positive total.
    zone.population = std::round(zone.HouseholdTotal() * (2.3 + 0.4 * unit())) + zone.groupQuartersPopulation;
    zone.employedResidents = std::round(zone.HouseholdTotal() * 1.3);
    zone.personsPerHousehold = (zone.population - zone.groupQuartersPopulation) / zone.HouseholdTotal();
    // Land areas are rounded to tenths of an acre; the basic land reads the first employment
    // category, so ne must be at least 1.
    zone.land.residential = std::round(zone.HouseholdTotal() / 6 * 10) / 10;
    zone.land.commercial = std::round(region.employment.ZoneTotal(z) / 40 * 10) / 10;
    zone.land.basic = std::round(zone.jobs[0] / 15 * 10) / 10;
    zone.land.streets = std::round((zone.land.residential + zone.land.commercial + zone.land.basic) * 0.2 * 10) / 10;
    zone.land.vacant = std::round((20 + 200 * (1 - central)) * unit() * 10) / 10;
    zone.land.unusable = std::round(30 * unit() * 10) / 10;
    // Total area is rebuilt from its parts so that it equals unusable plus usable land.
    zone.land.totalArea = zone.land.unusable + zone.land.Usable();
    population += zone.population;
    region.households.zones.push_back(zone);
  }
  region.impedance.zoneCount = zones;
  for (int i = 0; i < zones; ++i) {
    for (int j = 0; j < zones; ++j) {
      const double miles = std::hypot(x[static_cast<size_t>(i)] - x[static_cast<size_t>(j)], y[static_cast<size_t>(i)] - y[static_cast<size_t>(j)]);
      // Row-major by origin then destination: a zone's cost to itself is 3.0, and any other pair
      // costs 4 plus 2.2 per grid unit, rounded to hundredths.
      region.impedance.values.push_back(i == j ? 3.0 : std::round((4 + 2.2 * miles) * 100) / 100);
    }
  }
  for (int k = 0; k < ne; ++k) {
    region.empal.push_back({0.4 + 0.03 * k, -0.1 - 0.01 * k, 0.6, 0.2, 0.65});
    // Projected jobs are the start totals grown by 5 percent for the first category and one point
    // more for each later one.
    region.projections.push_back(std::round(jobsByCategory[static_cast<size_t>(k)] * (1.05 + 0.01 * k)));
  }
  for (int h = 0; h < nh; ++h) {
    DramCoefficients c{0.9, -0.12 - 0.01 * h, 0.2, 0.4, 0.3, {}, 0.45};
    // Each household category's mix is 0.8 for itself and 0.1 for every other.
    for (int k = 0; k < nh; ++k) c.householdMix.push_back(k == h ? 0.8 : 0.1);
    region.dram.push_back(c);
  }
  for (int k = 0; k < ne; ++k) {
    std::vector<double> row;
    // Shares follow a bell over household categories, centred on k(nh-1)/(ne-1) and rounded to
    // four decimals; max(1, ne-1) keeps one employment category from dividing by zero. With ne =
    // nh = 3, category 1 peaks at household 1.
    for (int h = 0; h < nh; ++h) row.push_back(std::round((0.4 + 0.5 * std::exp(-std::pow(h - k * (nh - 1.0) / std::max(1, ne - 1), 2))) / nh * 1e4) / 1e4);
    region.conversion.push_back(row);
  }
  region.firstGroupSize = 1;
  // The projected population is the start's grown by 6 percent.
  region.projectedPopulation = std::round(population * 1.06);
  return region;
}

void WriteRunFolder(const std::filesystem::path& folder, const TestRegion& region) {
  WriteOutputLines(folder / "EMPAL.CRD", EmpalCardLines(region));
  WriteOutputLines(folder / "DRAM.CRD", DramCardLines(region));
  WriteEmploymentTable(folder / "DRMEMP.BIN", region.employment);
  WriteHouseholdTable(folder / "DRMDAT.BIN", region.households);
  WriteImpedanceMatrix(folder / "IMPD.BIN", region.impedance);
  // The K-factor files hold all ones, one per zone and category for each side.
  WriteKFactorTable(folder / "EKFAC.BIN", KFactorTable::Ones(KFactorSide::Employment, region.Zones(), region.EmploymentCategories()));
  WriteKFactorTable(folder / "DKFAC.BIN", KFactorTable::Ones(KFactorSide::Households, region.Zones(), region.HouseholdCategories()));
}

}  // namespace forecast::models::testing
