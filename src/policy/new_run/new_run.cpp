/*
 * Records a new forecast run and prepares its model files. AddNewRun edits table runtype through
 * ChangeRunTable. CheckBaseModelFiles and CopyBaseModelFiles walk the same four source and target
 * pairs from BaseModelCopies: the first only tests the sources, the second also copies them.
 */
#include "policy/new_run/new_run.h"

#include "inputs/data_file_catalogue.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "policy/current_run.h"

#include <array>

namespace forecast::policy {

using platform::Value;

void AddNewRun(ForecastInputs& session, const std::string& name, const std::string& description) {
  // The new run takes run 1's period count, read before the table is changed.
  const int periods = session.runTypePeriodCounts[1];
  ChangeRunTable(session, [&](platform::Recordset& runs) {
    const int count = runs.RecordCount();
    // Refused before any row is edited, so no flag has been cleared yet.
    if (count >= kMaxRuns) throw Failure(kTooManyRunsMessage);
    for (runs.MoveFirst(); !runs.AtEnd(); runs.MoveNext()) {
      runs.Edit();
      runs.SetField("yn_current_run", Value(false));
      runs.Update();
    }
    runs.AddNew();
    // IDs run from 1, so with four rows the new run gets ID 5.
    runs.SetField("ID", Value(count + 1));
    runs.SetField("run_type", Value(name));
    runs.SetField("run_type_desc", Value(description));
    runs.SetField("run_type_num_fcst_yrs", Value(periods));
    runs.SetField("yn_current_run", Value(true));
    runs.Update();
  });
  // ChangeRunTable has reread the arrays by now, so runTypeCount already counts the added row and
  // equals its index.
  session.currentRunIndex = session.runTypeCount;
}

namespace {

using Copy = std::pair<inputs::ModelFile, inputs::ModelFile>;

const std::array<Copy, 4>& BaseModelCopies() {
  namespace files = inputs::files;
  // Built once, on the first call; each pair is the source, then the target.
  static const std::array<Copy, 4> copies = {{
      {files::kCalibDrmEmp, files::kDrmEmp},
      {files::kCalibDrmDat, files::kDrmDat},
      {files::kAtrmodResKFactors, files::kResKFactors},
      {files::kAtrmodEmpKFactors, files::kEmpKFactors},
  }};
  return copies;
}

}  // namespace

void CheckBaseModelFiles(const std::filesystem::path& appFolder) {
  for (const auto& copy : BaseModelCopies()) {
    const std::filesystem::path source = inputs::FilePath(appFolder, copy.first);
    std::error_code ec;
    // A source that is missing or cannot be checked passes; one that exists with zero length
    // fails.
    if (std::filesystem::is_regular_file(source, ec) && !platform::IsUsableFile(source)) throw Failure(kRestartMessage);
  }
}

void CopyBaseModelFiles(const std::filesystem::path& appFolder) {
  for (const auto& [from, to] : BaseModelCopies()) {
    const std::filesystem::path source = inputs::FilePath(appFolder, from);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) continue;
    if (!platform::IsUsableFile(source)) throw Failure(kRestartMessage);
    const std::filesystem::path target = inputs::FilePath(appFolder, to);
    // The first failure throws, and copies made before it stay in place.
    if (!platform::CopyFileReplacing(source, target)) {
      throw Failure("The file " + source.string() + " could not be copied to " + target.string() + ".");
    }
  }
}

}  // namespace forecast::policy
