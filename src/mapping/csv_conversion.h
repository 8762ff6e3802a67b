#pragma once

#include "mapping/mapping_settings.h"
#include "platform/messages.h"

#include <filesystem>
#include <string>

namespace forecast::mapping {

// Freshness of a converted file, as the conversion reports it.
inline constexpr const char* kEmptyFilename = "Empty Filename";
inline constexpr const char* kFileDoesNotExist = "File does not exist";
inline constexpr const char* kCsvOutOfDate = "CSV out of date";
inline constexpr const char* kCsvUpToDate = "CSV up to date";
inline constexpr const char* kFreshnessError = "Error";

// True when the file was last changed in an earlier second than the reference,
// the one-second resolution the suite's file dates have.
bool ModifiedInEarlierSecond(const std::filesystem::path& file, const std::filesystem::path& reference);

// Whether base.csv is missing or older than base.extension (base alone when
// the extension is empty).
std::string FileOutOfDate(const std::string& baseName, const std::string& extension, platform::MessageSink& messages);

// Converts a blank-separated file to base.csv when that is missing or older.
// Without a header the file's first line is the header and its names are
// tidied (2000TOT_EMP becomes TOT_EMP2000, Industrial becomes Basic).
bool ConvertFileToCSV(const std::string& baseName, const std::string& extension, const std::string& header,
                      platform::MessageSink& messages);
// The same for a residual file: the last value of every line is multiplied by 100.
bool ConvertResidualFileToCSV(const std::string& baseName, const std::string& extension, const std::string& header,
                              platform::MessageSink& messages);

// Converts the files of a mode: "CheckData", "CheckZones" and "MappingOptions"
// the three GIS print files, "ShowResiduals" the calibration residual files.
bool ConvertVoranFilesToCSV(const std::filesystem::path& appFolder, const std::string& mode,
                            platform::MessageSink& messages);

}  // namespace forecast::mapping
