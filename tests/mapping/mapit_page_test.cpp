#include "core/pages/end_pages.h"
#include "core/pages/page.h"
#include "core/pages/wizard_window.h"
#include "mapping/pages/map_window.h"
#include "mapping/pages/mapit_page.h"
#include "mapping/pages/zone_field_dialog.h"
#include "mapping/zone_layer.h"
#include "mapping_region.h"
#include "support/fakes.h"
#include "support/recording_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace forecast::mapping {
namespace {

using testing::MappingRegion;

template <typename T>
T* TopLevel(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<T*>(widget); found && found->objectName() == name && found->isVisible()) return found;
  }
  return nullptr;
}

// Runs the handler once the dialog of that name is up; the handler must close it.
void WhenDialogShown(const char* name, std::function<void(QDialog*)> handler) {
  auto* timer = new QTimer();
  QObject::connect(timer, &QTimer::timeout, [timer, name, handler] {
    if (auto* dialog = TopLevel<QDialog>(name)) {
      timer->stop();
      timer->deleteLater();
      handler(dialog);
    }
  });
  timer->start(10);
}

struct MapItFixture {
  MappingRegion region;
  forecast::testing::FakeApp app;
  pages::PageFactories factories;
  std::unique_ptr<pages::Page> page;
  MapItFixture() {
    region.WriteResults("BL", 6);
    app.session.appFolder = region.Path();
    pages::RegisterMappingPages(factories);
    page.reset((*factories.Find("mapit_7_1"))(app.services));
    page->show();
  }
  QPushButton* Button(const char* name) const { return page->findChild<QPushButton*>(name); }
  std::vector<bool> Enabled() const {
    return {Button("cmdMapIt")->isEnabled(), page->ExitButton()->isEnabled(), page->BackButton()->isEnabled(),
            page->ContinueButton()->isEnabled()};
  }
};

const std::vector<bool> kAllEnabled = {true, true, true, true};
const std::vector<bool> kAllDisabled = {false, false, false, false};

TEST(MapItPage, ChooserThenMapWindowThenBackToIdle) {
  MapItFixture f;
  std::vector<std::string> offered;
  std::vector<bool> whileChoosing;
  WhenDialogShown("SelectZoneForm", [&](QDialog* chooser) {
    auto* list = chooser->findChild<QComboBox*>("FieldName");
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->itemText(i).toStdString());
    EXPECT_EQ(list->currentText(), "ACRES");  // the last field is preselected
    whileChoosing = f.Enabled();
    list->setCurrentText("ZONE");
    chooser->findChild<QPushButton*>("cmdOkayButton")->click();
  });
  f.Button("cmdMapIt")->click();
  EXPECT_EQ(offered, (std::vector<std::string>{"NAME", "ZONE", "ACRES"}));
  EXPECT_EQ(whileChoosing, kAllDisabled);
  EXPECT_EQ(f.region.ReadLinesOf("VORAN_SYS\\shapefileJoinField.txt"), std::vector<std::string>{"ZONE"});
  EXPECT_TRUE(f.app.messages.shown.empty()) << f.app.messages.shown[0].text;

  // The session: the map window, the page waiting with its buttons disabled.
  auto* window = TopLevel<MapWindow>("mapWindow");
  ASSERT_TRUE(window);
  EXPECT_EQ(f.Enabled(), kAllDisabled);
  window->Show("TOT_EMP", "BL", f.region.Years().back());
  EXPECT_EQ(window->Canvas()->View().title, "TOT_EMP");
  EXPECT_GE(window->Canvas()->View().bounds.size(), 2u);
  const int firstZone = window->Canvas()->Shapes().shapes.front().zone;
  window->close();
  QApplication::processEvents();
  EXPECT_EQ(f.Enabled(), kAllEnabled);

  // A second MAP IT goes straight to the window: the databases are current.
  f.Button("cmdMapIt")->click();
  window = TopLevel<MapWindow>("mapWindow");
  ASSERT_TRUE(window);
  EXPECT_EQ(firstZone, window->Canvas()->Shapes().shapes.front().zone);
  window->close();
  QApplication::processEvents();
  EXPECT_EQ(f.Enabled(), kAllEnabled);
}

