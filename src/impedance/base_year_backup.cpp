/*
 * Protects the base-year impedance files while a chain of forecast-year runs overwrites the
 * working text and binary files, then puts them back. A record file in the data folder holds a
 * state, open or closed, and a checksum of each backup copy. Open means the backups hold the base
 * year and the working files may hold any year. BackUpBaseYearImpedance runs before the chain and
 * copies and records; RestoreBaseYearImpedance runs after it, copies back, checks and closes the
 * record. Each step compares checksums and returns false rather than relying on an unchecked copy.
 */
#include "impedance/base_year_backup.h"

#include "impedance/impedance_files.h"
#include "platform/app_path.h"
#include "platform/checksum.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace forecast::impedance {

namespace {

constexpr const char* kOpen = "open";
constexpr const char* kClosed = "closed";

struct BackupRecord {
  std::string state;  // kOpen or kClosed
  std::string textChecksum;
  std::string binaryChecksum;
};

// A record needs three lines: the state, then two lines of exactly two words whose second word is
// the checksum; anything else counts as no record.
std::optional<BackupRecord> ReadRecord(const std::filesystem::path& appFolder) {
  const auto lines = platform::ReadTextLines(BaseYearBackupRecord(appFolder));
  if (!lines || lines->size() < 3) return std::nullopt;
  BackupRecord record;
  record.state = platform::Trim((*lines)[0]);
  const auto checksumOf = [](const std::string& line) {
    const std::vector<std::string> words = platform::SplitWords(line);
    return words.size() == 2 ? words[1] : std::string();
  };
  record.textChecksum = checksumOf((*lines)[1]);
  record.binaryChecksum = checksumOf((*lines)[2]);
  if ((record.state != kOpen && record.state != kClosed) || record.textChecksum.empty() ||
      record.binaryChecksum.empty()) {
    return std::nullopt;
  }
  return record;
}

bool WriteRecord(const std::filesystem::path& appFolder, const BackupRecord& record) {
  // Writes the layout ReadRecord expects: the state, then each backup's name followed by its
  // checksum.
  return platform::WriteTextLines(BaseYearBackupRecord(appFolder),
                                  {record.state, "IMPD_ORIG.TXT " + record.textChecksum,
                                   "IMPD_ORIG.BIN " + record.binaryChecksum});
}

bool Matches(const std::filesystem::path& file, const std::string& checksum) {
  // A file that cannot be read never matches.
  const auto actual = platform::FileChecksum(file);
  return actual && *actual == checksum;
}

bool BackupsVerify(const std::filesystem::path& appFolder, const BackupRecord& record) {
  return Matches(BackupImpedanceText(appFolder), record.textChecksum) &&
         Matches(BackupImpedanceBinary(appFolder), record.binaryChecksum);
}

bool FileExists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

// Whether IMPD.TXT holds one of the user's forecast-year files (IMPDnn.TXT),
// of any year: a chain of an earlier program left it there.
bool HoldsForecastYearFile(const std::filesystem::path& appFolder) {
  // Compares the working text file's checksum with every IMPDnn.TXT in the data folder, so a
  // working file identical to IMPD25.TXT returns true; a folder that cannot be listed returns
  // false.
  const auto working = platform::FileChecksum(WorkingImpedanceText(appFolder));
  if (!working) return false;
  static const std::regex kUserFile("IMPD[0-9][0-9]\\.TXT", std::regex::icase);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder(appFolder), ec)) {
    if (!entry.is_regular_file(ec) || !std::regex_match(entry.path().filename().string(), kUserFile)) continue;
    if (Matches(entry.path(), *working)) return true;
  }
  return false;
}

}  // namespace

std::filesystem::path BaseYearBackupRecord(const std::filesystem::path& appFolder) {
  return platform::ResolveChild(DataFolder(appFolder), "IMPD_ORIG.SUM");
}

bool BackUpBaseYearImpedance(const ForecastInputs& session) {
  const auto& app = session.appFolder;
  const std::optional<BackupRecord> record = ReadRecord(app);
  // A chain left unfinished: the backups are the base year, IMPD.TXT may be any forecast year.
  if (record && record->state == kOpen) return BackupsVerify(app, *record);
  const auto text = WorkingImpedanceText(app);
  const auto binary = WorkingImpedanceBinary(app);
  // Without both working files there is nothing to back up.
  if (!FileExists(text) || !FileExists(binary)) return false;
  BackupRecord taken{kOpen, "", ""};
  if (!record && FileExists(BackupImpedanceText(app)) && FileExists(BackupImpedanceBinary(app)) &&
      HoldsForecastYearFile(app)) {
    // Backups without a record, and a forecast year in IMPD.TXT: they were
    // taken by a chain that was never finished, and are kept.
    const auto textSum = platform::FileChecksum(BackupImpedanceText(app));
    const auto binarySum = platform::FileChecksum(BackupImpedanceBinary(app));
    if (!textSum || !binarySum) return false;
    taken.textChecksum = *textSum;
    taken.binaryChecksum = *binarySum;
    return WriteRecord(app, taken);
  }
  // Checksums are taken of the working files before copying, so the verification below proves each
  // backup equals what was copied.
  const auto textSum = platform::FileChecksum(text);
  const auto binarySum = platform::FileChecksum(binary);
  if (!textSum || !binarySum) return false;
  if (!platform::CopyFileReplacing(text, BackupImpedanceText(app)) ||
      !platform::CopyFileReplacing(binary, BackupImpedanceBinary(app))) {
    return false;
  }
  taken.textChecksum = *textSum;
  taken.binaryChecksum = *binarySum;
  // The copies are checked before they count as the base year.
  return BackupsVerify(app, taken) && WriteRecord(app, taken);
}

bool RestoreBaseYearImpedance(const std::filesystem::path& appFolder) {
  std::optional<BackupRecord> record = ReadRecord(appFolder);
  // No backup out: the base-year files are where they belong, and older backups must not overwrite them.
  if (!record || record->state != kOpen) return true;
  // Backups are checked before they overwrite the working files, so a damaged backup never
  // replaces them.
  if (!BackupsVerify(appFolder, *record)) return false;
  if (!platform::CopyFileReplacing(BackupImpedanceText(appFolder), WorkingImpedanceText(appFolder)) ||
      !platform::CopyFileReplacing(BackupImpedanceBinary(appFolder), WorkingImpedanceBinary(appFolder)) ||
      !Matches(WorkingImpedanceText(appFolder), record->textChecksum) ||
      !Matches(WorkingImpedanceBinary(appFolder), record->binaryChecksum)) {
    return false;
  }
  // The record is closed only after both copies check out; on any earlier failure it stays open,
  // and a later call tries again.
  record->state = kClosed;
  return WriteRecord(appFolder, *record);
}

}  // namespace forecast::impedance
