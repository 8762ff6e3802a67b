#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_region.h"
#include "demo/demo_ring_road.h"
#include "models/employment_table.h"
#include "models/household_table.h"

namespace forecast::models {

// The demo region's base year as the model programs read it.
EmploymentTable DemoBaseEmployment(const forecast::inputs::DemoRegion& region);
HouseholdTable DemoBaseHouseholds(const forecast::inputs::DemoRegion& region);

// The seed of the attraction factors of a category's zones (DemoAttractionFactors),
// which the residual files and the settling of the base year share.
std::uint32_t DemoResidualSeed(const forecast::inputs::DemoRegion& region, bool employment, size_t category);

// The forecast years (at most two) for which the demo region has impedance
// files of a new ring road: the northern half opens first, the full ring later.
std::vector<int> DemoImpedanceYears(const forecast::inputs::DemoRegion& region);

// The zones' centroids and the ring road of a stage (0 first) of DemoImpedanceYears.
std::vector<std::pair<double, double>> DemoCentroids(const forecast::inputs::DemoRegion& region);
RingRoad DemoRingRoad(const forecast::inputs::DemoRegion& region, size_t stage);
// The impedances a planner's files give for a forecast year: the base year's
// until the first ring road stage opens, then those of the latest stage open.
ImpedanceMatrix DemoImpedanceOfYear(const forecast::inputs::DemoRegion& region, int year);

// Writes what the suite's other units leave for the forecast of the demo
// region, below the application folder:
//  - VORAN_SYS/CALIB/DATA/DRMEMP.BIN and DRMDAT.BIN: the base year;
//  - VORAN_SYS/CALIB/emprese<k>.txt and drmresh<k>.txt: calibration residuals;
//  - DATA/IMPD.TXT, DATA/IMPD.BIN and DATA/impsetout.txt: base-year impedances;
//  - DATA/IMPD<yy>.TXT for the years of DemoImpedanceYears, where the
//    impedance pages pick a planner's files up, and beside each
//    DATA/IMPD<yy>_control_values.txt with the values the travel model gives
//    for the check.
// Returns false with the reason in *error when a file cannot be written.
void WriteDemoModelData(const std::filesystem::path& appFolder, const forecast::inputs::DemoRegion& region);

}  // namespace forecast::models
