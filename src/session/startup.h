#pragma once

#include "session/session_state.h"
#include "platform/failure.h"

#include <filesystem>
#include <string>

namespace forecast {

// A region that cannot be started: one clear sentence naming the file or table and the problem.
class StartupFailure : public Failure {
 public:
  using Failure::Failure;
};

struct StartupOptions {
  // Only reading and reporting follow: the databases are opened read-only and
  // nothing is written, so a region that cannot be written still reports.
  bool readOnly = false;
  // The start-up's own writes stay uncommitted, to be committed together with
  // the caller's changes (inputDatabase->Commit()) or to vanish with a
  // refusal, which then leaves the file untouched.
  bool holdWrites = false;
};

// Fills the session from the region in the application folder, in the order
// the suite relies on: calibration report, the input database's "transfer"
// procedure, the parameter database, a fresh copy of the projections for the
// baseline, the input database, settings, parameter records, run table,
// forecast years and the base-year print files. Every file, table and row is
// checked before the first write, and the writes are one transaction with the
// loads: a start-up that fails leaves the region as it was, closes what it
// opened and throws StartupFailure.
void RunStartup(SessionState& session, const std::filesystem::path& appFolder, StartupOptions options = {});

// The single steps, for the pages that reload part of the state.
void LoadAtrmodParameters(platform::Database& db, const char* table, TextRecord* record);
void LoadCardParameters(platform::Database& db, const char* table, TextRecord* record);
// With updateBaseline, the baseline row takes the settings' period count.
void LoadRunTypes(SessionState& session, bool updateBaseline = true);
void LoadForecastYears(SessionState& session);

}  // namespace forecast
