// Exports written beside and renamed into place, and where they may not go.
#include "platform/output_file.h"

#include "platform/text.h"
#include "platform/text_file.h"

#include <atomic>
#include <fstream>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forecast::platform {

namespace {

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// The file a path leads to, following links; nothing when there is none.
std::optional<FileId> IdOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileId{status.st_dev, status.st_ino};
}

// Whether a file under the folder (at any depth, through any link the folder
// holds) is the given file: a hard link or a link elsewhere is the same file.
bool HeldUnder(const FileId& target, const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                         ec),
       end;
       !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    if (it->is_regular_file(entryError) && IdOf(it->path()) == target) return true;
  }
  return false;
}

// Where a place lies in the region: the region's top folder itself, a folder
// below it (named by its first step, as spelled on the disk), or outside.
struct PlaceInRegion {
  bool inside = false;
  std::filesystem::path topFolder;  // empty for the region's own top folder
};

// Compared by device and inode, so that links, "..", other spellings of a
// name and a second mount of the same disk all lead to the same answer.
PlaceInRegion Locate(const std::filesystem::path& folder, const FileId& region) {
  PlaceInRegion place;
  std::filesystem::path child;
  for (std::filesystem::path step = folder;; step = step.parent_path()) {
    if (IdOf(step) == region) {
      place.inside = true;
      place.topFolder = child;
      return place;
    }
    if (step == step.parent_path() || step.empty()) return place;
    child = step;
  }
}

// The folders whose files the forecast reads and writes by name (found
// without regard to case): a new file in them may be taken for one of them.
bool IsModelFolder(const std::filesystem::path& topFolder) {
  const std::string name = topFolder.filename().string();
  return EqualsNoCase(name, "VORAN_SYS") || EqualsNoCase(name, "DATA") || EqualsNoCase(name, "GIS");
}

// A picture, a PDF or a GeoPackage that an earlier export left: the file
// starts as the format its name promises. Such a file is the planner's, not
// one the forecast reads.
bool IsEarlierExport(const std::filesystem::path& file) {
  const std::string extension = ToLower(file.extension().string());
  std::string head(72, '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  if (extension == ".png") return head.starts_with("\x89PNG\r\n\x1a\n");
  if (extension == ".pdf") return head.starts_with("%PDF-");
  // A GeoPackage is an SQLite file whose application id begins with "GP".
  if (extension == ".gpkg") return head.size() >= 70 && head.starts_with(std::string("SQLite format 3\0", 16)) &&
                                   head.compare(68, 2, "GP") == 0;
  return false;
}

// Zone.shp and the files GDAL reads beside it (Zone.dbf, Zone.prj, Zone.shp.xml, ...).
bool IsZoneLayerName(const std::filesystem::path& file) {
  return ToLower(file.filename().string()).starts_with("zone.");
}

// The name of an entry of the folder that differs from name only in case.
std::optional<std::string> CaseVariantIn(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry != name && EqualsNoCase(entry, name)) return entry;
  }
  return std::nullopt;
}

Failure RegionFileRefusal(const std::filesystem::path& target) {
  return Failure(target.string() + " is one of the region's own files; it is not written over. Choose another name.");
}

}  // namespace

void RequireWritableOutput(const std::filesystem::path& target, const std::filesystem::path& appFolder) {
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    throw Failure(target.string() +
                  " is not an ordinary file and is not written to; choose the name of a new or an ordinary file.");
  }
  const std::optional<FileId> region = IdOf(appFolder);
  if (!region) return;  // no region there to protect
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(target), ec);
  if (ec) resolved = std::filesystem::absolute(target).lexically_normal();
  const PlaceInRegion place = Locate(resolved.parent_path(), *region);

  if (exists) {
    const FileId file{status.st_dev, status.st_ino};
    const bool regionFile = place.inside || HeldUnder(file, appFolder);
    // Only the files an export itself made outside the model folders may be written again.
    if (regionFile && !(place.inside && !IsModelFolder(place.topFolder) && IsEarlierExport(resolved) &&
                        !IsZoneLayerName(resolved))) {
      throw RegionFileRefusal(target);
    }
    return;
  }
  if (!place.inside) return;
  if (IsModelFolder(place.topFolder)) {
    throw Failure(target.string() + " lies in the region's folder " + place.topFolder.filename().string() +
                  ", which holds the files the forecast reads and writes; nothing else is written there. Choose a "
                  "place outside it.");
  }
  const std::string name = resolved.filename().string();
  if (const auto variant = CaseVariantIn(resolved.parent_path(), name)) {
    throw Failure(target.string() + " differs only in upper and lower case from the region's file " + *variant +
                  ", which the forecast would take for it; it is not written. Choose another name.");
  }
  if (place.topFolder.empty() && IsZoneLayerName(resolved)) {
    throw Failure(target.string() + " would become part of the region's zone layer Zone.shp; it is not written. "
                  "Choose another name.");
  }
}

TemporaryOutput::TemporaryOutput(const std::filesystem::path& target) : target_(target) {
  static std::atomic<unsigned> counter{0};
  // The target's extension is kept at the end: writers choose their format by it.
  temporary_ = target.parent_path() / ("." + target.stem().string() + "." + std::to_string(::getpid()) + "." +
                                       std::to_string(counter++) + ".tmp" + target.extension().string());
}

TemporaryOutput::~TemporaryOutput() {
  if (committed_) return;
  std::error_code ignored;
  for (const char* companion : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::remove(temporary_.string() + companion, ignored);
  }
}

bool TemporaryOutput::Commit() {
  const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0;
  if (::close(fd) != 0 || !flushed) return false;
  if (!KeepPermissionsOf(target_, temporary_)) return false;
  std::error_code ec;
  std::filesystem::rename(temporary_, target_, ec);
  committed_ = !ec;
  return committed_;
}

}  // namespace forecast::platform
