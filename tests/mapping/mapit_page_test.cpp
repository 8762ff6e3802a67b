/*
 * Tests the MAP IT wizard page and the map window it opens, against a prepared region that holds
 * six periods of results for run BL. Each test builds a MapItFixture: it writes the results,
 * mirrors that run in the session, and shows the page made by the mapping page factories. Modal
 * dialogs block the click that opens them, so a test must call WhenDialogShown before that click.
 * Its handler then drives the dialog from inside the dialog's own event loop. The tests then check
 * the page's buttons, the chooser, the window's map, zone table, printing, export and sweep bands.
 */
#include "wizard/pages/end_pages.h"
#include "wizard/pages/page.h"
#include "wizard/pages/wizard_window.h"
#include "mapping/pages/map_window.h"
#include "mapping/pages/mapit_page.h"
#include "mapping/pages/zone_field_dialog.h"
#include "inputs/data_file_catalogue.h"
#include "mapping/zone_layer.h"
#include "mapping/map_words.h"
#include "platform/text_file.h"
#include "mapping_region.h"
#include "sweep_file.h"
#include "support/fakes.h"
#include "support/recording_printer.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QWheelEvent>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

namespace forecast::mapping {
namespace {

using testing::MappingRegion;

// Returns the first visible top-level widget of type T with that object name, or nullptr. Hidden
// widgets are skipped, so a window that has been closed is no longer found; tests rely on this to
// check that no map window is left open.
template <typename T>
T* TopLevel(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<T*>(widget); found && found->objectName() == name && found->isVisible()) return found;
  }
  return nullptr;
}

// Runs the handler once the dialog of that name is up; the handler must close it.
void WhenDialogShown(const char* name, std::function<void(QDialog*)> handler) {
  // The timer has no parent and deletes itself once the dialog is found; until then it polls every
  // 10 ms. Because a modal exec runs its own event loop, the timeout still fires while the test's
  // click is blocked.
  auto* timer = new QTimer();
  // name is captured as a raw pointer, so it must outlive the timer; the string literals the tests
  // pass do.
  QObject::connect(timer, &QTimer::timeout, [timer, name, handler] {
    if (auto* dialog = TopLevel<QDialog>(name)) {
      // Stopping before the handler runs means that a chooser shown again after a refused OK is
      // not handled twice by this timer. A handler that expects a second chooser registers its own
      // WhenDialogShown.
      timer->stop();
      timer->deleteLater();
      handler(dialog);
    }
  });
  timer->start(10);
}

// Builds a region with results for run BL and the session that names it, then creates and shows
// the MAP IT page; each test gets a fresh one.
struct MapItFixture {
  MappingRegion region;
  forecast::testing::FakeApp app;
  pages::PageFactories factories;
  std::unique_ptr<pages::Page> page;
  MapItFixture() {
    // Results for six periods of run BL; the session below must agree with this, or the page would
    // treat the run as not current.
    region.WriteResults("BL", 6);
    app.session.appFolder = region.Path();
    // The wizard knows its runs: the map shows those whose results are current.
    app.session.runTypeCount = 1;
    // The session's run arrays are used from index 1, so the only run sits at index 1, not 0.
    app.session.runTypeCodes[1] = "BL";
    app.session.runTypePeriodCounts[1] = 6;
    // Period p gets the region's year p-1: period 1 gets Years()[0], and period 6 gets Years()[5].
    for (int p = 1; p <= 6; ++p) {
      app.session.forecastYears[1][static_cast<size_t>(p)] = static_cast<std::int16_t>(region.Years()[static_cast<size_t>(p - 1)]);
    }
    pages::RegisterMappingPages(factories);
    // Find's result is dereferenced unchecked, so the mapping factories must register this form
    // name.
    page.reset((*factories.Find("mapit_7_1"))(app.services));
    page->show();
  }
  QPushButton* Button(const char* name) const { return page->findChild<QPushButton*>(name); }
  // Order is MAP IT, Exit, Back, Continue, which is the order kAllEnabled and kAllDisabled are
  // compared against.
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
  // Registered before the click below, which blocks until the chooser closes; the handler records
  // what the chooser offers and the page's buttons while it is open.
  WhenDialogShown("SelectZoneForm", [&](QDialog* chooser) {
    auto* list = chooser->findChild<QComboBox*>("FieldName");
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->itemText(i).toStdString());
    EXPECT_EQ(list->currentText(), "ZONE");  // the field that holds the zone numbers is preselected
    whileChoosing = f.Enabled();
    list->setCurrentText("ZONE");
    chooser->findChild<QPushButton*>("cmdOkayButton")->click();
  });
  // Returns only after the chooser closes; the map window it opens is not modal, so the test
  // continues while it is up.
  f.Button("cmdMapIt")->click();
  // Fields are offered in the shapefile's own order, not sorted.
  EXPECT_EQ(offered, (std::vector<std::string>{"NAME", "ZONE", "ACRES"}));
  EXPECT_EQ(whileChoosing, kAllDisabled);
  // The chosen field is kept in the region's system folder, one line, so later MAP IT clicks need
  // not ask again.
  EXPECT_EQ(f.region.ReadLinesOf("VORAN_SYS\\shapefileJoinField.txt"), std::vector<std::string>{"ZONE"});
  // The text after << is built only when the check fails, that is when shown is non-empty, so
  // indexing [0] there is in range.
  EXPECT_TRUE(f.app.messages.shown.empty()) << f.app.messages.shown[0].text;

  // The session: the map window, the page waiting with its buttons disabled.
  auto* window = TopLevel<MapWindow>("mapWindow");
  ASSERT_TRUE(window);
  EXPECT_EQ(f.Enabled(), kAllDisabled);
  // Show takes a variable code, a run code and a year; the title and unit come from the region's
  // map words, not the code.
  window->Show("TOT_EMP", "BL", f.region.Years().back());
  EXPECT_EQ(window->Canvas()->View().title, "Total employment");
  EXPECT_EQ(window->Canvas()->View().unit, "jobs");
  EXPECT_GE(window->Canvas()->View().bounds.size(), 2u);
  // Kept to check that the second opening draws the same first shape.
  const int firstZone = window->Canvas()->Shapes().shapes.front().zone;
  window->close();
  // Lets the window's close reach the page, which re-enables its buttons only then.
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

