#pragma once
// The record of whether the models hold the region's base year, per run.

// The record the file check leaves of whether the models hold the region's
// base year, per run: the warning it gave, or nothing when the region is held.

#include <filesystem>
#include <string>

namespace forecast::inputs {

// FORECASTING\REGIONFIT<run>.TXT, present only while the warning stands.
std::filesystem::path RegionFitRecordPath(const std::filesystem::path& appFolder, const std::string& runCode);
// Writes the warning's lines, or removes the record for "".
void WriteRegionFitRecord(const std::filesystem::path& appFolder, const std::string& runCode, const std::string& warning);
// The warning recorded for a run, "" when none.
std::string RecordedRegionFitWarning(const std::filesystem::path& appFolder, const std::string& runCode);

}  // namespace forecast::inputs
