/*
 * Turns a demo region into the tables and files the model programs expect. The base-year tables,
 * residual seeds, ring-road stages and impedance matrices built here serve both
 * WriteDemoModelData, which writes them below the application folder, and callers that need the
 * same data in memory. Every impedance result passes through a text round trip, so memory and
 * files hold the same two-decimal values. DemoRingRoad and DemoImpedanceOfYear number their stages
 * as DemoImpedanceYears lists them.
 */
#include "demo/demo_model_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "demo/demo_region_parameters.h"
#include "demo/demo_residuals.h"
#include "demo/demo_ring_road.h"
#include "models/employment_table.h"
#include "models/household_table.h"
#include "models/impedance_statistics.h"
#include "models/impedance_text.h"
#include "models/model_error.h"
#include "models/model_files.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace forecast::models {

namespace fs = std::filesystem;
using inputs::DemoRegion;
using inputs::DemoZone;

EmploymentTable DemoBaseEmployment(const DemoRegion& region) {
  EmploymentTable table;
  table.year = region.options.baseYear;
  table.categoryCount = static_cast<int>(region.employmentCategoryNames.size());
  for (const DemoZone& zone : region.zones) {
    table.zoneNumbers.push_back(zone.number);
    for (double jobs : zone.employment) table.jobs.push_back(jobs);
  }
  return table;
}

HouseholdTable DemoBaseHouseholds(const DemoRegion& region) {
  HouseholdTable table;
  table.year = region.options.baseYear;
  table.householdCategories = static_cast<int>(region.householdCategoryNames.size());
  table.employmentCategories = static_cast<int>(region.employmentCategoryNames.size());
  for (const DemoZone& zone : region.zones) {
    ZoneHouseholds z;
    z.number = zone.number;
    z.households = zone.households;
    z.population = zone.population;
    z.employedResidents = zone.employedResidents;
    z.groupQuartersPopulation = zone.groupQuartersPopulation;
    const double households = zone.HouseholdTotal();
    // Persons per household exclude group quarters: 1000 persons with 40 in group quarters over
    // 400 households give 2.4; a zone without households gets 0.
    z.personsPerHousehold = households > 0 ? (zone.population - zone.groupQuartersPopulation) / households : 0.0;
    // The order of the region's land-use print file.
    z.land = {zone.landUse[0], zone.landUse[1], zone.landUse[2], zone.landUse[3], zone.landUse[4], zone.landUse[5], zone.landUse[6]};
    z.jobs = zone.employment;
    table.zones.push_back(std::move(z));
  }
  return table;
}

std::uint32_t DemoResidualSeed(const DemoRegion& region, bool employment, size_t category) {
  // Different multipliers keep the two sides' seeds apart: with seed 7, household category 0 gets
  // 218 and employment category 0 gets 108.
  return region.options.seed + (employment ? 101u : 211u) * static_cast<std::uint32_t>(category + 1);
}

namespace {

std::vector<double> Column(const std::vector<DemoZone>& zones, bool employment, size_t category) {
  std::vector<double> values;
  for (const DemoZone& zone : zones) values.push_back(employment ? zone.employment[category] : zone.households[category]);
  return values;
}

void WriteResiduals(const fs::path& calib, const DemoRegion& region) {
  std::vector<int> numbers;
  for (const DemoZone& zone : region.zones) numbers.push_back(zone.number);
  for (bool employment : {true, false}) {
    const size_t count = employment ? region.employmentCategoryNames.size() : region.householdCategoryNames.size();
    for (size_t k = 0; k < count; ++k) {
      const std::vector<ResidualRow> rows = DemoResiduals(numbers, Column(region.zones, employment, k), DemoResidualSeed(region, employment, k),
                                                          *platform::ParseNumber(inputs::kDemoAttenuation));
      const std::string name = (employment ? "emprese" : "drmresh") + std::to_string(k + 1) + ".txt";
      WriteOutputLines(calib / name, ResidualLines(rows));
    }
  }
}

std::string PeriodCode(int year) {
  char code[8];
  // Two digits of the year, kept non-negative: 2030 gives "30", 2005 gives "05".
  std::snprintf(code, sizeof code, "%02d", ((year % 100) + 100) % 100);
  return code;
}

// The impedances as the travel model exports them (two decimals) and as IMPD.exe reads them back.
ImpedanceMatrix AsExported(const ImpedanceMatrix& matrix, std::vector<std::string>* lines) {
  *lines = ImpedanceTextLines(matrix);
  // Parsing the lines just written yields the matrix as a reader sees it after rounding to two
  // decimals.
  return ParseImpedanceText(*lines, "IMPD.TXT");
}

void WriteImpedances(const fs::path& data, const DemoRegion& region) {
  ImpedanceMatrix base;
  base.zoneCount = static_cast<int>(region.zones.size());
  base.values.assign(region.impedance.begin(), region.impedance.end());
  std::vector<std::string> lines;
  // The text, binary and statistics files all come from the round-tripped matrix, so they agree
  // with each other.
  base = AsExported(base, &lines);
  WriteOutputLines(data / "IMPD.TXT", lines);
  WriteImpedanceMatrix(data / "IMPD.BIN", base);
  WriteOutputLines(data / "impsetout.txt", ImpedanceStatisticsLines(base));

  const std::vector<int> years = DemoImpedanceYears(region);
  for (size_t stage = 0; stage < years.size(); ++stage) {
    const RingRoad ring = DemoRingRoad(region, stage);
    // Each stage's ring road is applied to the base matrix, not to the previous stage's result.
    const ImpedanceMatrix future = AsExported(WithRingRoad(base, DemoCentroids(region), ring), &lines);
    const std::string code = PeriodCode(years[stage]);
    WriteOutputLines(data / ("IMPD" + code + ".TXT"), lines);
    std::vector<std::string> control = {
        "Control values of IMPD" + code + ".TXT, " + std::to_string(years[stage]) + ", from the regional travel model: " +
            (ring.northernHalfOnly ? "the northern half of the ring road is open." : "the whole ring road is open."),
        "Type them on the impedance check page; IMPD.exe finds the same values in the file.",
        ""};
    // The control values are the statistics of the future matrix after its round trip, so they
    // describe the file actually written.
    for (const std::string& line : ImpedanceStatisticsLines(future)) control.push_back(line);
    WriteOutputLines(data / ("IMPD" + code + "_control_values.txt"), control);
  }
}

}  // namespace