TEST(MapItPage, TheChooserPreselectsOnlyAFieldThatHoldsTheZones) {
  platform::RecordingMessages messages;
  const std::vector<std::string> fields = {"NAME", "ZONE", "ACRES"};
  // Built directly with the field list, a recording sink, no parent and the suggested field; an
  // empty suggestion means no field holds the zones.
  ZoneFieldDialog suggested(fields, messages, nullptr, "ZONE");
  EXPECT_EQ(suggested.FieldList()->currentText(), "ZONE");
  // No field holds the zones: no guess such as the last field, the area.
  ZoneFieldDialog broken(fields, messages, nullptr, "");
  // Index -1 means nothing is selected, so an OK here has no choice to accept.
  EXPECT_EQ(broken.FieldList()->currentIndex(), -1);
  broken.findChild<QPushButton*>("cmdOkayButton")->click();
  EXPECT_EQ(broken.Chosen(), "");
  // The refused OK is said through the sink exactly once.
  ASSERT_EQ(messages.shown.size(), 1u);
}

TEST(MapItPage, ClosingTheChooserWithoutAChoiceRestoresThePage) {
  MapItFixture f;
  WhenDialogShown("SelectZoneForm", [&](QDialog* chooser) {
    // OK with nothing chosen keeps it open.
    auto* list = chooser->findChild<QComboBox*>("FieldName");
    // Made editable only so that text that is no field, here blanks, can be entered.
    list->setEditable(true);
    list->setCurrentText("  ");
    chooser->findChild<QPushButton*>("cmdOkayButton")->click();
    // A refused OK leaves the chooser open and modal, so the handler can still press Cancel below.
    EXPECT_TRUE(chooser->isVisible());
    // The chooser says what it asks for and can be cancelled; cancelling is no error.
    EXPECT_EQ(chooser->windowTitle(), "VORAN: zone field of Zone.shp");
    chooser->findChild<QPushButton*>("cmdCancel")->click();
  });
  f.Button("cmdMapIt")->click();
  // Only the refused OK's message; the Cancel adds none.
  ASSERT_EQ(f.app.messages.shown.size(), 1u);
  EXPECT_EQ(f.app.messages.shown[0].text,
            "cmdOkayButton_Click: You must specify the shapefile field that contains zone names.");
  // Cancelling writes no zone field file, so the next MAP IT asks again.
  EXPECT_FALSE(std::filesystem::exists(ZoneFieldFile(f.region.Path())));
  EXPECT_FALSE(TopLevel<MapWindow>("mapWindow"));
  EXPECT_EQ(f.Enabled(), kAllEnabled);
}

