/*
 * Puts the current year's user impedance file in place as the working DATA\IMPD.TXT. When the
 * chain has just started, the base-year files are backed up first. Every failure carries the same
 * not-found message.
 */
#include "impedance/file_pickup.h"

#include "impedance/base_year_backup.h"
#include "impedance/impedance_files.h"
#include "impedance/year_choice.h"
#include "platform/text_file.h"


namespace forecast::impedance {

namespace {

bool FileExists(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code form makes an unreadable path count as absent instead of throwing.
  return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

std::string UnableToLocateMessage(int year) {
  return "Error! I'm Sorry, but ZANT II is unable to locate your" + std::to_string(year) + " file.";
}

PickUpOutcome PickUpImpedanceFile(ImpedanceSession& session) {
  const int year = CurrentImpedanceYear(session);
  const std::string message = UnableToLocateMessage(year);
  // The backup runs only on the chain's first file. The pending flag is cleared only after it
  // succeeds, so a failed backup is tried again at the next pickup.
  if (session.currentPeriodIndex == 1 && session.impedanceBackupPending) {
    if (!BackUpBaseYearImpedance(session)) return {PickUpOutcome::Kind::Troubleshoot, message};
    session.impedanceBackupPending = false;
  }
  const auto user = UserImpedanceFile(session.appFolder, year);
  if (year == 0 || !FileExists(user)) return {PickUpOutcome::Kind::NotFound, message};
  if (!platform::IsUsableFile(user)) return {PickUpOutcome::Kind::Troubleshoot, message};
  if (!platform::CopyFileReplacing(user, WorkingImpedanceText(session.appFolder))) {
    return {PickUpOutcome::Kind::Troubleshoot, message};
  }
  // The default outcome is Found with an empty message.
  return {};
}

}  // namespace forecast::impedance
