#pragma once

#include "inputs/forecast_inputs.h"

#include <functional>
#include <string>

namespace forecast::platform {
class Recordset;
}

namespace forecast::policy {

// Makes run `index` (1-based) the one current run, in table runtype and in the
// session's run arrays, as choosing a run to rerun does. A DatabaseError when
// the table cannot be changed; nothing is changed then.
void MakeRunCurrent(ForecastInputs& session, int index);

// Changes table runtype in one transaction, then reads the run arrays again.
// `change` throws a Failure to refuse; nothing is changed when it refuses or
// the table cannot be written (a DatabaseError).
void ChangeRunTable(ForecastInputs& session, const std::function<void(platform::Recordset&)>& change);

// Reads the four run arrays and the run count again from the open runtype
// table, row i being run i; the current run is the row marked current.
void ReadRunArrays(platform::Recordset& runs, ForecastInputs& session);

}  // namespace forecast::policy