TEST(MapItPage, ClosingTheChooserWithoutAChoiceRestoresThePage) {
  MapItFixture f;
  WhenDialogShown("SelectZoneForm", [&](QDialog* chooser) {
    // OK with nothing chosen keeps it open.
    auto* list = chooser->findChild<QComboBox*>("FieldName");
    list->setEditable(true);
    list->setCurrentText("  ");
    chooser->findChild<QPushButton*>("cmdOkayButton")->click();
    EXPECT_TRUE(chooser->isVisible());
    chooser->reject();
  });
  f.Button("cmdMapIt")->click();
  ASSERT_EQ(f.app.messages.shown.size(), 2u);
  EXPECT_EQ(f.app.messages.shown[0].text,
            "cmdOkayButton_Click: You must specify the shapefile field that contains zone names.");
  EXPECT_EQ(f.app.messages.shown[1].text,
            "Error in Map It Click: User did not specify which field contains the zone numbers.");
  EXPECT_FALSE(std::filesystem::exists(ZoneFieldFile(f.region.Path())));
  EXPECT_FALSE(TopLevel<MapWindow>("mapWindow"));
  EXPECT_EQ(f.Enabled(), kAllEnabled);
}

TEST(MapItPage, TheWizardShowsItUnderItsPageNameAndExitKeepsTheWayBack) {
  MapItFixture f;
  pages::RegisterEndPages(f.factories);
  pages::WizardWindow window(f.factories);
  AppServices services{f.app.session, f.app.messages, f.app.processes, f.app.clock, window};
  window.SetServices(&services);
  window.ShowPage("MAPIT_7_1");
  ASSERT_TRUE(window.CurrentPage());
  EXPECT_EQ(window.CurrentPage()->FormName(), "mapit_7_1");
  window.CurrentPage()->ExitButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(window.CurrentPage()->FormName(), "P7_e");
  EXPECT_EQ(f.app.session.exitBackPageName, "MAPIT_7_1");
  EXPECT_EQ(f.app.session.resumePageName, "P7_30_4");
}

TEST(MapItPage, NavigationButtons) {
  MapItFixture f;
  f.page->BackButton()->click();
  f.page->ContinueButton()->click();
  EXPECT_EQ(f.app.navigator.shown, (std::vector<std::string>{"P7_30_4", "P7_8_1"}));
}

TEST(MapWindow, ClickingAZoneListsItsValues) {
  MapItFixture f;
  platform::RecordingMessages messages;
  WhenDialogShown("SelectZoneForm", [&](QDialog* chooser) {
    chooser->findChild<QComboBox*>("FieldName")->setCurrentText("ZONE");
    chooser->findChild<QPushButton*>("cmdOkayButton")->click();
  });
  f.Button("cmdMapIt")->click();
  auto* window = TopLevel<MapWindow>("mapWindow");
  ASSERT_TRUE(window);
  window->Canvas()->grab();  // draws the map, placing the zones on the canvas
  const ZoneShape shape = window->Canvas()->Shapes().shapes[3];
  int found = 0;
  for (int x = 0; x < window->Canvas()->width() && !found; x += 2) {
    for (int y = 0; y < window->Canvas()->height() && !found; y += 2) {
      if (window->Canvas()->ZoneAt(QPointF(x, y)) == shape.zone) found = shape.zone;
    }
  }
  EXPECT_EQ(found, shape.zone);
  ASSERT_TRUE(window->Canvas()->onZoneClicked);
  window->Canvas()->onZoneClicked(shape.zone);
  auto* table = window->findChild<QTableWidget*>("zoneValues");
  ASSERT_GT(table->rowCount(), 10);
  EXPECT_EQ(table->item(0, 1)->text(), QString::number(shape.zone));

  forecast::testing::RecordingPrinter printer;
  window->findChild<QPushButton*>("cmdPrint")->click();
  EXPECT_EQ(printer.reports, QStringList{"mapCanvas"});
  window->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace forecast::mapping
