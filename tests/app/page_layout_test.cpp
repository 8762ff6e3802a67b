// Renders every page and dialog of the wizard, and the messages met on the way,
// at two screen sizes, and checks each for cut text and misplaced widgets.
// FORECAST_SCREENSHOTS=<folder> keeps the pictures for a look by eye.
#include "app/all_pages.h"
#include "wizard/pages/busy_notice.h"
#include "wizard/pages/end_pages.h"
#include "app/pages/region_question.h"
#include "wizard/pages/wizard_window.h"
#include "impedance/impedance_conversion.h"
#include "impedance/pages/impedance_pages.h"
#include "impedance/year_choice.h"
#include "mapping/map_prep.h"
#include "mapping/map_values.h"
#include "mapping/pages/map_window.h"
#include "mapping/pages/mapit_page.h"
#include "mapping/pages/zone_field_dialog.h"
#include "mapping/zone_layer.h"
#include "mapping_region.h"
#include "platform/database.h"
#include "platform/qt_message_box.h"
#include "inputs/constraint_calendar.h"
#include "inputs/constraint_selection.h"
#include "policy/new_run/pages/new_run_pages.h"
#include "policy/pages/constraint_dialogs.h"
#include "policy/pages/constraint_pages.h"
#include "policy/projections/pages/policy_input_pages.h"
#include "results/pages/results_pages.h"
#include "results_fixture.h"
#include "runs/forecast_run.h"
#include "runs/pages/run_pages.h"
#include "support/fakes.h"
#include "support/layout_checks.h"
#include "support/recording_printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <set>

namespace forecast::pages {
namespace {

using platform::Value;
using policy::ConstraintGroup;

// Long messages of the program that were once cut off on the right, and one
// with a path that has no blank to wrap at.
const std::vector<platform::RecordingMessages::Message> kLongMessages = {
    {impedance::kCountMessage, "VORAN"},
    {impedance::kDiscrepancyMessage, "VORAN"},
    {impedance::kUnreadableMessage, "VORAN"},
    {std::string(runs::kProgramFailedMessage), "VORAN"},
    {std::string(runs::kStartFailedMessage) + "2010", "Error"},
    {"The forecast of 2005 cannot go on: the file /home/planner/regions/VORAN_SYS/FORECASTING/DRMDAT05BL.bin is "
     "missing or empty.",
     ""},
    {"You have previously selected to use the constraint. Please make the choices or go back.", ""},
};

class PageLayoutTest : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    qApp->setStyleSheet(ApplicationStyleSheet());
    RegisterAllPages(factories);
    window = std::make_unique<WizardWindow>(factories);
    services = std::make_unique<AppServices>(AppServices{demo.session, messages, processes, clock, *window});
    window->SetServices(services.get());
    window->setGeometry(QRect(QPoint(0, 0), GetParam()));
    window->show();
    shots = qEnvironmentVariable("FORECAST_SCREENSHOTS");
    if (!shots.isEmpty()) QDir().mkpath(shots);
  }
  void TearDown() override { qApp->setStyleSheet(QString()); }

  QString SizeName() const { return QString("%1x%2").arg(GetParam().width()).arg(GetParam().height()); }

  // Lays out, draws and checks one window; a page is checked with the windows over it.
  void Check(QWidget* shown, const QString& what) {
    QCoreApplication::processEvents();
    const QPixmap picture = shown->grab();
    EXPECT_FALSE(picture.isNull()) << what.toStdString();
    if (!shots.isEmpty()) picture.save(shots + "/" + SizeName() + "_" + what + ".png");
    QStringList problems = testing::LayoutProblems(shown);
    problems << testing::HeadingOverlaps(window.get(), window->CurrentPage());
    EXPECT_TRUE(problems.isEmpty()) << what.toStdString() << " at " << SizeName().toStdString() << ":\n  "
                                    << problems.join("\n  ").toStdString();
  }

