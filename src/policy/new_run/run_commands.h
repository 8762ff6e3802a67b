#pragma once

#include "core/command_line.h"
#include "core/session_state.h"
#include "platform/messages.h"

#include <ostream>

namespace forecast::policy {

// `forecast runs`: one line per run with its code, number of periods, current
// mark, whether complete results exist, and description.
int ListRuns(const CommandLine& line, std::ostream& out, platform::MessageSink& messages);

// The lines ListRuns prints, for a started session.
std::vector<std::string> RunListLines(const SessionState& session);

// `forecast new-run`: what naming a run, confirming the projections box and
// choosing fewer periods do on the pages, and with a projections file, the
// run's projections from it. Everything is checked before anything changes;
// a refused value gives the page's message and exit code 2.
int MakeNewRunFromCommandLine(const CommandLine& line, std::ostream& out, platform::MessageSink& messages);

// `batch --archive NAME`: the archive folder of a rerun, made and filled with
// the current run's old outputs as the rerun pages do. "" or the message.
std::string ArchiveCurrentRunOutputs(SessionState& session, const std::string& folderName);

}  // namespace forecast::policy