TEST(MapItPage, TheWizardShowsItUnderItsPageNameAndExitKeepsTheWayBack) {
  MapItFixture f;
  pages::RegisterEndPages(f.factories);
  pages::WizardWindow window(f.factories);
  // The wizard window itself is passed as the navigator, so page changes land in it rather than in
  // the fake.
  AppServices services{f.app.session, f.app.messages, f.app.processes, f.app.clock, window};
  window.SetServices(&services);
  // Asked for by its upper-case page name; the page's form name is the lower-case "mapit_7_1".
  window.ShowPage("MAPIT_7_1");
  ASSERT_TRUE(window.CurrentPage());
  EXPECT_EQ(window.CurrentPage()->FormName(), "mapit_7_1");
  // Exit leads to the end page, and the session records where to come back to and which page to
  // resume at.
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
  // The fake navigator records the targets in order: Back first, then Continue.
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
  // Zone positions exist only once the map has been painted, so ZoneAt needs this grab first.
  window->Canvas()->grab();  // draws the map, placing the zones on the canvas
  const ZoneShape shape = window->Canvas()->Shapes().shapes[3];
  int found = 0;
  // Scans every second pixel until some point maps to the fourth shape's zone; the !found
  // conditions stop both loops at the first hit.
  for (int x = 0; x < window->Canvas()->width() && !found; x += 2) {
    for (int y = 0; y < window->Canvas()->height() && !found; y += 2) {
      if (window->Canvas()->ZoneAt(QPointF(x, y)) == shape.zone) found = shape.zone;
    }
  }
  EXPECT_EQ(found, shape.zone);
  // onZoneClicked is the hook the window installs on the canvas; calling it stands in for a mouse
  // click on that zone.
  ASSERT_TRUE(window->Canvas()->onZoneClicked);
  window->Canvas()->onZoneClicked(shape.zone);
  auto* table = window->findChild<QTableWidget*>("zoneValues");
  ASSERT_GT(table->rowCount(), 10);
  // Row 0 holds the zone number in its value column; the rows after it are the variables.
  EXPECT_EQ(table->item(0, 1)->text(), QString::number(shape.zone));

  window->close();
  QApplication::processEvents();
}

