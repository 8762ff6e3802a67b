#include "policy/current_run.h"

#include "platform/database.h"

namespace forecast::policy {

void ReadRunArrays(platform::Recordset& runs, ForecastInputs& session) {
  const int count = std::min(runs.RecordCount(), kMaxRuns);
  for (int i = 1; i <= count; ++i) {
    if (!runs.FindFirst("ID", platform::Value(i))) continue;
    const size_t slot = static_cast<size_t>(i);
    session.runTypeCodes[slot] = runs.Text("run_type");
    session.runTypeDescriptions[slot] = runs.Text("run_type_desc");
    session.runTypePeriodCounts[slot] = static_cast<std::int16_t>(runs.Field("run_type_num_fcst_yrs").ToInteger());
    session.runTypeIsCurrent[slot] = runs.Field("yn_current_run").ToBool();
    if (session.runTypeIsCurrent[slot]) session.currentRunIndex = i;
  }
  session.runTypeCount = count;
}

bool ChangeRunTable(ForecastInputs& session, const std::function<bool(platform::Recordset&, std::string*)>& change,
                    std::string* error) {
  if (!session.inputDatabase) {
    *error = "The input database is not open.";
    return false;
  }
  platform::Database& db = *session.inputDatabase;
  try {
    platform::Transaction transaction(db);
    auto runs = db.OpenRecordset("runtype");
    if (!change(*runs, error)) return false;
    transaction.Commit();
    ReadRunArrays(*runs, session);
  } catch (const platform::DatabaseError& e) {
    *error = e.what();
    return false;
  }
  return true;
}

bool MakeRunCurrent(ForecastInputs& session, int index, std::string* error) {
  const bool changed = ChangeRunTable(
      session,
      [index](platform::Recordset& runs, std::string*) {
        for (int i = 1; i <= runs.RecordCount(); ++i) {
          if (!runs.FindFirst("ID", platform::Value(i))) continue;
          runs.Edit();
          runs.SetField("yn_current_run", platform::Value(i == index));
          runs.Update();
        }
        return true;
      },
      error);
  if (changed) session.currentRunIndex = index;
  return changed;
}

}  // namespace forecast::policy
