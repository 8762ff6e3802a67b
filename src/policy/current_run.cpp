/*
 * Keeps the session's run arrays in step with table runtype. ChangeRunTable wraps any edit in a
 * transaction and then rereads the arrays through ReadRunArrays. MakeRunCurrent uses it to flag
 * one row as current.
 */
#include "policy/current_run.h"

#include "platform/database.h"

namespace forecast::policy {

void ReadRunArrays(platform::Recordset& runs, ForecastInputs& session) {
  // At most kMaxRuns rows are read. An ID with no row is skipped, and its slot keeps its old
  // values. Slot 0 is not used.
  const int count = std::min(runs.RecordCount(), kMaxRuns);
  for (int i = 1; i <= count; ++i) {
    if (!runs.FindFirst("ID", platform::Value(i))) continue;
    const size_t slot = static_cast<size_t>(i);
    session.runTypeCodes[slot] = runs.Text("run_type");
    session.runTypeDescriptions[slot] = runs.Text("run_type_desc");
    session.runTypePeriodCounts[slot] = static_cast<std::int16_t>(runs.Field("run_type_num_fcst_yrs").ToInteger());
    session.runTypeIsCurrent[slot] = runs.Field("yn_current_run").ToBool();
    // If several rows are flagged, the last one wins; if none is, currentRunIndex keeps its
    // earlier value.
    if (session.runTypeIsCurrent[slot]) session.currentRunIndex = i;
  }
  session.runTypeCount = count;
}

void ChangeRunTable(ForecastInputs& session, const std::function<void(platform::Recordset&)>& change) {
  if (!session.inputDatabase) throw platform::DatabaseError("The input database is not open.");
  platform::Database& db = *session.inputDatabase;
  platform::Transaction transaction(db);
  auto runs = db.OpenRecordset("runtype");
  change(*runs);
  // Commit is reached only when change returns. The arrays are reread after it, from the same
  // recordset.
  transaction.Commit();
  ReadRunArrays(*runs, session);
}

void MakeRunCurrent(ForecastInputs& session, int index) {
  ChangeRunTable(session, [index](platform::Recordset& runs) {
    for (int i = 1; i <= runs.RecordCount(); ++i) {
      if (!runs.FindFirst("ID", platform::Value(i))) continue;
      runs.Edit();
      // Every row is rewritten, so any earlier flag is cleared and only the row with ID index ends
      // flagged.
      runs.SetField("yn_current_run", platform::Value(i == index));
      runs.Update();
    }
  });
  session.currentRunIndex = index;
}

}  // namespace forecast::policy
