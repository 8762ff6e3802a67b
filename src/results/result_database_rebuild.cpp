#include "results/result_database_rebuild.h"

#include "platform/database.h"
#include "platform/database_format.h"
#include "platform/pause_point.h"
#include "platform/temporary_file.h"
#include "results/forecast_loaders.h"
#include "results/result_database_builder.h"
#include "results/result_files.h"

namespace forecast::results {

namespace {

std::string InUseMessage(const std::filesystem::path& file) {
  return "The result database " + file.string() +
         " is in use by another program, which may be changing it; it is not replaced. Close that program and "
         "run the forecast again.";
}

// A connection that keeps other programs from writing the old database while
// the new one is made. Readers go on. Nothing when there is no old database
// to keep (none, or a file that is no database, which is replaced as before).
std::unique_ptr<platform::Database> HoldAgainstWriters(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  std::unique_ptr<platform::Database> old;
  try {
    // Opening also rolls back a change a killed program left, so that its
    // journal is gone before a new file takes the name.
    old = platform::Database::Open(file);
    // The engine's own write lock: refused while another program holds one.
    old->Execute("BEGIN IMMEDIATE");
  } catch (const platform::DatabaseError& e) {
    if (e.Fault() == platform::DatabaseFault::InUse) throw Failure(InUseMessage(file));
    return nullptr;
  }
  return old;
}

}  // namespace

void RebuildResultDatabase(const ForecastInputs& session, platform::MessageSink& messages) {
  const std::filesystem::path file = ResultDatabasePath(session.appFolder, session.CurrentRunCode());
  // A result database from the Windows suite is brought over, never replaced.
  if (platform::IsAccessFile(file)) {
    throw Failure("The result database " + file.string() + " is a Microsoft Access file. " +
                  platform::DescribeFault(platform::DatabaseFault::AccessFile));
  }
  const std::unique_ptr<platform::Database> old = HoldAgainstWriters(file);
  platform::TemporaryOutput fresh(file);
  BuildResultDatabase(session, messages, fresh.Path());
  LoadEmploymentForecast(session, fresh.Path());
  LoadHouseholdForecast(session, fresh.Path());
  platform::PausePoint("result database loaded");
  if (!fresh.Commit()) {
    throw Failure(std::string(kLoadFailedMessage) + "\n\nThe new result database cannot be put in place of " +
                  file.string() + ".");
  }
}

}  // namespace forecast::results