  std::vector<QWidget*> OpenWindows() const {
    std::vector<QWidget*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget != window.get() && widget->isVisible()) open.push_back(widget);
    }
    return open;
  }

  void CloseWindows() {
    for (QWidget* open : OpenWindows()) open->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Opens each explanation link of a window, checks what it opens, and the links there in turn.
  void FollowLinks(QWidget* from, const QString& trail, int depth) {
    for (QLabel* link : from->findChildren<QLabel*>("link")) {
      if (!link->isVisibleTo(from) || from->window() != link->window()) continue;
      const std::vector<QWidget*> before = OpenWindows();
      QTest::mouseClick(link, Qt::LeftButton);
      QCoreApplication::processEvents();
      for (QWidget* opened : OpenWindows()) {
        if (std::find(before.begin(), before.end(), opened) != before.end()) continue;
        const QString name = trail + "+" + opened->objectName();
        Check(opened, name);
        if (depth < 2) FollowLinks(opened, name, depth + 1);
        opened->close();
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  testing::ForecastedRegion demo{3};
  platform::RecordingMessages messages;
  testing::FakeProcessRunner processes;
  platform::FixedClock clock{{2026, 12, 10}};
  PageFactories factories;
  std::unique_ptr<WizardWindow> window;
  std::unique_ptr<AppServices> services;
  testing::RecordingPrinter printer;
  QString shots;
};

TEST_P(PageLayoutTest, EveryPageItsExplanationsAndItsNoticesShowWhole) {
  for (const std::string& name : factories.Names()) {
    window->ShowForm(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Page* page = window->CurrentPage();
    ASSERT_NE(page, nullptr) << name;
    const QString form = page->FormName();
    Check(window.get(), form);
    FollowLinks(page, form, 0);
    // A notice that a page shows while it works, as it looks then.
    for (QFrame* frame : page->findChildren<QFrame*>()) {
      auto* busy = dynamic_cast<BusyPanel*>(frame);
      if (!busy || busy->isVisible()) continue;
      busy->SetText("Processing Forecast Time Period: 2030");
      busy->SetProgress(3, 6);
      busy->show();
      Check(window.get(), form + "_busy");
      busy->hide();
    }
    CloseWindows();
  }
}

TEST_P(PageLayoutTest, TheConstraintDialogsCoverTheWizardAndShowWhole) {
  window->ShowForm("P7_5_1");
  const policy::ConstraintCalendar calendar = policy::CalendarOf(demo.session.regionSettings);
  const int year = calendar.YearOfPeriod(1);
  for (int type = 1; type <= 4; ++type) {
    demo.session.inputDatabase->Execute(
        "INSERT INTO \"const\" (\"year\", \"contype\", \"emphh\", \"zone\", \"type\", \"value\") VALUES (?, ?, ?, ?, ?, ?)",
        {Value(year), Value(type), Value(std::string("Employee")), Value(12), Value(type == 2 ? 0 : 3),
         Value(123456.75)});
    policy::SetConstraintSelected(demo.session, type, 1, ConstraintGroup::Employee, true);
  }
  const auto check = [&](const char* form) {
    const std::vector<QWidget*> open = OpenWindows();
    ASSERT_EQ(open.size(), 1u) << form;
    EXPECT_EQ(open[0]->objectName(), form);
    // A dialog page stands where the wizard is, as a page of it.
    EXPECT_EQ(open[0]->geometry(), window->geometry()) << form;
    Check(open[0], form);
    FollowLinks(open[0], form, 1);
    CloseWindows();
  };
  ShowConstraintYears(*services, 3, [](policy::PageResult) {});
  check("P7_5_BC");
  EditConstraints(*services, {1, year, ConstraintGroup::Employee}, [](policy::PageResult) {});
  check("P7_5_C");
  EditConstraints(*services, {2, year, ConstraintGroup::Employee}, [](policy::PageResult) {});
  check("P7_5_C");
  ShowConstraintSummary(*services, year, [](policy::PageResult) {});
  check("P7_5_5");
}

TEST_P(PageLayoutTest, TheZoneFieldChooserAndTheMapWindowShowWhole) {
  // The notice while the map is prepared stands over the page, its heading free.
  window->ShowForm("mapit_7_1");
  BusyNotice loading(kLoadingText, window->CurrentPage());
  loading.show();
  Check(&loading, "mapit_7_1_loading");
  loading.close();

  mapping::testing::MappingRegion region;
  region.WriteResults("BL", 6);
  mapping::ZoneFieldDialog chooser({"NAME", "ZONE", "ACRES"}, messages, window.get());
  chooser.show();
  Check(&chooser, "SelectZoneForm");
  chooser.close();

  ASSERT_EQ(mapping::PrepareMapData(region.Path(), "ZONE", messages).outcome, mapping::MapPrepResult::Outcome::Built);
  mapping::MapData data;
  ASSERT_TRUE(mapping::LoadMapData(region.Path(), &data, messages));
  const std::vector<mapping::LayerFeature> features = mapping::ReadLayerFeatures(mapping::ZoneLayerPath(region.Path()), "ZONE");
  const int zones = data.settings.zones;
  mapping::MapWindow map(region.Path(), std::move(data), mapping::ToZoneShapes(features, zones), "ZONE", messages);
  // The map window opens over the wizard, no larger than the screen it is on.
  map.setGeometry(window->geometry());
  map.show();
  map.Show("TOT_EMP", "BL", region.Years().back());
  Check(&map, "mapWindow");
  EXPECT_EQ(map.size(), window->size());
  map.Canvas()->onZoneClicked(map.Canvas()->Shapes().shapes.front().zone);
  Check(&map, "mapWindow_identified");
  // A change in percent: the side table lists changes, the legend may hold "new or near zero".
  map.findChild<QCheckBox*>("compare")->setChecked(true);
  map.findChild<QComboBox*>("compareYear")->setCurrentIndex(0);
  map.findChild<QCheckBox*>("percent")->setChecked(true);
  Check(&map, "mapWindow_change");
  map.setAttribute(Qt::WA_DeleteOnClose, false);  // it lives on this stack, not on the heap
  map.close();
}

TEST_P(PageLayoutTest, TheChangeConfirmationShowsWholeOverItsPage) {
  window->ShowForm("p7_8_3");
  auto* already = window->CurrentPage()->findChild<QCheckBox*>("Check1_5");
  ASSERT_NE(already, nullptr);
  ASSERT_TRUE(already->isEnabled());
  already->setChecked(true);
  window->CurrentPage()->ContinueButton()->click();
  QCoreApplication::processEvents();
  const std::vector<QWidget*> open = OpenWindows();
  ASSERT_EQ(open.size(), 1u) << (messages.shown.empty() ? "" : messages.shown.back().text);
  EXPECT_EQ(open[0]->objectName(), "Confirmation");
  Check(open[0], "Confirmation");
  Check(window.get(), "p7_8_3_confirming");
  CloseWindows();
}

TEST_P(PageLayoutTest, MessageBoxesShowTheirTitleIconAndWholeText) {
  // The messages met when each page is shown, and the long ones of the program.
  for (const std::string& name : factories.Names()) {
    window->ShowForm(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  CloseWindows();
  std::vector<platform::RecordingMessages::Message> all = messages.shown;
  all.insert(all.end(), kLongMessages.begin(), kLongMessages.end());
  std::set<std::string> seen;
  int index = 0;
  for (const auto& message : all) {
    if (!seen.insert(message.text).second) continue;
    platform::MessageDialog box(QString::fromStdString(message.text), platform::MessageTitle(message.title),
                                window.get());
    box.show();
    Check(&box, QString("message%1").arg(index++));
    EXPECT_FALSE(box.TitleLabel()->text().isEmpty()) << message.text;
    EXPECT_EQ(box.windowTitle(), box.TitleLabel()->text());
    EXPECT_FALSE(box.IconLabel()->pixmap().isNull()) << message.text;
    EXPECT_EQ(box.TextLabel()->text().toStdString(), message.text);
    EXPECT_LE(box.width(), window->width()) << message.text;
    // A long message wraps into lines of a readable length rather than running across the screen.
    EXPECT_LE(box.TextLabel()->width(), 640) << message.text;
    box.close();
  }

  // A fault list of hundreds of lines scrolls inside a box that fits the screen, OK within reach.
  std::string list = "The zone layer Zone.shp has faults:";
  for (int i = 1; i <= 300; ++i) list += "\nFeature " + std::to_string(i) + " has no zone number; it is left out.";
  platform::MessageDialog tall(QString::fromStdString(list), "VORAN", window.get());
  tall.show();
  QCoreApplication::processEvents();
  if (!shots.isEmpty()) tall.grab().save(shots + "/" + SizeName() + "_message_tall.png");
  const QRect screen = window->screen()->availableGeometry();
  EXPECT_LE(tall.height(), screen.height());
  EXPECT_NE(tall.findChild<QScrollArea*>("messageScroll"), nullptr);
  EXPECT_LE(tall.OkButton()->mapTo(&tall, QPoint(0, tall.OkButton()->height())).y(), tall.height());
  tall.close();

  // The question asked when the window is closed during work: whole, and No is what Return answers.
  platform::MessageDialog question(
      "VORAN is still working: Forecasting: the model programs are starting.\n\nDo you want to end VORAN? It ends as "
      "soon as the program now running has finished; the unfinished part of the work is discarded and the next "
      "start resumes where Exit would.",
      "VORAN", window.get(), platform::MessageDialog::Buttons::YesNo);
  question.show();
  Check(&question, "question");
  auto* yes = question.findChild<QPushButton*>("cmdYes");
  auto* no = question.findChild<QPushButton*>("cmdNo");
  ASSERT_TRUE(yes && no);
  EXPECT_TRUE(no->isDefault());
  EXPECT_FALSE(yes->isDefault());
  QTest::keyClick(&question, Qt::Key_Return);
  EXPECT_EQ(question.result(), QDialog::Rejected);

  // The question asked when the program starts without a region: whole, its first answer by Return.
  platform::MessageDialog region(RegionQuestionText("/home/planner/forecast-demo"), "VORAN", window.get(),
                                 platform::MessageDialog::Buttons::Answers, RegionQuestionAnswers());
  region.show();
  Check(&region, "regionQuestion");
  ASSERT_NE(region.findChild<QPushButton*>("cmdAnswer2"), nullptr);
  QTest::keyClick(&region, Qt::Key_Return);
  EXPECT_EQ(region.result(), 1);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, PageLayoutTest, ::testing::Values(QSize(1280, 800), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& size) {
                           return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });

}  // namespace
}  // namespace forecast::pages
