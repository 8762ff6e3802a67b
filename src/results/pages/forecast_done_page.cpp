/*
 * Shows the page that follows a finished forecast: it names the run, with its own wording when the
 * current run code is "BL" in any letter case. Back returns to P7_8, and Continue builds and loads
 * the run's result database.
 */
#include "results/pages/results_pages.h"
#include "wizard/page_names.h"
#include "platform/text.h"
#include "results/results_flow.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

// p7_9: the forecast has run; Continue builds the result database and loads it.
class ForecastDonePage : public Page {
 public:
  explicit ForecastDonePage(AppServices& app) : Page(app, page_names::p7_9) {
    Content()->addStretch(1);
    AddTitle("Congratulations!");
    AddParagraph("Forecasting was successful.")->setObjectName("subtitle");
    const std::string run = session().CurrentRunCode();
    AddParagraph(platform::EqualsNoCase(run, "BL")
                     ? QString("Your baseline forecast data is ready for review in Analysis of Spatial Patterns.")
                     : QString("The forecast data of policy run %1 is ready for review in Analysis of Spatial Patterns.")
                           .arg(QString::fromStdString(run)));
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_8); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] {
      // The work object lives until the handler ends, so its message covers the whole build, and
      // the wait cursor is set and restored around the same call.
      PageWork work(*this, QString("Building the result database of run %1. Please wait.")
                               .arg(QString::fromStdString(session().CurrentRunCode())));
      QApplication::setOverrideCursor(Qt::WaitCursor);
      results::BuildAndLoadResults(this->app());
      QApplication::restoreOverrideCursor();
    });
  }
};

}  // namespace

Page* CreateForecastDonePage(AppServices& app) { return new ForecastDonePage(app); }

}  // namespace forecast::pages
