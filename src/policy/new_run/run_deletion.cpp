/*
 * Removes a policy run, files first and table rows last. RunPeriodFiles finds the run's per-period
 * files by the shape of their names in three model folders. DeleteRun refuses bad indexes, the
 * baseline and a result database in use before touching anything. It then deletes the result
 * database and its companions while holding it, then the per-period files. Only then, in one
 * transaction, it deletes the runtype row, renumbers the later rows, hands the current mark to the
 * baseline if needed and drops the projections table. AfterStep marks each step for the kill
 * tests.
 */
#include "policy/new_run/run_deletion.h"

#include "inputs/data_file_catalogue.h"
#include "platform/database.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "policy/current_run.h"
#include "policy/projections/run_projections.h"
#include "results/result_files.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace forecast::policy {

namespace {

using platform::Value;

// Built once on first call and shared by every name test in RunPeriodFiles; fourteen kinds come
// from the catalogue and one is spelled out here.
const std::array<inputs::PerPeriodFile, 15>& PerPeriodKinds() {
  namespace files = inputs::files;
  static const std::array<inputs::PerPeriodFile, 15> kinds = {
      files::kEmpalCard,
      files::kDramCard,
      files::kPeriodImpedance,
      files::kPeriodDrmDat,
      files::kPeriodDrmEmp,
      files::kPeriodWorkingImpedance,
      files::kPeriodEmpKFactors,
      files::kPeriodResKFactors,
      files::kPeriodEmpForecastBinary,
      files::kPeriodDrmForecastBinary,
      files::kPeriodEmpForecastText,
      files::kPeriodDrmForecastText,
      files::kPeriodEmpalOut,
      files::kPeriodDramOut,
      // The record of the inputs each period was forecast from.
      inputs::PerPeriodFile{inputs::ModelFolder::Forecasting, "FCSTIN", ".sum"},
  };
  return kinds;
}

// prefix + two digits + code + extension, without regard to case.
bool IsPerPeriodName(const std::string& name, const inputs::PerPeriodFile& kind, const std::string& code) {
  // All three parts are uppercased, so the comparison ignores case, e.g. "fcstin03p1.sum" matches
  // prefix "FCSTIN", code "P1" and extension ".sum".
  const std::string upper = platform::ToUpper(name);
  const std::string prefix = platform::ToUpper(std::string(kind.prefix));
  const std::string tail = platform::ToUpper(code + std::string(kind.extension));
  // The exact length leaves room for only two characters between prefix and tail: 6 + 2 + 6 = 14
  // for the example above.
  if (upper.size() != prefix.size() + 2 + tail.size()) return false;
  if (upper.compare(0, prefix.size(), prefix) != 0 || upper.compare(upper.size() - tail.size(), tail.size(), tail) != 0) {
    return false;
  }
  // Both middle characters must be digits, so "FCSTINxxP1.SUM" is not taken even though its length
  // fits.
  return std::isdigit(static_cast<unsigned char>(upper[prefix.size()])) &&
         std::isdigit(static_cast<unsigned char>(upper[prefix.size() + 1]));
}

// The engine's companions of a database file, which must not outlive it.
std::vector<std::filesystem::path> CompanionFiles(const std::filesystem::path& database) {
  std::vector<std::filesystem::path> found;
  // Each suffix is appended to the whole path, e.g. "R.db" gives "R.db-journal". The paths are
  // listed whether or not the files exist.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) found.push_back(database.string() + suffix);
  return found;
}

// The claim about table rows holds because every file is removed before the runtype transaction
// begins.
std::string RemovalFailure(const std::filesystem::path& file) {
  return "The file " + file.string() + " cannot be deleted; nothing of the run's table rows has been removed.";
}

}  // namespace

std::vector<std::filesystem::path> RunPeriodFiles(const std::filesystem::path& appFolder, const std::string& code) {
  std::vector<std::filesystem::path> found;
  for (const inputs::ModelFolder folder :
       {inputs::ModelFolder::Forecasting, inputs::ModelFolder::Data, inputs::ModelFolder::Gis}) {
    // With the error_code overload, a folder that is missing or unreadable yields an empty loop
    // instead of throwing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(inputs::FolderPath(appFolder, folder), ec)) {
      // Directories and entries whose type cannot be read are skipped.
      if (!entry.is_regular_file(ec)) continue;
      const std::string name = entry.path().filename().string();
      const bool ours = std::any_of(PerPeriodKinds().begin(), PerPeriodKinds().end(),
                                    [&](const inputs::PerPeriodFile& kind) { return IsPerPeriodName(name, kind, code); });
      if (ours) found.push_back(entry.path());
    }
  }
  // Sorting fixes the order of deletion, and so the order of the "deleted NAME" steps the hook
  // sees.
  std::sort(found.begin(), found.end());
  return found;
}

