// The record of whether the models hold the region's base year, per run.
#include "inputs/region_fit_record.h"

#include "inputs/data_file_catalogue.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace forecast::inputs {

std::filesystem::path RegionFitRecordPath(const std::filesystem::path& appFolder, const std::string& runCode) {
  return FolderPath(appFolder, ModelFolder::Forecasting) / ("REGIONFIT" + runCode + ".TXT");
}

// An empty warning deletes the record rather than writing an empty file, so the file exists only
// while a warning stands; any other warning is split at each newline and written one piece per
// line.
void WriteRegionFitRecord(const std::filesystem::path& appFolder, const std::string& runCode, const std::string& warning) {
  const std::filesystem::path record = RegionFitRecordPath(appFolder, runCode);
  if (warning.empty()) {
    platform::RemoveFileIfExists(record);
    return;
  }
  platform::WriteTextLines(record, platform::Split(warning, '\n'));
}

// Joins the record's lines back with "\n", the reverse of the split in WriteRegionFitRecord; a
// record that is missing or cannot be read gives "", the same as no warning.
std::string RecordedRegionFitWarning(const std::filesystem::path& appFolder, const std::string& runCode) {
  const std::optional<std::vector<std::string>> lines = platform::ReadTextLines(RegionFitRecordPath(appFolder, runCode));
  if (!lines) return "";
  std::string text;
  for (const std::string& line : *lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace forecast::inputs
