/*
 * Turns blank-separated text files into CSV files beside them, each rebuilt only when
 * FileOutOfDate finds its CSV missing or written in an earlier second than the source. Convert
 * checks freshness, passes every source line through CsvLine, which splits on blanks, tidies
 * header names and scales a residual's last value, and writes base.csv; any failure removes that
 * CSV and is rethrown with the operation's label. ConvertVoranFilesToCSV converts either the three
 * GIS print files or one residual file per employment and household category from the mapping
 * settings.
 */
#include "mapping/csv_conversion.h"

#include "mapping/mapping_errors.h"
#include "platform/app_path.h"
#include "platform/csv.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <chrono>
#include <cmath>
#include <system_error>

namespace forecast::mapping {

namespace {

std::filesystem::path SourcePath(const std::string& baseName, const std::string& extension) {
  return extension.empty() ? std::filesystem::path(baseName) : std::filesystem::path(baseName + "." + extension);
}

// Header names that begin with a year carry it at their end, as the map's fields do.
std::string HeaderName(const std::string& piece) {
  std::string name = piece;
  if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
    // The leading run of digits and underscores moves to the end: in 2000TOT_EMP it stops at index
    // 4, giving TOT_EMP2000; 2000_TOT would give TOT2000_.
    size_t end = 0;
    while (end < name.size() && ((name[end] >= '0' && name[end] <= '9') || name[end] == '_')) ++end;
    name = name.substr(end) + name.substr(0, end);
  }
  // Only a name that reads exactly Industrial after the move is renamed, so 2000Industrial stays
  // Industrial2000.
  return name == "Industrial" ? "Basic" : name;
}

std::string Hundredfold(const std::string& piece) {
  const std::optional<double> value = platform::ParseNumber(piece);
  if (!value || !std::isfinite(*value * 100.0)) throw Failure("Type mismatch: " + piece + " is not a number");
  return platform::FormatGeneral(*value * 100.0);
}

std::string CsvLine(const std::string& line, bool isHeader, bool residual) {
  std::vector<std::string> pieces;
  // Splitting on single blanks and dropping the empty pieces lets a run of blanks separate fields
  // just as one blank does.
  for (const std::string& raw : platform::Split(platform::Trim(line), ' ')) {
    std::string piece = platform::Trim(raw);
    if (!piece.empty()) pieces.push_back(isHeader ? HeaderName(piece) : piece);
  }
  // The hundredfold also applies to the first line when no header is given, so such a residual
  // file must end its first line with a number.
  if (residual && !pieces.empty()) pieces.back() = Hundredfold(pieces.back());
  return platform::CsvLine(pieces);
}

void Convert(const std::string& rawBase, const std::string& rawExtension, const std::string& header, bool residual) {
  const std::string label = residual ? "Convert Residual File To CSV" : "Convert File To CSV";
  const std::string baseName = platform::Trim(rawBase);
  const std::string extension = platform::Trim(rawExtension);
  // FileOutOfDate throws for an empty name or a missing source before anything is written; being
  // outside the try, those failures leave an existing CSV in place.
  if (FileOutOfDate(baseName, extension) == CsvFreshness::UpToDate) return;
  const std::filesystem::path target(baseName + ".csv");
  try {
    const auto lines = platform::ReadTextLines(SourcePath(baseName, extension));
    if (!lines) throw Failure("Cannot read " + SourcePath(baseName, extension).string());
    std::vector<std::string> out;
    out.reserve(lines->size() + 1);
    // A given header replaces the source's own, so every source line, the first included, is
    // treated as data.
    if (!header.empty()) out.push_back(header);
    for (size_t i = 0; i < lines->size(); ++i) {
      out.push_back(CsvLine((*lines)[i], header.empty() && i == 0, residual));
    }
    if (!platform::WriteTextLines(target, out)) throw Failure("Cannot write " + target.string());
  } catch (const std::exception& failure) {
    // An old table must not pass for up to date once its source has changed.
    std::error_code ignored;
    // A failed removal is ignored so that the original failure is the one reported.
    std::filesystem::remove(target, ignored);
    throw Unexpected(label + ": Error ", failure);
  }
}

}  // namespace

bool ModifiedInEarlierSecond(const std::filesystem::path& file, const std::filesystem::path& reference) {
  using std::chrono::floor;
  using std::chrono::seconds;
  // Both times are cut to whole seconds, so a CSV written 0.9 s into a second and a source written
  // 0.1 s into that same second count as equal, and the CSV stays up to date.
  return floor<seconds>(std::filesystem::last_write_time(file)) <
         floor<seconds>(std::filesystem::last_write_time(reference));
}

CsvFreshness FileOutOfDate(const std::string& rawBase, const std::string& rawExtension) {
  try {
    const std::string baseName = platform::Trim(rawBase);
    const std::string extension = platform::Trim(rawExtension);
    if (baseName.empty()) throw MappingFailure("Error in File Out Of Date: No filename specified.");
    const std::filesystem::path source = SourcePath(baseName, extension);
    if (!std::filesystem::exists(source)) {
      throw MappingFailure("Error in File Out Of Date: " + source.string() + " does not exist.");
    }
    const std::filesystem::path target(baseName + ".csv");
    if (!std::filesystem::exists(target)) return CsvFreshness::OutOfDate;
    return ModifiedInEarlierSecond(target, source) ? CsvFreshness::OutOfDate : CsvFreshness::UpToDate;
  } catch (const std::exception& failure) {
    throw Unexpected("File Out Of Date: Error ", failure);
  }
}

void ConvertFileToCSV(const std::string& baseName, const std::string& extension, const std::string& header) {
  Convert(baseName, extension, header, false);
}

void ConvertResidualFileToCSV(const std::string& baseName, const std::string& extension, const std::string& header) {
  Convert(baseName, extension, header, true);
}

void ConvertVoranFilesToCSV(const std::filesystem::path& appFolder, CsvConversion files) {
  // The base names keep the spelling found on disk, so GIS_emp.prn becomes GIS_emp.csv.
  const auto base = [&](const std::string& relative, const std::string& extension) {
    const std::filesystem::path source = platform::ResolveAppPath(appFolder, relative + "." + extension);
    return (source.parent_path() / source.stem()).string();
  };
  try {
    if (files == CsvConversion::GisPrintFiles) {
      for (const char* name : {"\\VORAN_SYS\\GIS_EMP", "\\VORAN_SYS\\GIS_HH", "\\VORAN_SYS\\GIS_LU"}) {
        ConvertFileToCSV(base(name, "prn"), "prn", "");
      }
      return;
    }
    MappingSettings settings;
    // Settings are read only for residual conversions, which need the category counts and codes.
    LoadSettingsVars(appFolder, &settings);
    const auto convertAll = [&](const std::string& prefix, int count, const std::vector<std::string>& codes) {
      for (int k = 1; k <= count; ++k) {
        // Category k takes code k - 1, so each codes list must hold at least as many entries as
        // its count: k = 1 converts emprese1.txt under the codes[0] header.
        const std::string header = "Zone,Observed,Estimated,Diff," + codes[static_cast<size_t>(k - 1)];
        ConvertResidualFileToCSV(base("\\VORAN_SYS\\CALIB\\" + prefix + std::to_string(k), "txt"), "txt", header);
      }
    };
    convertAll("emprese", settings.employmentCategories, settings.employmentCodes);
    convertAll("drmresh", settings.householdCategories, settings.householdCodes);
  } catch (const std::exception& failure) {
    throw Unexpected("Mapping Options Click: Error ", failure);
  }
}

}  // namespace forecast::mapping