std::string DeleteRun(ForecastInputs& session, int run, const StepHook& afterStep) {
  // Run indexes start at 1; slot 0 of the arrays is not a run.
  if (run < 1 || run > session.runTypeCount || run > kMaxRuns || !session.inputDatabase) return "There is no such run.";
  const std::string code = session.runTypeCodes[static_cast<size_t>(run)];
  // The baseline is refused whatever the case of its code, before any file is touched.
  if (platform::EqualsNoCase(code, "BL")) return kBaselineKeptMessage;

  // The result database is held until it is gone, so that no other program
  // reads it half-deleted; holding it also rolls back a change left unfinished.
  const std::filesystem::path results = results::ResultDatabasePath(session.appFolder, code);
  std::unique_ptr<platform::Database> held;
  std::error_code ec;
  // Only an InUse fault stops the deletion here. Any other DatabaseError leaves `held` empty and
  // the file is deleted unopened.
  try {
    if (std::filesystem::is_regular_file(results, ec)) {
      held = platform::Database::Open(results);
      held->HoldExclusively();
    }
  } catch (const platform::DatabaseError& e) {
    // A file that is no database is deleted all the same; one in use is not.
    if (e.Fault() == platform::DatabaseFault::InUse) return e.what();
  }
  AfterStep(afterStep, "result database held");

  // The companions go before the main file while it is still held, so no journal is left to be
  // applied to a later file of the same name.
  for (const std::filesystem::path& file : CompanionFiles(results)) {
    if (!platform::RemoveFileIfExists(file)) return RemovalFailure(file);
  }
  if (!platform::RemoveFileIfExists(results)) return RemovalFailure(results);
  // The hold is released only once the file is gone.
  held.reset();
  AfterStep(afterStep, "result database deleted");
  // Each file gets its own step, so a kill between two of them can be tested.
  for (const std::filesystem::path& file : RunPeriodFiles(session.appFolder, code)) {
    if (!platform::RemoveFileIfExists(file)) return RemovalFailure(file);
    AfterStep(afterStep, "deleted " + file.filename().string());
  }

  platform::Database& db = *session.inputDatabase;
  try {
    platform::Transaction transaction(db);
    auto runs = db.OpenRecordset("runtype");
    // A missing row ends the deletion with the files already gone; a second DeleteRun call would
    // then meet the same row lookup.
    if (!runs->FindFirst("ID", Value(run))) {
      throw platform::DatabaseError("The table runtype has no row with ID = " + std::to_string(run) + ".");
    }
    // The flag is read before Delete, because the row cannot be read afterwards.
    const bool wasCurrent = runs->Field("yn_current_run").ToBool();
    runs->Delete();
    AfterStep(afterStep, "run row deleted");
    // IDs move up in ascending order, so each target ID is already free. For example, deleting run
    // 2 of 4 turns 3 into 2, then 4 into 3.
    for (int id = run + 1; id <= session.runTypeCount; ++id) {
      if (!runs->FindFirst("ID", Value(id))) continue;
      runs->Edit();
      runs->SetField("ID", Value(id - 1));
      runs->Update();
    }
    // The baseline is found by its run_type, so its own ID does not matter here.
    if (wasCurrent && runs->FindFirst("run_type", Value("BL"))) {
      runs->Edit();
      runs->SetField("yn_current_run", Value(true));
      runs->Update();
    }
    AfterStep(afterStep, "later runs renumbered");
    // The table is dropped inside the same transaction, so the row and the table go together.
    db.DropTableIfExists(ProjectionsTableName(code));
    AfterStep(afterStep, "projections table dropped");
    transaction.Commit();
    // The session arrays are reread from the table only after the commit.
    ReadRunArrays(*runs, session);
  } catch (const platform::DatabaseError& e) {
    return e.what();
  }
  // An empty string means the run is gone.
  return {};
}

}  // namespace forecast::policy
