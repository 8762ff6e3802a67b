/*
 * Shows the page where a run and a forecast period are chosen for the review report. Runs come
 * from results::RunListEntries, and choosing one refills the periods for that run and enables GO.
 * GO records the choice through results::ChooseReview and opens the first report page, P7_45. An
 * earlier reviewed run whose results are still current is chosen again. Continue hands over to
 * results::LeaveReviewSelection, and Back returns to P7_9.
 */
#include "results/pages/report_parts.h"
#include "wizard/page_names.h"
#include "results/pages/results_pages.h"
#include "results/results_flow.h"
#include "results/review_selection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

// p7_30_4: choose a run and a period, GO to the review report.
class ReviewSelectionPage : public Page {
 public:
  explicit ReviewSelectionPage(AppServices& app) : Page(app, page_names::p7_30_4) {
    Content()->addStretch(1);
    AddTitle(kReportTitle);
    AddParagraph("This analysis is used to describe the spatial allocation of your region's future employment and households.");
    AddParagraph("View your reports by selecting a Baseline or Policy Run and Forecast Time Period, then click GO.");
    Content()->addSpacing(18);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(40);
    grid->addWidget(MakeLabel("Baseline or Policy Run", "subtitle", this), 0, 0);
    grid->addWidget(MakeLabel("Forecast Time Period", "subtitle", this), 0, 1);
    runs_ = new QComboBox(this);
    runs_->setObjectName("Combo2");
    periods_ = new QComboBox(this);
    periods_->setObjectName("Combo1");
    for (QComboBox* box : {runs_, periods_}) {
      box->setMinimumWidth(340);
      box->setStyleSheet("font-size: 13pt; padding: 4px;");
    }
    grid->addWidget(runs_, 1, 0);
    grid->addWidget(periods_, 1, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addLayout(grid);
    row->addStretch(1);
    Content()->addLayout(row);
    Content()->addSpacing(18);
    AddParagraph("We recommend you print your forecast reports to keep on file with your VORAN project.");
    Content()->addStretch(2);

    UseButtons(true, true, true);
    // GO and the period list stay off until a run is picked.
    GoButton()->setEnabled(false);
    for (const std::string& entry : results::RunListEntries(session())) runs_->addItem(QString::fromStdString(entry));
    runs_->setCurrentIndex(0);
    periods_->setEnabled(false);
    // Connected after filling, so that the list's own first selection is no choice.
    connect(runs_, &QComboBox::currentIndexChanged, this, [this](int) { RunChosen(); });
    // Back from the report, the run and period reviewed last stay chosen, so
    // that the next period is one choice away.
    const int reviewed = session().reviewRunIndex;
    // Index 0 is never restored, nor a run whose results are no longer current.
    if (reviewed >= 1 && reviewed < runs_->count() && results::RunResultsAreCurrent(session(), reviewed)) {
      // The index differs from 0, so currentIndexChanged fires and RunChosen fills the periods
      // before one is picked below.
      runs_->setCurrentIndex(reviewed);
      // currentPeriodIndex counts from one, the list from zero: a stored 3 picks entry 2, and an
      // out-of-range value keeps the first period.
      const int period = session().currentPeriodIndex - 1;
      if (period >= 0 && period < periods_->count()) periods_->setCurrentIndex(period);
    }
    connect(GoButton(), &QPushButton::clicked, this, [this] {
      // ShowingFailure is given the message service and the choice. Only a true result opens the
      // report; otherwise GO stays off until RunChosen enables it again.
      if (platform::ShowingFailure(this->app().messages, [this] {
            results::ChooseReview(session(), runs_->currentIndex(), periods_->currentIndex());
          })) {
        this->app().navigator.ShowPage(page_names::P7_45);
      } else {
        GoButton()->setEnabled(false);
      }
    });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { results::LeaveReviewSelection(this->app()); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_9); });
  }

 private:
  void RunChosen() {
    // Cleared first, so an invalid run or one without periods keeps none of the previous run's
    // periods.
    periods_->clear();
    if (results::IsInvalidRunEntry(runs_->currentText().toStdString())) {
      app().messages.Show(results::kInvalidRunMessage, "VORAN");
      periods_->setEnabled(false);
      GoButton()->setEnabled(false);
      return;
    }
    periods_->setEnabled(true);
    for (const std::string& label : results::SetPeriodLabels(session(), runs_->currentIndex())) {
      periods_->addItem(QString::fromStdString(label));
    }
    if (periods_->count() == 0) {
      // A run with no forecast period has nothing to review: say so rather than only disable GO.
      periods_->setEnabled(false);
      GoButton()->setEnabled(false);
      app().messages.Show(results::RunNotCurrentFailure(session(), runs_->currentIndex()).what(), "VORAN");
      return;
    }
    // RunChosen picks the first period of a run that has any, and only then enables GO.
    periods_->setCurrentIndex(0);
    GoButton()->setEnabled(true);
  }

  // Both combo boxes are created in the constructor with the page as parent, which owns them.
  QComboBox* runs_;
  QComboBox* periods_;
};

}  // namespace

Page* CreateReviewSelectionPage(AppServices& app) { return new ReviewSelectionPage(app); }

}  // namespace forecast::pages
