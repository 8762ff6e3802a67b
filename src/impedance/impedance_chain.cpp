/*
 * Steps the session through the chain's files. StartImpedanceChain makes file 1 current and asks
 * for the backup. FileConvertedImpedance copies each converted binary to its filed names.
 * AdvanceImpedanceChain moves on or, after the last file, restores the base-year files.
 */
#include "impedance/impedance_chain.h"

#include "impedance/base_year_backup.h"
#include "impedance/impedance_files.h"
#include "impedance/year_choice.h"
#include "platform/text_file.h"

namespace forecast::impedance {

void StartImpedanceChain(ImpedanceSession& session) {
  session.currentPeriodIndex = 1;
  session.impedanceBackupPending = true;
}

bool FileConvertedImpedance(const ImpedanceSession& session) {
  const auto converted = WorkingImpedanceBinary(session.appFolder);
  const int year = CurrentImpedanceYear(session);
  std::error_code ec;
  // Without a year there is no name to file under.
  if (year == 0 || !std::filesystem::is_regular_file(converted, ec)) return true;
  // Targets are copied in turn, and the first failed copy returns false with earlier targets
  // already replaced. Errors from create_directories stay in ec and surface only as a failed copy.
  for (const auto& target : FiledImpedanceFiles(session.appFolder, year, session.CurrentRunCode())) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (!platform::CopyFileReplacing(converted, target)) return false;
  }
  return true;
}

ChainStep AdvanceImpedanceChain(ImpedanceSession& session) {
  // With impedanceFileCount 3, indices 1 and 2 advance to the next file; at 3 the restore is
  // attempted.
  if (session.currentPeriodIndex < session.impedanceFileCount) {
    ++session.currentPeriodIndex;
    return ChainStep::NextFile;
  }
  // The index is left at the last file, so pressing Continue again retries the restore.
  if (!RestoreBaseYearImpedance(session.appFolder)) return ChainStep::RestoreFailed;
  return ChainStep::Finished;
}

}  // namespace forecast::impedance
