/*
 * Runs a batch forecast on a demo region folder, loads the session through startup, and builds a
 * wizard window with the results, mapping and end pages over fake processes and clock. The test
 * then walks like a user: it picks the BL run on the review page, continues to the MAP IT page,
 * and clicks Map It. A polling timer answers the zone-field chooser, and the test checks the map
 * window, the wizard's minimized state and the button states. It then repeats the click, now
 * expecting no chooser. TopLevel is how both timers and the checks find windows that the pages
 * open on their own.
 */
#include "wizard/pages/end_pages.h"
#include "wizard/pages/page.h"
#include "wizard/pages/wizard_window.h"
#include "session/startup.h"
#include "mapping/pages/map_window.h"
#include "mapping/pages/mapit_page.h"
#include "mapping/zone_layer.h"
#include "platform/text_file.h"
#include "results/pages/results_pages.h"
#include "runs/batch_forecast.h"
#include "support/fakes.h"
#include "support/region_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

namespace forecast::mapping {
namespace {

// Returns the first visible top-level widget of type T with the given object name, or null if
// there is none. Because closed windows are hidden, a map window closed earlier is not found
// again, and callers can poll for a dialog until it appears.
template <typename T>
T* TopLevel(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<T*>(widget); found && found->objectName() == name && found->isVisible()) return found;
  }
  return nullptr;
}

// A planner's road on a region just forecast: from the run choice of the
// review to MAP IT, through the zone-field chooser, into the map window and back.
TEST(MapItWalk, FromTheReviewChoiceToTheMapWindowAndBack) {
  testing::DemoRegionFolder region;
  platform::RecordingMessages messages;
  {
    // The batch run comes first so the result databases exist before any mapping page reads them.
    // If it fails, the assertion prints the batch output.
    runs::BatchRequest line;
    line.appFolder = region.Path();
    std::ostringstream out;
    platform::QtProcessRunner processes(region.Path());
    ASSERT_EQ(runs::RunBatchForecast(line, out, messages, processes), runs::kBatchSucceeded) << out.str();
  }
  SessionState session;
  ASSERT_NO_THROW(RunStartup(session, region.Path()));

  pages::PageFactories factories;
  pages::RegisterResultsPages(factories);
  pages::RegisterMappingPages(factories);
  pages::RegisterEndPages(factories);
  pages::WizardWindow window(factories);
  forecast::testing::FakeApp fake;
  // Real session state and message recorder are combined with the fake's processes and clock. The
  // window reaches them only through this pointer, so it must be set before the first page is
  // shown.
  AppServices services{session, messages, fake.processes, fake.clock, window};
  window.SetServices(&services);
  window.show();
  // Each helper asks for the current page on every call, because the page object changes as the
  // wizard moves. enabled() lists, in order, Map It, Exit, Back and Continue.
  const auto page = [&] { return window.CurrentPage(); };
  const auto button = [&](const char* name) { return page()->findChild<QPushButton*>(name); };
  const auto enabled = [&] {
    return std::vector<bool>{button("cmdMapIt")->isEnabled(), page()->ExitButton()->isEnabled(),
                             page()->BackButton()->isEnabled(), page()->ContinueButton()->isEnabled()};
  };

  window.ShowPage("P7_30_4");
  ASSERT_EQ(page()->FormName(), "p7_30_4");
  // The combo index is taken from the session so that it points at the BL run in whatever order
  // the runs were loaded.
  page()->findChild<QComboBox*>("Combo2")->setCurrentIndex(session.RunIndex("BL"));
  page()->ContinueButton()->click();
  // Lets the page switch started by the click finish before the form name is checked.
  QApplication::processEvents();
  ASSERT_EQ(page()->FormName(), "mapit_7_1");  // the demo region's mapit.txt says True

  std::vector<std::string> offered;
  // The checks right after the click assume it does not return until the chooser is answered. So
  // the chooser must be handled from a timer that fires every 10 ms while it is open.
  auto* poll = new QTimer();
  QObject::connect(poll, &QTimer::timeout, [&offered, poll] {
    auto* chooser = TopLevel<QDialog>("SelectZoneForm");
    if (!chooser) return;
    // Stops and frees the timer on the first sighting, so the chooser is answered exactly once.
    poll->stop();
    poll->deleteLater();
    auto* list = chooser->findChild<QComboBox*>("FieldName");
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->itemText(i).toStdString());
    list->setCurrentText("ZONE");
    chooser->findChild<QPushButton*>("cmdOkayButton")->click();
  });
  poll->start(10);
  button("cmdMapIt")->click();
  // The chooser offers the zone layer's fields in this order, and choosing ZONE writes that one
  // name as the only line of the zone-field file.
  EXPECT_EQ(offered, (std::vector<std::string>{"NAME", "ZONE", "ACRES"}));
  EXPECT_EQ(platform::ReadTextLines(ZoneFieldFile(region.Path())), std::vector<std::string>{"ZONE"});
  EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;

  auto* map = TopLevel<MapWindow>("mapWindow");
  ASSERT_TRUE(map);
  // The window shows the region: every zone (one may have an island as a shape of its own).
  std::set<int> zones;
  // Zones are counted as distinct zone numbers, not shapes, since one zone can have several
  // shapes. zoneCount is held as text, so the count is compared as a string.
  for (const ZoneShape& shape : map->Canvas()->Shapes().shapes) zones.insert(shape.zone);
  EXPECT_EQ(std::to_string(zones.size()), session.regionSettings.zoneCount);
  // While the map is open, all four buttons are disabled and the wizard is minimized. Closing the
  // map must undo both.
  EXPECT_EQ(enabled(), std::vector<bool>(4, false));
  EXPECT_TRUE(window.isMinimized());  // out of the map's way while it is open
  map->close();
  QApplication::processEvents();
  EXPECT_FALSE(window.isMinimized());
  EXPECT_EQ(page()->FormName(), "mapit_7_1");
  EXPECT_EQ(enabled(), std::vector<bool>(4, true));

  // The databases are current now: no chooser, straight to the window.
  auto* unexpected = new QTimer();
  bool chooserShown = false;
  QObject::connect(unexpected, &QTimer::timeout, [&chooserShown] {
    if (auto* chooser = TopLevel<QDialog>("SelectZoneForm")) {
      chooserShown = true;
      chooser->reject();
    }
  });
  unexpected->start(10);
  button("cmdMapIt")->click();
  // The click has already returned here, so the timer can be stopped and deleted at once rather
  // than later.
  unexpected->stop();
  delete unexpected;
  EXPECT_FALSE(chooserShown);
  map = TopLevel<MapWindow>("mapWindow");
  ASSERT_TRUE(map);
  map->close();
  QApplication::processEvents();
  EXPECT_EQ(enabled(), std::vector<bool>(4, true));
  EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
}

}  // namespace
}  // namespace forecast::mapping
