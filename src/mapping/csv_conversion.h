#pragma once

#include "mapping/mapping_settings.h"
#include "platform/messages.h"

#include <filesystem>
#include <string>

namespace forecast::mapping {

// Freshness of a converted file.
enum class CsvFreshness { OutOfDate, UpToDate };

// Which files a conversion covers: the three GIS print files, or the
// calibration residual files.
enum class CsvConversion { GisPrintFiles, Residuals };

// True when the file was last changed in an earlier second than the reference,
// the one-second resolution the suite's file dates have.
bool ModifiedInEarlierSecond(const std::filesystem::path& file, const std::filesystem::path& reference);

// Whether base.csv is missing or older than base.extension (base alone when
// the extension is empty); a missing name or source throws MappingFailure.
CsvFreshness FileOutOfDate(const std::string& baseName, const std::string& extension);

// Converts a blank-separated file to base.csv when that is missing or older.
// Without a header the file's first line is the header and its names are
// tidied (2000TOT_EMP becomes TOT_EMP2000, Industrial becomes Basic). A
// failure throws MappingFailure and leaves no base.csv.
void ConvertFileToCSV(const std::string& baseName, const std::string& extension, const std::string& header);
// The same for a residual file: the last value of every line is multiplied by 100.
void ConvertResidualFileToCSV(const std::string& baseName, const std::string& extension, const std::string& header);

// Converts the files of a kind, stopping at the first that fails (MappingFailure).
void ConvertVoranFilesToCSV(const std::filesystem::path& appFolder, CsvConversion files);

}  // namespace forecast::mapping
