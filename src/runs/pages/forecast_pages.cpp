/*
 * Builds the three pages that lead into the forecast and run it, and registers them together with
 * the file check pages under their page names. The files-ready page only links onward. The warning
 * page writes every period's cards before it lets the user reach the forecast page. The forecast
 * page shows one row per period with a hidden check mark and marks the periods already finished
 * when it is built. On GO it calls RunForecast and turns its progress callbacks into busy text, a
 * progress count and check marks.
 */
#include "wizard/pages/busy_notice.h"
#include "wizard/page_names.h"
#include "runs/forecast_run.h"
#include "runs/pages/run_pages.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>


namespace forecast::pages {

namespace {

// p7_4: the files are ready; the forecast of the run comes next.
class FilesReadyPage : public Page {
 public:
  explicit FilesReadyPage(AppServices& app) : Page(app, page_names::p7_4) {
    Content()->addStretch(1);
    AddTitle("File Check is Complete!");
    AddParagraph("You may Continue to the Forecasting section for: ");
    // When the previous page was P7_1, the run is shown as BL rather than as the session's current
    // run code.
    const std::string run = session().previousPageName == page_names::P7_1 ? std::string("BL") : session().CurrentRunCode();
    AddTitle(QString::fromStdString(run))->setObjectName("lblRun");
    AddParagraph("This section is likely to take several minutes to complete.");
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_7); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_3); });
  }
};

// p7_7: a warning, then the cards of every period.
class LongRunWarningPage : public Page {
 public:
  explicit LongRunWarningPage(AppServices& app) : Page(app, page_names::p7_7) {
    Content()->addStretch(1);
    AddTitle("IMPORTANT!");
    AddParagraph(
        "QEST runs are computationally intensive.  In order to simplify this task, QEST does all forecasts in one pass. "
        "This can take up to 30 minutes to complete.");
    AddParagraph(
        "Interrupting the system, during forecasting, can cause program errors from which it will be very time "
        "consuming to recover.");
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_4); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] {
      // A card that cannot be written is shown here; the models must not run on it.
      if (platform::ShowingFailure(this->app().messages, [this] { runs::WriteAllCards(this->app()); })) {
        this->app().navigator.ShowPage(page_names::P7_8);
      }
    });
  }
};

// P7_8: runs the models period by period.
class ForecastPage : public Page {
 public:
  explicit ForecastPage(AppServices& app) : Page(app, page_names::P7_8) {
    Content()->addStretch(1);
    AddTitle("Forecasting");
    AddParagraph("Press GO to forecast every period of the run. The check marks show the periods that are done.");
    auto* runLine = AddTitle(QString("Forecast run: %1").arg(QString::fromStdString(session().CurrentRunCode())));
    runLine->setObjectName("lblRun");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    const int periods = runs::RunPeriodCount(session());
    // One pixmap of the platform's apply icon is shared by every row.
    const QPixmap mark = style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(28, 28);
    for (int p = 1; p <= periods; ++p) {
      auto* year = new QLabel(QString::number(session().ForecastYear(session().currentRunIndex, p)), this);
      // Object names are zero-based while periods are one-based: row p = 1 becomes lblForecast(0)
      // and Image1(0).
      year->setObjectName(QString("lblForecast(%1)").arg(p - 1));
      year->setStyleSheet("font-size: 15pt;");
      auto* check = new QLabel(this);
      check->setObjectName(QString("Image1(%1)").arg(p - 1));
      check->setPixmap(mark);
      check->setFixedSize(32, 32);
      // A hidden mark keeps its room, so the years do not shift as the periods finish.
      QSizePolicy keep = check->sizePolicy();
      keep.setRetainSizeWhenHidden(true);
      check->setSizePolicy(keep);
      check->setVisible(false);
      grid->addWidget(year, p - 1, 0);
      grid->addWidget(check, p - 1, 1);
      marks_.push_back(check);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addLayout(grid);
    row->addStretch(1);
    Content()->addLayout(row);
    // The progress shows below the periods, so that it hides none of the check marks it reports.
    processing_ = new BusyPanel(QString(), this);
    processing_->setObjectName("Processing");
    processing_->setMinimumWidth(520);
    QSizePolicy keepRoom = processing_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    processing_->setSizePolicy(keepRoom);
    processing_->hide();
    Content()->addWidget(processing_, 0, Qt::AlignHCenter);
    Content()->addStretch(2);
    UseButtons(true, true, true);

    // The settings copy for the model programs is made each time the page is built, before GO can
    // start them.
    runs::CopySettingsForModels(session());
    // FinishedPeriods counts from the first period, so the first rows get marks. For example, with
    // 4 periods and done = 2, rows 1 and 2 show marks, Continue is disabled and GO stays enabled.
    const int done = runs::FinishedPeriods(session());
    for (int p = 0; p < done; ++p) marks_[static_cast<size_t>(p)]->setVisible(true);
    // A run with no periods is never complete, so Continue stays disabled and GO stays enabled.
    const bool complete = periods > 0 && done == periods;
    ContinueButton()->setEnabled(complete);
    GoButton()->setEnabled(!complete);

    connect(GoButton(), &QPushButton::clicked, this, [this] { Go(); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_9); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_7); });
  }

 private:
  void Go() {
    // Every mark is cleared first because RunForecast redoes all periods from the first, so
    // earlier marks would be stale.
    for (QLabel* mark : marks_) mark->setVisible(false);
    runs::ForecastOutcome outcome;
    {
      PageWork work(*this, "Forecasting: the model programs are starting.", processing_);
      runs::ForecastProgress progress;
      // Captures work by reference; it is only called inside RunForecast, while work is still
      // alive in this block.
      progress.periodStarted = [&](int period, int periods, int year) {
        work.SetText(QString::fromStdString(runs::ProcessingText(year)));
        work.SetProgress(period, periods);
      };
      progress.periodFinished = [this](int period) {
        // Skips a period number beyond the rows built when the page was made.
        if (period <= static_cast<int>(marks_.size())) marks_[static_cast<size_t>(period - 1)]->setVisible(true);
        // Lets the new mark paint between periods, since the forecast runs on this thread and
        // holds the event loop.
        QApplication::processEvents();
      };
      outcome = runs::RunForecast(app(), progress);
    }
    // Only a completed run enables Continue; Failed or Stopped leaves GO enabled so the user can
    // try again.
    const bool completed = outcome == runs::ForecastOutcome::Completed;
    ContinueButton()->setEnabled(completed);
    GoButton()->setEnabled(!completed);
  }

  std::vector<QLabel*> marks_;
  BusyPanel* processing_ = nullptr;
};

}  // namespace

// Defined with the file check pages and declared here, so that all run pages are registered in one
// place.
Page* CreateFileCheckPage(AppServices& app);
Page* CreateFileCheckTroubleshootingPage(AppServices& app);

// Each factory is keyed by the exact page name its page passes to Page; the names differ in case,
// as P7_3 beside p7_4.
void RegisterRunPages(PageFactories& factories) {
  factories.Add(page_names::P7_3, CreateFileCheckPage);
  factories.Add(page_names::P7_3a, CreateFileCheckTroubleshootingPage);
  factories.Add(page_names::p7_4, [](AppServices& app) { return new FilesReadyPage(app); });
  factories.Add(page_names::p7_7, [](AppServices& app) { return new LongRunWarningPage(app); });
  factories.Add(page_names::P7_8, [](AppServices& app) { return new ForecastPage(app); });
}

}  // namespace forecast::pages