TEST(MapItPage, AWrongZoneFieldIsNamedNotKeptAndAskedForAgain) {
  MapItFixture f;
  std::vector<QString> preselected;
  // ACRES first: refused with a message naming it; the chooser comes back, and is closed.
  WhenDialogShown("SelectZoneForm", [&](QDialog* chooser) {
    auto* list = chooser->findChild<QComboBox*>("FieldName");
    preselected.push_back(list->currentText());
    list->setCurrentText("ACRES");
    chooser->findChild<QPushButton*>("cmdOkayButton")->click();
    WhenDialogShown("SelectZoneForm", [&](QDialog* again) {
      preselected.push_back(again->findChild<QComboBox*>("FieldName")->currentText());
      // reject closes the second chooser like Cancel.
      again->reject();
    });
  });
  f.Button("cmdMapIt")->click();
  // The refusal alone: closing the chooser is no error.
  ASSERT_EQ(f.app.messages.shown.size(), 1u);
  const std::string& refusal = f.app.messages.shown[0].text;
  EXPECT_NE(refusal.find("The field ACRES of Zone.shp does not hold"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("Choose the field that holds the zone numbers"), std::string::npos) << refusal;
  EXPECT_EQ(refusal.find("Error"), std::string::npos) << refusal;
  // ZONE is preselected both times: the refused ACRES is not carried over to the second chooser.
  EXPECT_EQ(preselected, (std::vector<QString>{"ZONE", "ZONE"}));
  EXPECT_FALSE(std::filesystem::exists(ZoneFieldFile(f.region.Path())));
  EXPECT_FALSE(TopLevel<MapWindow>("mapWindow"));
  EXPECT_EQ(f.Enabled(), kAllEnabled);

  // A kept field that does not work (as older versions kept it) is asked for again too.
  platform::WriteTextLines(ZoneFieldFile(f.region.Path()), {"ACRES"});
  f.app.messages.shown.clear();
  bool asked = false;
  WhenDialogShown("SelectZoneForm", [&](QDialog* chooser) {
    asked = true;
    chooser->findChild<QComboBox*>("FieldName")->setCurrentText("ZONE");
    chooser->findChild<QPushButton*>("cmdOkayButton")->click();
  });
  f.Button("cmdMapIt")->click();
  EXPECT_TRUE(asked);
  ASSERT_EQ(f.app.messages.shown.size(), 1u);
  EXPECT_NE(f.app.messages.shown[0].text.find("ACRES"), std::string::npos);
  // The stored ACRES is replaced with the field chosen now.
  EXPECT_EQ(f.region.ReadLinesOf("VORAN_SYS\\shapefileJoinField.txt"), std::vector<std::string>{"ZONE"});
  auto* window = TopLevel<MapWindow>("mapWindow");
  ASSERT_TRUE(window);
  window->close();
  QApplication::processEvents();
}

TEST(MapItPage, ARunWhoseResultsAreOutOfDateIsLeftOutAndNamed) {
  MapItFixture f;
  // A period forecast again after the result database was built.
  const int year = f.region.Years()[1];
  const auto output = inputs::PerPeriodPath(f.region.Path(), inputs::files::kPeriodEmpalOut, year, "BL");
  std::filesystem::create_directories(output.parent_path());
  platform::WriteTextLines(output, {"forecast again"});
  // Dated an hour ahead so the period's output is surely newer than the result database built by
  // the fixture, whatever the file system's time resolution.
  std::filesystem::last_write_time(output, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  WhenDialogShown("SelectZoneForm", [&](QDialog* chooser) {
    chooser->findChild<QComboBox*>("FieldName")->setCurrentText("ZONE");
    chooser->findChild<QPushButton*>("cmdOkayButton")->click();
  });
  f.Button("cmdMapIt")->click();
  ASSERT_FALSE(f.app.messages.shown.empty());
  // Named with the reason and the command that mends it, as the commands say it.
  const std::string& said = f.app.messages.shown[0].text;
  // rfind from position 0 returning 0 means the message starts with this text.
  EXPECT_EQ(said.rfind("This run is not on the map:\n\nBL: Period ", 0), 0u) << said;
  EXPECT_NE(said.find(" (" + std::to_string(year) + ") was forecast again after its results were built. Forecast it "
                      "again: forecast batch --project "),
            std::string::npos)
      << f.app.messages.shown[0].text;
  // With BL out of date the window may not open; if it does, its run list must be empty, since BL
  // is the only run.
  if (auto* window = TopLevel<MapWindow>("mapWindow")) {
    EXPECT_EQ(window->findChild<QComboBox*>("run")->count(), 0);
    window->close();
  }
  QApplication::processEvents();
}

// Opens the map window of a prepared region, the zone field chosen.
MapWindow* OpenMapWindow(MapItFixture& f) {
  WhenDialogShown("SelectZoneForm", [&](QDialog* chooser) {
    chooser->findChild<QComboBox*>("FieldName")->setCurrentText("ZONE");
    chooser->findChild<QPushButton*>("cmdOkayButton")->click();
  });
  f.Button("cmdMapIt")->click();
  return TopLevel<MapWindow>("mapWindow");
}

// Turns the mouse wheel over the canvas: up zooms in, down out.
void Wheel(MapCanvas* canvas, int delta) {
  // The angle delta is in eighths of a degree; 120 is one notch of a standard wheel, so 480 is
  // four notches. The event is sent at canvas point (100, 100).
  QWheelEvent event(QPointF(100, 100), canvas->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // sendEvent delivers synchronously, so Zoom() already reflects the turn on return.
  QApplication::sendEvent(canvas, &event);
}

TEST(MapWindow, PrintShowsTheWholeRegionHoweverTheWindowIsZoomed) {
  MapItFixture f;
  MapWindow* window = OpenMapWindow(f);
  ASSERT_TRUE(window);
  MapCanvas* canvas = window->Canvas();
  canvas->grab();
  // Zooming out stops at the whole region; zooming in and panning change only the window.
  Wheel(canvas, -480);
  EXPECT_EQ(canvas->Zoom(), 1.0);
  Wheel(canvas, 480);
  EXPECT_GT(canvas->Zoom(), 1.5);
  // Zooming in stops at its limit: no scale bar of a few millimetres.
  for (int i = 0; i < 40; ++i) Wheel(canvas, 960);
  EXPECT_LE(canvas->Zoom(), MaxZoom(canvas->Shapes()) * (1 + 1e-9));

  // The recording printer collects the maps sent to print and the sheet images drawn.
  forecast::testing::RecordingPrinter printer;
  EXPECT_EQ(window->Status(), "");
  window->findChild<QPushButton*>("cmdPrint")->click();
  EXPECT_EQ(printer.maps, QStringList{"mapWindow"});
  ASSERT_EQ(printer.sheets.size(), 2u);
  for (const QImage& sheet : printer.sheets) {
    // As a page of the whole region is drawn on a sheet of that size, in either orientation.
    QImage page(sheet.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintMapPage(painter, QRectF(QPointF(0, 0), QSizeF(page.size())), canvas->Shapes(), canvas->Values(),
                 canvas->View());
    painter.end();
    EXPECT_TRUE(sheet == page) << sheet.width() << "x" << sheet.height();
  }
  EXPECT_EQ(window->Status(), "Printed: " + canvas->View().title + ", " + canvas->View().subtitle);
  window->close();
  QApplication::processEvents();
}

TEST(MapWindow, ValuesSpeakInWordsWithTheirUnits) {
  MapItFixture f;
  MapWindow* window = OpenMapWindow(f);
  ASSERT_TRUE(window);
  auto* variables = window->findChild<QComboBox*>("variable");
  QStringList captions;
  for (int i = 0; i < variables->count(); ++i) captions << variables->itemText(i);
  for (const char* caption : {"Total employment", "Total households", "Usable land (acres)",
                              "Employment-weighted density (jobs per acre)", "Employment: Retail"}) {
    EXPECT_TRUE(captions.contains(caption)) << caption << " in " << captions.join(", ").toStdString();
  }
  // Selects the variable by its code "Usable"; the unit then comes from its caption "Usable land
  // (acres)".
  window->Show("Usable", "BL", 2000);
  EXPECT_EQ(window->Canvas()->View().unit, "acres");
  const int zone = window->Canvas()->Shapes().shapes.front().zone;
  EXPECT_TRUE(window->Canvas()->ZoneTip(zone).endsWith(" acres")) << window->Canvas()->ZoneTip(zone).toStdString();
  window->findChild<QCheckBox*>("compare")->setChecked(true);
  // Compare and percent together switch the unit to percent. A zone with nothing to compare
  // against shows "no data" instead.
  window->findChild<QCheckBox*>("percent")->setChecked(true);
  EXPECT_EQ(window->Canvas()->View().unit, "%");
  EXPECT_TRUE(window->Canvas()->ZoneTip(zone).endsWith("%") || window->Canvas()->ZoneTip(zone).endsWith("no data"));
  window->close();
  QApplication::processEvents();
}

TEST(MapWindow, ExportRefusesTheRegionsOwnFilesAndDevices) {
  MapItFixture f;
  MapWindow* window = OpenMapWindow(f);
  ASSERT_TRUE(window);
  f.app.messages.shown.clear();
  // The run's forecast input database; its size is checked afterwards to show that no refused
  // export wrote to it.
  const auto input = f.region.SysFile("BL_FORCST_IN.mdb");
  const auto before = std::filesystem::file_size(input);
  // A hard link is another name for the same file: still the region's.
  const auto link = f.region.Path() / "copy.gpkg";
  std::filesystem::create_hard_link(input, link);
  // Four refused targets, in order: the input database, a hard link to it, a device, and the
  // region's shapefile. Messages 0 and 2 below are those for the input and the device.
  for (const std::filesystem::path& target : {input, link, std::filesystem::path("/dev/full"),
                                              f.region.Path() / "Zone.shp"}) {
    // ExportTo returns false on refusal and says why through the message sink, one message per
    // target.
    EXPECT_FALSE(window->ExportTo(target)) << target;
  }
  EXPECT_EQ(f.app.messages.shown.size(), 4u);
  EXPECT_NE(f.app.messages.shown[0].text.find("one of the region's own files"), std::string::npos);
  EXPECT_NE(f.app.messages.shown[2].text.find("is not an ordinary file"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(input), before);
  // A new file in the region folder is not one of its own files, so it is accepted.
  EXPECT_TRUE(window->ExportTo(f.region.Path() / "map.png"));
  window->close();
  QApplication::processEvents();
}

TEST(MapWindow, ExportWritesTheTypeChosenWithItsExtension) {
  MapItFixture f;
  MapWindow* window = OpenMapWindow(f);
  ASSERT_TRUE(window);
  struct Case {
    const char* typed;
    const char* filter;
    const char* written;
    // Fields are the name typed in the dialog, the filter chosen, the file that must result, and
    // the bytes it must start with.
    const char* startsWith;
  } cases[] = {
      {"zones", "GeoPackage (*.gpkg)", "zones.gpkg", "SQLite format 3"},
      {"page", "PDF page (*.pdf)", "page.pdf", "%PDF"},
      {"picture", "PNG picture (*.png)", "picture.png", "\x89PNG"},
      {"map.v2", "GeoPackage (*.gpkg)", "map.v2.gpkg", "SQLite format 3"},
      // A name typed with a type of the list keeps it.
      {"typed.PDF", "PNG picture (*.png)", "typed.PDF", "%PDF"},
  };
  for (const Case& c : cases) {
    std::string offered;
    // Replaces the file dialog: the lambda records the filter string offered and answers with this
    // case's path and filter.
    window->SetExportDialog([&](QWidget*, const std::string& filters) {
      offered = filters;
      return ExportChoice{f.region.Path() / c.typed, c.filter};
    });
    window->findChild<QPushButton*>("export")->click();
    EXPECT_EQ(offered, "PNG picture (*.png);;PDF page (*.pdf);;GeoPackage (*.gpkg)");
    const std::filesystem::path written = f.region.Path() / c.written;
    ASSERT_TRUE(std::filesystem::exists(written)) << c.written;
    std::ifstream in(written, std::ios::binary);
    // Reads exactly as many bytes as the expected signature is long.
    std::string head(std::strlen(c.startsWith), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, c.startsWith) << c.written;
    // When an extension was added, no file may exist under the bare typed name.
    if (std::string(c.typed) != c.written) {
      EXPECT_FALSE(std::filesystem::exists(f.region.Path() / c.typed)) << c.typed;
    }
    EXPECT_EQ(window->Status().toStdString(), "Exported: " + written.string());
  }
  // Cancelled: nothing written, nothing said.
  window->SetExportDialog([](QWidget*, const std::string&) { return ExportChoice{}; });
  const QString before = window->Status();
  window->findChild<QPushButton*>("export")->click();
  EXPECT_EQ(window->Status(), before);
  EXPECT_TRUE(f.app.messages.shown.empty());
  window->close();
  QApplication::processEvents();
}

TEST(MapWindow, AClickedZoneIsOutlinedAndListedForTheRunAndYearShown) {
  MapItFixture f;
  MapWindow* window = OpenMapWindow(f);
  ASSERT_TRUE(window);
  const int last = f.region.Years().back();
  window->Show("TOTAL_HHS", "BL", last);
  const int zone = window->Canvas()->Shapes().shapes[2].zone;
  // Grabbed before the click so the outline drawn after it shows as a changed image.
  const QImage before = window->Canvas()->grab().toImage();
  window->Canvas()->onZoneClicked(zone);
  EXPECT_EQ(window->Canvas()->Highlight(), zone);
  EXPECT_NE(window->Canvas()->grab().toImage(), before);
  auto* caption = window->findChild<QLabel*>("identifyCaption");
  EXPECT_EQ(caption->text(), QStringLiteral("Zone %1: run BL, %2").arg(zone).arg(last));
  auto* table = window->findChild<QTableWidget*>("zoneValues");
  // Finds a row by its name in column 0 and returns its value; the empty string means no such row.
  const auto valueOf = [table](const QString& name) {
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, 0)->text() == name) return table->item(row, 1)->text();
    }
    return QString();
  };
  // Households are counted whole.
  EXPECT_TRUE(QRegularExpression("^[0-9,]+ households$").match(valueOf("Total households")).hasMatch())
      << valueOf("Total households").toStdString();

  // In change mode the table lists the changes, and says from what to what.
  window->findChild<QCheckBox*>("compare")->setChecked(true);
  auto* compareYear = window->findChild<QComboBox*>("compareYear");
  // Compares the last year against the first.
  compareYear->setCurrentText(QString::number(f.region.Years().front()));
  window->findChild<QCheckBox*>("percent")->setChecked(true);
  EXPECT_EQ(caption->text(), QStringLiteral("Zone %1: Change from run BL, %2 to run BL, %3, in percent")
                                 .arg(zone)
                                 .arg(f.region.Years().front())
                                 .arg(last));
  // The expected change is worked out independently from the window's data with the same helpers.
  // Zone z is at index z-1, and a zone flagged near zero is shown as words instead of a
  // percentage.
  const std::vector<double> now = VariableValues(window->Data(), "TOTAL_HHS", "BL", last);
  const std::vector<double> then = VariableValues(window->Data(), "TOTAL_HHS", "BL", f.region.Years().front());
  const ChangeMap change = MakeChangeMap(now, then, true);
  const size_t at = static_cast<size_t>(zone - 1);
  EXPECT_EQ(valueOf("Total households").toStdString(),
            change.nearZero[at] ? "new or near zero" : ValueWithUnit(change.values[at], "%", true));
  // Switching to change mode keeps the clicked zone outlined.
  EXPECT_EQ(window->Canvas()->Highlight(), zone);
  window->close();
  QApplication::processEvents();
}

TEST(MapWindow, SwitchingTheRunKeepsTheYearOrTakesTheNearest) {
  MapItFixture f;
  // Adds a second run FG with results for only three periods, the first three years of BL, and
  // names it at session index 2.
  f.region.SetRun("FG", 3);
  f.region.WriteResults("FG", 3);
  f.app.session.runTypeCount = 2;
  f.app.session.runTypeCodes[2] = "FG";
  f.app.session.runTypePeriodCounts[2] = 3;
  for (int p = 1; p <= 3; ++p) {
    f.app.session.forecastYears[2][static_cast<size_t>(p)] = static_cast<std::int16_t>(f.region.Years()[static_cast<size_t>(p - 1)]);
  }
  MapWindow* window = OpenMapWindow(f);
  ASSERT_TRUE(window);
  auto* run = window->findChild<QComboBox*>("run");
  auto* year = window->findChild<QComboBox*>("year");
  ASSERT_GE(run->findText("FG"), 0);
  const std::vector<int>& years = f.region.Years();
  // years[1] is a period both runs have, so switching to FG keeps it.
  window->Show("TOT_EMP", "BL", years[1]);
  run->setCurrentText("FG");
  EXPECT_EQ(year->currentText(), QString::number(years[1]));
  run->setCurrentText("BL");
  // The last BL year, years[5], is past FG's three periods; switching then takes the nearest FG
  // year, years[2].
  year->setCurrentText(QString::number(years.back()));
  run->setCurrentText("FG");
  EXPECT_EQ(year->currentText(), QString::number(years[2]));  // the last FG has
  window->close();
  QApplication::processEvents();
}

TEST(MapWindow, AFailedExportIsSaidThroughTheMessageSink) {
  forecast::testing::TempDir dir;
  platform::RecordingMessages messages;
  // Built directly with empty data and shapes and its own sink, without a page or a region.
  auto* window = new MapWindow(dir.Path(), MapData{}, ZoneShapes{}, "ZONE", messages);
  EXPECT_FALSE(window->ExportTo("/dev/full"));
  // Said to the sink alone: no box of the window's own waits for an answer.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("is not an ordinary file"), std::string::npos) << messages.shown[0].text;
  EXPECT_EQ(messages.shown[0].title, "VORAN");
  window->close();
  QApplication::processEvents();
}

// The rows of the zone table: name, value.
std::vector<std::pair<std::string, std::string>> TableRows(const MapWindow* window) {
  auto* table = window->findChild<QTableWidget*>("zoneValues");
  std::vector<std::pair<std::string, std::string>> rows;
  for (int row = 0; row < table->rowCount(); ++row) {
    rows.emplace_back(table->item(row, 0)->text().toStdString(), table->item(row, 1)->text().toStdString());
  }
  return rows;
}

TEST(MapWindow, ASweepShowsItsMedianOrSpreadAndEachMembersValueOfAZone) {
  MapItFixture f;
  MapWindow* window = OpenMapWindow(f);
  ASSERT_TRUE(window);
  const int last = f.region.Years().back();
  forecast::testing::TempDir elsewhere;
  const std::filesystem::path file = elsewhere.Path() / "bands.sqlite";
  // Written outside the region, with bands for as many zones as the region has and for two years:
  // period 2's and the last.
  testing::SweepFile::Write(file, MappingRegion::kZones, {f.region.Years()[1], last});
  auto* showSweep = window->findChild<QCheckBox*>("showSweep");
  auto* measure = window->findChild<QComboBox*>("sweepMeasure");
  auto* run = window->findChild<QComboBox*>("run");
  auto* year = window->findChild<QComboBox*>("year");
  auto* variables = window->findChild<QComboBox*>("variable");
  // The sweep checkbox stays disabled until a sweep has been opened.
  EXPECT_FALSE(showSweep->isEnabled());
  window->Show("TOT_EMP", "BL", last);

  // Replaces the open-file dialog so the button opens this file without asking.
  window->SetOpenSweepDialog([&](QWidget*) { return file; });
  window->findChild<QPushButton*>("openSweep")->click();
  // On failure this prints the first message, if one was said.
  ASSERT_TRUE(window->ShowsSweep()) << (f.app.messages.shown.empty() ? "" : f.app.messages.shown[0].text);
  EXPECT_TRUE(showSweep->isChecked());
  // While a sweep is shown, the run list and change mode are disabled: the map belongs to the
  // sweep, not to a run.
  EXPECT_FALSE(run->isEnabled());
  EXPECT_FALSE(window->findChild<QCheckBox*>("compare")->isEnabled());
  // The sweep's variables in the region's words, its years, the variable and year kept.
  QStringList captions;
  for (int i = 0; i < variables->count(); ++i) captions << variables->itemText(i);
  EXPECT_EQ(captions, (QStringList{"Total employment", "Employment: Retail", "Total households"}));
  EXPECT_EQ(year->count(), 2);
  // The last year stays selected because the sweep also holds it.
  EXPECT_EQ(year->currentText(), QString::number(last));
  const MapView& view = window->Canvas()->View();
  EXPECT_EQ(view.title, "Total employment");
  EXPECT_EQ(view.subtitle, QStringLiteral("Sweep bands.sqlite, %1: median of 3 members").arg(last));
  EXPECT_EQ(view.unit, "jobs");
  const std::vector<double>& values = window->Canvas()->Values();
  ASSERT_EQ(values.size(), static_cast<size_t>(MappingRegion::kZones));
  for (int zone = 1; zone <= MappingRegion::kZones; ++zone) {
    EXPECT_EQ(values[static_cast<size_t>(zone - 1)], testing::SweepFile::Median(zone)) << zone;
  }

  // The measure combo holds the SweepMeasure value as item data, so it is found by data rather
  // than by caption.
  measure->setCurrentIndex(measure->findData(static_cast<int>(SweepMeasure::Spread)));
  EXPECT_EQ(window->Canvas()->View().unit, "%");
  EXPECT_TRUE(window->Canvas()->View().subtitle.contains("spread of 3 members")) << window->Canvas()->View().subtitle.toStdString();
  EXPECT_TRUE(IsNoData(window->Canvas()->Values()[0]));  // a median of 0 has no spread
  // Values are indexed from zone 1, so index 3 is zone 4.
  EXPECT_DOUBLE_EQ(window->Canvas()->Values()[3], testing::SweepFile::Spread(4));

  // A clicked zone lists its band of the variable and each member's value.
  window->Canvas()->onZoneClicked(3);
  EXPECT_EQ(window->findChild<QLabel*>("identifyCaption")->text(),
            QStringLiteral("Zone 3: Total employment, Sweep bands.sqlite, %1: spread of 3 members (10th to 90th "
                           "percentile, in percent of the median)")
                .arg(last));
  // Spread is the 10th-to-90th percentile width in percent of the median: (52 - 28) / 40 = 0.6,
  // that is 60%. The last three rows give each member's value.
  const std::vector<std::pair<std::string, std::string>> band = {
      {"Zone", "3"},        {"Members", "3"},       {"Lowest", "25 jobs"},   {"10th percentile", "28 jobs"},
      {"Median", "40 jobs"}, {"90th percentile", "52 jobs"}, {"Highest", "55 jobs"}, {"Spread", ValueWithUnit(60, "%")},
      {"Member LO", "25 jobs"}, {"Member MI", "40 jobs"}, {"Member HI", "55 jobs"}};
  EXPECT_EQ(TableRows(window), band);

  // A GeoPackage export would hold the region's runs, not the sweep: refused, a picture is written.
  f.app.messages.shown.clear();
  // A GeoPackage from a sweep view is refused with one message; PNG and PDF remain allowed.
  EXPECT_FALSE(window->ExportTo(elsewhere.Path() / "sweep-export.gpkg"));
  ASSERT_EQ(f.app.messages.shown.size(), 1u);
  EXPECT_NE(f.app.messages.shown[0].text.find("export the map of the sweep as a PNG picture or a PDF page"),
            std::string::npos);
  EXPECT_TRUE(window->ExportTo(elsewhere.Path() / "spread.png"));

  // Back to the run: its map, its lists, the zone table emptied.
  showSweep->setChecked(false);
  EXPECT_FALSE(window->ShowsSweep());
  EXPECT_TRUE(run->isEnabled());
  EXPECT_FALSE(measure->isEnabled());
  EXPECT_EQ(window->Canvas()->View().subtitle, QStringLiteral("run BL, %1").arg(last));
  EXPECT_EQ(window->Canvas()->View().title, "Total employment");
  // The variable list goes back to the region's full list of map variables, replacing the sweep's
  // three.
  EXPECT_EQ(variables->count(), static_cast<int>(MapVariables(window->Data().settings).size()));
  EXPECT_EQ(window->findChild<QTableWidget*>("zoneValues")->rowCount(), 0);
  window->close();
  QApplication::processEvents();
}

TEST(MapWindow, ASweepOfAnotherRegionOrNoSweepIsRefusedAndTheRunStaysShown) {
  MapItFixture f;
  MapWindow* window = OpenMapWindow(f);
  ASSERT_TRUE(window);
  forecast::testing::TempDir elsewhere;
  const std::filesystem::path folder = elsewhere.Path();
  testing::SweepFile::Write(folder / "forty.sqlite", 40, {2030});
  struct Case {
    std::filesystem::path file;
    const char* said;
  } cases[] = {
      {folder / "forty.sqlite", "holds the bands of 40 zones, but this region has 12. Open a sweep of this region."},
      {f.region.SysFile("BL_FORCST_OUT.mdb"), "holds no sweep bands; make it with forecast sweep collect."},
      {folder / "missing.gpkg", "is not a file."},
  };
  for (const Case& c : cases) {
    f.app.messages.shown.clear();
    // OpenSweep returns false on each refusal and says why once through the sink; the run stays
    // shown and the sweep checkbox stays disabled.
    EXPECT_FALSE(window->OpenSweep(c.file)) << c.file;
    ASSERT_EQ(f.app.messages.shown.size(), 1u) << c.file;
    EXPECT_NE(f.app.messages.shown[0].text.find(c.said), std::string::npos) << f.app.messages.shown[0].text;
    EXPECT_FALSE(window->ShowsSweep());
    EXPECT_FALSE(window->findChild<QCheckBox*>("showSweep")->isEnabled());
    EXPECT_TRUE(window->Canvas()->View().subtitle.startsWith("run BL")) << window->Canvas()->View().subtitle.toStdString();
  }
  window->close();
  QApplication::processEvents();
}

TEST(MapWindow, ASweepThatDoesNotSayWhereItsVariablesCameFromIsNamedByTheRegionsCategories) {
  MapItFixture f;
  MapWindow* window = OpenMapWindow(f);
  ASSERT_TRUE(window);
  forecast::testing::TempDir elsewhere;
  const std::filesystem::path file = elsewhere.Path() / "older.sqlite";
  // The final false writes a sweep without the record of where its variables came from. Its
  // variables are then named by the region's categories: "Retail" becomes "Employment: Retail", in
  // jobs.
  testing::SweepFile::Write(file, MappingRegion::kZones, {2030}, false);
  ASSERT_TRUE(window->OpenSweep(file));
  auto* variables = window->findChild<QComboBox*>("variable");
  variables->setCurrentIndex(variables->findData("Retail"));
  EXPECT_EQ(window->Canvas()->View().title, "Employment: Retail");
  EXPECT_EQ(window->Canvas()->View().unit, "jobs");
  window->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace forecast::mapping
