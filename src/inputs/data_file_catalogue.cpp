// Where the model data files live and move between, below the application folder.
#include "inputs/data_file_catalogue.h"

#include "platform/app_path.h"

namespace forecast::inputs {

namespace {

// Each folder's text starts and ends with a backslash, so a file name can be appended to it
// directly. A value outside the enumeration gets a single backslash, which names the application
// folder itself.
std::string_view FolderText(ModelFolder folder) {
  switch (folder) {
    case ModelFolder::VoranSys: return "\\VORAN_SYS\\";
    case ModelFolder::Calib: return "\\VORAN_SYS\\CALIB\\";
    case ModelFolder::CalibData: return "\\VORAN_SYS\\CALIB\\DATA\\";
    case ModelFolder::Data: return "\\DATA\\";
    case ModelFolder::Forecasting: return "\\VORAN_SYS\\FORECASTING\\";
    case ModelFolder::Atrmod: return "\\VORAN_SYS\\FORECASTING\\ATRMOD\\";
    case ModelFolder::Gis: return "\\GIS\\";
  }
  return "\\";
}

// Joins the folder text and the name before resolving them under appFolder. For example, Data and
// "IMPD.BIN" give "\DATA\IMPD.BIN".
std::filesystem::path InFolder(const std::filesystem::path& appFolder, ModelFolder folder, std::string_view name) {
  return platform::ResolveAppPath(appFolder, std::string(FolderText(folder)) + std::string(name));
}

}  // namespace

std::filesystem::path FolderPath(const std::filesystem::path& appFolder, ModelFolder folder) {
  std::string relative(FolderText(folder));
  // Drops the trailing backslash so that the folder itself is named: "\VORAN_SYS\CALIB\" becomes
  // "\VORAN_SYS\CALIB".
  relative.pop_back();
  return platform::ResolveAppPath(appFolder, relative);
}

std::filesystem::path FilePath(const std::filesystem::path& appFolder, const ModelFile& file) {
  return InFolder(appFolder, file.folder, file.name);
}

// A year of four or more digits gives its third and fourth characters, so 2010 gives "10". Shorter
// text is returned whole, so 95 gives "95".
std::string PeriodCode(int year) {
  const std::string text = std::to_string(year);
  return text.size() >= 4 ? text.substr(2, 2) : text;
}

// The parts are joined with no separator. For example, prefix "DRMDAT", year 2010, run "BL" and
// extension ".bin" give "DRMDAT10BL.bin".
std::string PerPeriodName(const PerPeriodFile& file, int year, std::string_view runCode) {
  return std::string(file.prefix) + PeriodCode(year) + std::string(runCode) + std::string(file.extension);
}

std::filesystem::path PerPeriodPath(const std::filesystem::path& appFolder, const PerPeriodFile& file, int year,
                                    std::string_view runCode) {
  // Uses the folder the file is catalogued under.
  return PerPeriodPath(appFolder, file, year, runCode, file.folder);
}

std::filesystem::path PerPeriodPath(const std::filesystem::path& appFolder, const PerPeriodFile& file, int year,
                                    std::string_view runCode, ModelFolder folder) {
  return InFolder(appFolder, folder, PerPeriodName(file, year, runCode));
}

// The category number is not padded: "emprese" with 3 gives "emprese3.txt", and with 10 gives
// "emprese10.txt".
std::string PerCategoryName(const PerCategoryFile& file, int category) {
  return std::string(file.prefix) + std::to_string(category) + std::string(file.extension);
}

std::filesystem::path PerCategoryPath(const std::filesystem::path& appFolder, const PerCategoryFile& file,
                                      int category) {
  return InFolder(appFolder, file.folder, PerCategoryName(file, category));
}

}  // namespace forecast::inputs
