// `forecast map` and `forecast map-prep` run from the command line, on the region read as the review reads it.
#include "app/display.h"
#include "app/subcommand_handlers.h"
#include "mapping/map_commands.h"
#include "mapping/pages/mapit_page.h"
#include "policy/new_run/time_periods.h"
#include "session/startup.h"
#include "platform/messages.h"
#include "platform/region_lock.h"

#include <QGuiApplication>

namespace forecast {

namespace {

// The region read as the review reads it, so that the map commands leave out
// the runs the review calls not completed. Opened read-only: drawing writes
// nothing into the region's databases.
bool StartForMaps(const std::filesystem::path& appFolder, SessionState& session, platform::MessageSink& messages) {
  if (!platform::ShowingFailure(messages, [&] {
        RunStartup(session, std::filesystem::absolute(appFolder), {.readOnly = true});
      })) {
    return false;
  }
  for (int run = 1; run <= session.runTypeCount; ++run) policy::ReadRunForecastYears(session, run);
  return true;
}

}  // namespace

int DrawMap(const mapping::MapRequest& request, Invocation& invocation) {
  DrawOffscreenWithoutDisplay();
  QGuiApplication application(invocation.argc, invocation.argv);
  // A sweep's bands need no region; its zones may come from the file itself.
  if (!request.sweep.empty()) return mapping::RunSweepMapCommand(request, invocation.out, invocation.err);
  platform::StderrMessages messages;
  SessionState session;
  if (!StartForMaps(request.appFolder, session, messages)) return 1;
  return mapping::RunMapCommand(request, invocation.out, invocation.err, messages, pages::ResultsCurrentTestOf(session));
}

int PrepareMaps(const MapPrepOptions& options, Invocation& invocation) {
  const platform::RegionWriteLock region(std::filesystem::absolute(options.appFolder), "forecast map-prep");
  platform::StderrMessages messages;
  SessionState session;
  if (!StartForMaps(options.appFolder, session, messages)) return 1;
  return mapping::RunMapPrepCommand(options.appFolder, options.zoneField, invocation.out, invocation.err, messages,
                                    pages::ResultsCurrentTestOf(session));
}

}  // namespace forecast