std::vector<std::pair<double, double>> DemoCentroids(const DemoRegion& region) {
  std::vector<std::pair<double, double>> centroids;
  for (const DemoZone& zone : region.zones) centroids.emplace_back(zone.x, zone.y);
  return centroids;
}

RingRoad DemoRingRoad(const DemoRegion& region, size_t stage) {
  double outermost = 0;
  for (const DemoZone& zone : region.zones) outermost = std::max(outermost, std::hypot(zone.x, zone.y));
  RingRoad ring;
  // The ring lies at 60% of the outermost centroid's distance from the origin.
  ring.radius = 0.6 * outermost;
  // Only stage 0 of two stages is the northern half; with a single stage the whole ring opens at
  // once.
  ring.northernHalfOnly = DemoImpedanceYears(region).size() == 2 && stage == 0;
  return ring;
}

ImpedanceMatrix DemoImpedanceOfYear(const DemoRegion& region, int year) {
  ImpedanceMatrix matrix;
  matrix.zoneCount = static_cast<int>(region.zones.size());
  matrix.values.assign(region.impedance.begin(), region.impedance.end());
  std::vector<std::string> lines;
  // Even the base-year result is round-tripped, so every path returns exported values; lines is
  // scratch only.
  matrix = AsExported(matrix, &lines);
  const std::vector<int> years = DemoImpedanceYears(region);
  // Stages are searched from the latest down: with years 2030 and 2040, year 2035 gets the
  // northern half, 2045 the full ring and 2025 the base matrix.
  for (size_t stage = years.size(); stage-- > 0;) {
    if (years[stage] <= year) return AsExported(WithRingRoad(matrix, DemoCentroids(region), DemoRingRoad(region, stage)), &lines);
  }
  return matrix;
}

std::vector<int> DemoImpedanceYears(const DemoRegion& region) {
  const std::vector<int>& years = region.forecastYears;
  if (years.empty()) return {};
  if (years.size() == 1) return {years[0]};
  if (years.size() == 2) return {years[0], years[1]};
  // From three forecast years on, the second and the fourth (or the last, with three) are used:
  // for 2025, 2030, 2035, 2040, 2045 that gives 2030 and 2040.
  return {years[1], years[std::min<size_t>(3, years.size() - 1)]};
}

void WriteDemoModelData(const fs::path& appFolder, const DemoRegion& region) {
  try {
    const fs::path calib = appFolder / "VORAN_SYS" / "CALIB";
    const fs::path data = appFolder / "DATA";
    fs::create_directories(calib / "DATA");
    fs::create_directories(data);
    WriteEmploymentTable(calib / "DATA" / "DRMEMP.BIN", DemoBaseEmployment(region));
    WriteHouseholdTable(calib / "DATA" / "DRMDAT.BIN", DemoBaseHouseholds(region));
    WriteResiduals(calib, region);
    WriteImpedances(data, region);
  } catch (const std::exception& e) {
    // Any standard exception from creating folders or writing files is rethrown as a Failure
    // carrying its message.
    throw Failure(std::string("The demo region's model data cannot be written: ") + e.what());
  }
}

}  // namespace forecast::models
