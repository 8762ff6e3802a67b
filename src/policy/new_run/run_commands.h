#pragma once

#include "session/session_state.h"
#include "platform/messages.h"
#include "policy/new_run/step_hook.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace forecast::policy {

// What `forecast runs`, `new-run` and `delete-run` are given.
struct RunRequest {
  std::filesystem::path appFolder;
  std::string runCode;                 // --code
  std::string description;             // new-run --description
  std::string periodsText;             // new-run --periods, as typed
  bool periodsGiven = false;           // --periods was given, maybe with ""
  std::filesystem::path projectionsFile;  // new-run --projections
};

// `forecast runs`: one line per run with its code, number of periods, current
// mark, the standing of its results (complete, outdated, none, unreadable, as
// the review and the map judge them) and description; then, for each run
// without complete results, why and the command that mends it.
int ListRuns(const RunRequest& line, std::ostream& out, platform::MessageSink& messages);

// The lines ListRuns prints, for a started session.
std::vector<std::string> RunListLines(const SessionState& session);

// `forecast new-run`: what naming a run, confirming the projections box and
// choosing fewer periods do on the pages, and with a projections file, the
// run's projections from it. Everything is checked before anything changes;
// a refused value gives the page's message and exit code 2.
// The run is one transaction with the start-up: it is made whole or not at
// all, and a refusal leaves the input database untouched. `afterStep` is
// called between the steps. Holds the region throughout; throws
// platform::RegionInUse when another program holds it.
int MakeNewRunFromCommandLine(const RunRequest& line, std::ostream& out, platform::MessageSink& messages,
                              const StepHook& afterStep = {});

// `forecast delete-run`: removes a run (never the baseline) with its
// projections table, result database and per-period files; refused with
// exit code 2 for the baseline or an unknown code, and with "in use" while
// another program holds the region (platform::RegionInUse, thrown) or its
// result database. Safe against a kill at any point (see DeleteRun).
int DeleteRunFromCommandLine(const RunRequest& line, std::ostream& out, platform::MessageSink& messages,
                             const StepHook& afterStep = {});

// `batch --archive NAME`: the archive folder of a rerun, made and filled with
// the current run's old outputs as the rerun pages do. A Failure with the
// message when the folder cannot be made or an output cannot be moved.
void ArchiveCurrentRunOutputs(SessionState& session, const std::string& folderName);

}  // namespace forecast::policy
