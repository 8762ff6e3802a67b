#include "policy/new_run/new_run.h"

#include "inputs/data_file_catalogue.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "policy/current_run.h"

#include <array>

namespace forecast::policy {

using platform::Value;

bool AddNewRun(SessionState& session, const std::string& name, const std::string& description, std::string* error) {
  if (!session.inputDatabase) {
    *error = "The input database is not open.";
    return false;
  }
  platform::Database& db = *session.inputDatabase;
  try {
    platform::Transaction transaction(db);
    auto runs = db.OpenRecordset("runtype");
    const int count = runs->RecordCount();
    if (count >= kMaxRuns) {
      *error = kTooManyRunsMessage;
      return false;
    }
    for (runs->MoveFirst(); !runs->AtEnd(); runs->MoveNext()) {
      runs->Edit();
      runs->SetField("yn_current_run", Value(false));
      runs->Update();
    }
    runs->AddNew();
    runs->SetField("ID", Value(count + 1));
    runs->SetField("run_type", Value(name));
    runs->SetField("run_type_desc", Value(description));
    runs->SetField("run_type_num_fcst_yrs", Value(static_cast<int>(session.runTypePeriodCounts[1])));
    runs->SetField("yn_current_run", Value(true));
    runs->Update();
    transaction.Commit();
    ReadRunArrays(*runs, session);
    session.currentRunIndex = session.runTypeCount;
  } catch (const platform::DatabaseError& e) {
    *error = e.what();
    return false;
  }
  return true;
}

std::string CopyBaseModelFiles(const std::filesystem::path& appFolder) {
  namespace files = inputs::files;
  const std::array<std::pair<inputs::ModelFile, inputs::ModelFile>, 4> copies = {{
      {files::kCalibDrmEmp, files::kDrmEmp},
      {files::kCalibDrmDat, files::kDrmDat},
      {files::kAtrmodResKFactors, files::kResKFactors},
      {files::kAtrmodEmpKFactors, files::kEmpKFactors},
  }};
  for (const auto& [from, to] : copies) {
    const std::filesystem::path source = inputs::FilePath(appFolder, from);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) continue;
    if (!platform::IsUsableFile(source)) return kRestartMessage;
    const std::filesystem::path target = inputs::FilePath(appFolder, to);
    if (!platform::CopyFileReplacing(source, target)) {
      return "The file " + source.string() + " could not be copied to " + target.string() + ".";
    }
  }
  return {};
}

}  // namespace forecast::policy
