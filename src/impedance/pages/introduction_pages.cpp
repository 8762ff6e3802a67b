/*
 * Builds the three opening pages of the impedance section and registers them. The question page
 * asks whether future impedance files are wanted. A yes leads to P7_14. A no stores P7_13 as the
 * previous page and jumps to P7_5. The welcome page starts the impedance chain in the session when
 * Continue is pressed, then shows the consistency note, which leads on to P7_15.
 */
#include "impedance/impedance_chain.h"
#include "wizard/page_names.h"
#include "impedance/pages/chain_registrations.h"
#include "impedance/pages/impedance_explanations.h"
#include "impedance/pages/impedance_captions.h"
#include "wizard/pages/page_helpers.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

// Whether new impedance files are wanted at all.
class NewImpedanceQuestionPage : public Page {
 public:
  explicit NewImpedanceQuestionPage(AppServices& app) : Page(app, page_names::p7_13) {
    Content()->addStretch(1);
    AddTitle("Travel Impedance ");
    // The year comes from the region settings as a string and is placed into the sentence without
    // any conversion.
    auto* year = AddParagraph(WithValue(
        "In ZANT you provided VORAN with an impedance file for year ",
        QString::fromStdString(session().regionSettings.currentDataYear),
        ". QEST provides your agency with an opportunity to add impedance files that will reflect your region’s "
        "zone-to-zone interactions for future time periods."));
    year->setProperty("control", "lblYear");
    AddLink("impedance files", [this] { OpenImpedanceExplanation(this, page_names::P7_13a); })->setProperty("control", "lblPolicies");
    AddParagraph("Do you wish to add a travel impedance file(s) for any future time period(s)?  ");
    // Passing false leaves Yes unchecked at the start. DataReadyPage instead passes the saved
    // session answer.
    choice_ = AddYesNoChoice(this, Content(), false);
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] {
      if (choice_.yes->isChecked()) {
        this->app().navigator.ShowPage(page_names::P7_14);
      } else {
        // P7_13 is written into the session before the jump, the same way the file-names page does
        // when no files are chosen.
        session().previousPageName = page_names::P7_13;
        this->app().navigator.ShowPage(page_names::P7_5);
      }
    });
    connect(BackButton(), &QPushButton::clicked, this, [this] {
      // Back returns to P7_8_4 only when that was the recorded previous page. Any other value, an
      // empty one included, goes to p7_26_1.
      this->app().navigator.ShowForm(session().previousPageName == page_names::P7_8_4 ? page_names::P7_8_4 : page_names::p7_26_1);
    });
  }

 private:
  YesNoChoice choice_;
};

// The welcome of the impedance preparation; its Continue enters the chain.
class ImpedanceWelcomePage : public Page {
 public:
  explicit ImpedanceWelcomePage(AppServices& app) : Page(app, page_names::p7_14) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("VORAN");
    AddParagraph("Welcome to the ")->setObjectName("subtitle");
    AddTitle("Forecast Year Travel Impedance Preparation Unit");
    AddParagraph("(FY-ZANT)")->setObjectName("subtitle");
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] {
      // The chain is started only on Continue and before the next page is shown. Going Back from
      // here leaves the chain unstarted.
      impedance::StartImpedanceChain(session());
      this->app().navigator.ShowPage(page_names::P7_14a);
    });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_13); });
  }
};

class ConsistencyPage : public Page {
 public:
  explicit ConsistencyPage(AppServices& app) : Page(app, page_names::P7_14a) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("Consistency of Base Year and Forecast Year Impedances");
    AddParagraph(
        "In order to correctly model the effects of changes in transportation infrastructure on employment and "
        "household location the means by which both base and forecast year impedances were prepared must be "
        "consistent.");
    AddParagraph(
        "If your agency's travel models have been revised since you obtained your baseline impedances, you must "
        "discuss with your agency transportation staff if your model should be recalibrated.");
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_15); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_14); });
  }
};

}  // namespace

void RegisterIntroductionPages(PageFactories& factories) {
  factories.Add(page_names::p7_13, [](AppServices& app) { return new NewImpedanceQuestionPage(app); });
  factories.Add(page_names::p7_14, [](AppServices& app) { return new ImpedanceWelcomePage(app); });
  // Each entry maps a page name to a lambda that builds the page from AppServices.
  factories.Add(page_names::P7_14a, [](AppServices& app) { return new ConsistencyPage(app); });
}

}  // namespace forecast::pages
