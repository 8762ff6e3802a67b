#include "mapping/pages/mapit_page.h"
#include "wizard/page_names.h"

#include "wizard/pages/busy_notice.h"
#include "wizard/pages/page.h"
#include "mapping/map_prep.h"
#include "mapping/map_values.h"
#include "mapping/pages/map_window.h"
#include "mapping/pages/zone_field_dialog.h"
#include "mapping/zone_layer.h"
#include "results/result_files.h"
#include "results/run_standing.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

using mapping::MapPrepResult;

class MapItPage : public Page {
 public:
  explicit MapItPage(AppServices& app) : Page(app, page_names::mapit_7_1) {
    AddTitle("Data Review");
    AddParagraph("Mapping Forecast Spatial Analysis")->setObjectName("subtitle");
    Content()->addStretch(1);
    AddParagraph(
        "MAP IT will display your regional forecasts by category type and by zone.  Use the tool bar drop down boxes "
        "to select the category(s) you wish to observe. ");
    AddParagraph("Please remember to close the map window to return to VORAN.");
    AddParagraph("Begin Map Forecast by clicking on the MAP IT button below. ");
    mapIt_ = new QPushButton("MAP IT", this);
    mapIt_->setObjectName("cmdMapIt");
    mapIt_->setMinimumSize(180, 64);
    Content()->addWidget(mapIt_, 0, Qt::AlignCenter);
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(mapIt_, &QPushButton::clicked, this, [this] { MapIt(); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_30_4); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_8_1); });
  }

  ~MapItPage() override {
    if (window_) {
      window_->onClosed = nullptr;
      window_->close();
    }
  }

 private:
  void SetButtonsEnabled(bool enabled) {
    for (QPushButton* button : {mapIt_, ExitButton(), ContinueButton(), BackButton()}) button->setEnabled(enabled);
  }

  // Back to idle: the buttons work again.
  void Restore() {
    loading_.reset();
    SetButtonsEnabled(true);
    QApplication::restoreOverrideCursor();
  }

  void MapIt() {
    SetButtonsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loading_ = std::make_unique<BusyNotice>(kLoadingText, this);
    loading_->show();
    QApplication::processEvents();
    const std::filesystem::path appFolder = session().appFolder;
    MapPrepResult prepared = mapping::PrepareMapData(appFolder, "", app().messages, {}, ResultsCurrent());
    // Asked until a field works or the planner gives up; a field is kept only once it has worked.
    while (prepared.outcome == MapPrepResult::Outcome::NeedsZoneField) {
      loading_->hide();
      QApplication::restoreOverrideCursor();
      if (!prepared.fieldProblem.empty()) {
        app().messages.Show(prepared.fieldProblem + "\n\nChoose the field that holds the zone numbers in the list that "
                                                    "follows.",
                            "VORAN");
      }
      mapping::ZoneFieldDialog chooser(prepared.offeredFields, app().messages, this, prepared.suggestedField);
      // Cancelled: the map waits until the planner chooses; nothing went wrong.
      if (chooser.exec() != QDialog::Accepted || chooser.Chosen().empty()) {
        Restore();
        return;
      }
      QApplication::setOverrideCursor(Qt::WaitCursor);
      loading_->show();
      QApplication::processEvents();
      prepared = mapping::PrepareMapData(appFolder, chooser.Chosen(), app().messages, {}, ResultsCurrent());
    }
    if (!prepared.notes.empty()) app().messages.Show(mapping::LayerFaultsText(prepared.notes, prepared.faultsFile), "VORAN");
    SayWhichRunsAreLeftOut(prepared.leftOut);
    if (prepared.outcome != MapPrepResult::Outcome::Built && prepared.outcome != MapPrepResult::Outcome::Current) {
      Restore();
      return;
    }
    StartSession(appFolder);
  }

  // A run with results that are no longer current disappears from the map's
  // lists; the planner is told why and how to mend it rather than left to search for it.
  void SayWhichRunsAreLeftOut(const std::vector<mapping::LeftOutRun>& leftOut) {
    if (leftOut.empty()) return;
    std::string text = leftOut.size() == 1 ? "This run is not on the map:" : "These runs are not on the map:";
    for (const mapping::LeftOutRun& run : leftOut) text += "\n\n" + run.code + ": " + run.why;
    app().messages.Show(text, "VORAN");
  }

  mapping::ResultsCurrentTest ResultsCurrent() { return ResultsCurrentTestOf(session()); }

  // The map window stands in for the outside GIS session; it is started once.
  void StartSession(const std::filesystem::path& appFolder) {
    mapping::MapData mapData;
    std::string field;
    std::vector<mapping::LayerFeature> features;
    if (!mapping::LoadMapData(appFolder, &mapData, app().messages, ResultsCurrent())) {
      Restore();
      return;
    }
    // Without a kept field name (none was ever chosen) there is nothing to draw by.
    if (!platform::ShowingFailure(app().messages, [&] {
          field = mapping::LoadZoneFieldName(appFolder).value_or("");
          if (!field.empty()) features = mapping::ReadLayerFeatures(mapping::ZoneLayerPath(appFolder), field);
        }) ||
        field.empty()) {
      Restore();
      return;
    }
    const int zones = mapData.settings.zones;
    mapping::ZoneShapes shapes = mapping::ToZoneShapes(features, zones);
    shapes.metresPerUnit = mapping::ReadLayerMetresPerUnit(mapping::ZoneLayerPath(appFolder));
    window_ = new mapping::MapWindow(appFolder, std::move(mapData), std::move(shapes), field, app().messages);
    window_->onClosed = [this] {
      RestoreWizard();
      Restore();
    };
    loading_.reset();
    QApplication::restoreOverrideCursor();
    window_->show();
    // The map has the screen while it is open; the wizard waits out of the way.
    QWidget* wizard = window();
    wizardState_ = wizard->windowState();
    wizard->setWindowState(wizardState_ | Qt::WindowMinimized);
  }

  // The wizard as it was before the map window opened.
  void RestoreWizard() {
    QWidget* wizard = window();
    wizard->setWindowState(wizardState_ & ~Qt::WindowMinimized);
    wizard->raise();
    wizard->activateWindow();
  }

  QPushButton* mapIt_ = nullptr;
  Qt::WindowStates wizardState_ = Qt::WindowNoState;
  std::unique_ptr<BusyNotice> loading_;
  QPointer<mapping::MapWindow> window_;
};

}  // namespace

mapping::ResultsCurrentTest ResultsCurrentTestOf(const ForecastInputs& session) {
  return [&session](const std::string& code) {
    const int run = session.RunIndex(code);
    const results::RunStanding standing = results::JudgeRun(session, run);
    return mapping::RunResultsCheck{standing.state == results::RunState::Current,
                                    results::StandingExplanation(session, run, standing)};
  };
}

void RegisterMappingPages(PageFactories& factories) {
  factories.Add(page_names::mapit_7_1, [](AppServices& app) { return new MapItPage(app); });
}

}  // namespace forecast::pages
