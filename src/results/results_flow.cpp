/*
 * Two wizard continuations. After a forecast, the run's result database is rebuilt and loaded,
 * then the review selection opens, or on failure the user is sent back to rerun. After the review
 * selection, the next page is either the map or the choice of the next run.
 */
#include "results/results_flow.h"
#include "wizard/page_names.h"

#include "results/result_database_rebuild.h"
#include "results/review_selection.h"

namespace forecast::results {

void BuildAndLoadResults(AppServices& app) {
  // A Failure from the rebuild is shown through app.messages and makes this false, as in the
  // report command.
  const bool loaded = platform::ShowingFailure(app.messages, [&app] {
    RebuildResultDatabase(app.session, app.messages);
  });
  if (loaded) {
    // The review starts at period index 1, the first forecast period that the page computations
    // compare against the base year.
    app.session.currentPeriodIndex = 1;
    app.navigator.ShowPage(page_names::P7_30_4);
  } else {
    // This general message follows the failure's own message and precedes the return to the rerun
    // page.
    app.messages.Show(kForecastFailedMessage, "VORAN");
    app.navigator.ShowPage(page_names::P7_8_1a);
  }
}

void LeaveReviewSelection(AppServices& app) {
  // The switch file decides between the map page and the page for choosing the next run.
  app.navigator.ShowPage(MapItSwitchOn(app.session.appFolder) ? page_names::MAPIT_7_1 : page_names::P7_8_1);
}

}  // namespace forecast::results
