/*
 * Builds the introduction pages of the forecasting unit and their help dialogs, and registers the
 * pages with the page factories. Each page lays out text between stretches and wires Continue and
 * Back to the navigator. The introduction leads to the current run page, and that leads to the
 * projections question. A yes there opens the projections page, while a no records the question as
 * the previous page and moves on to P7_13. Link labels open explanation dialogs over the page that
 * holds them.
 */
#include "wizard/pages/explanation_dialog.h"
#include "wizard/page_names.h"
#include "wizard/pages/page_helpers.h"
#include "policy/projections/pages/policy_input_pages.h"
#include "policy/projections/pages/projections_page.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

// Makes an explanation dialog over the given widget with one paragraph. The caller may add more
// before opening it.
ExplanationDialog* Help(QWidget* over, const char* form, const char* title, const char* text) {
  auto* dialog = new ExplanationDialog(over, form, title);
  dialog->AddParagraph(text);
  return dialog;
}

void OpenBaselineHelp(QWidget* over) {
  // The dialog opens over whatever widget is passed, which here is the forecasting help dialog.
  Help(over, page_names::P7_2_1a, "Baseline Forecasting",
       "Baseline Forecasting is the spatial allocation of employment and households to zones based on an observed "
       "level of activity and calibrated attractiveness variables obtained from your current year data inputs.  ")
      ->OpenOverPage();
}

void OpenPolicyHelp(QWidget* over) {
  Help(over, page_names::P7_2_1b, "Policy Forecasting ",
       "A policy Forecast is quite similar to a Baseline Forecast. You can implement a Policy Forecast  by (a) "
       "imposing zonal and employment location constraints and (b) changing zone-to-zone impedance values. Both cases "
       "reflect regional or zonal policies that can alter the pattern of employment and household location.")
      ->OpenOverPage();
}

void OpenForecastingHelp(QWidget* over) {
  // The summary dialog ends with links to the two sections it names.
  auto* dialog = Help(over, page_names::P7_2_1, "Employment and Household Forecasting",
                      "Model forecasting is the spatial allocation of employment and households to regional zones.  "
                      "Spatial location is based on the set of attractiveness variables calibrated in BRAK.  There are "
                      "two distinct QEST forecasting sections: ");
  // Each link opens its help over this dialog rather than over the page, so the detail sits on top
  // of the summary.
  dialog->AddLink("Baseline Forecasting", [dialog] { OpenBaselineHelp(dialog); })->setProperty("control", "lblBaseline");
  dialog->AddLink("Policy Forecasting", [dialog] { OpenPolicyHelp(dialog); })->setProperty("control", "lblPolicies");
  dialog->OpenOverPage();
}

void OpenImpedanceHelp(QWidget* over) {
  // Help makes the first paragraph, and the second is added before the dialog opens.
  auto* dialog = Help(over, page_names::P7_2_2, "Forecast Year Travel Impedance",
                      "Your forecasts can use the travel impedances of your current data year for every forecast "
                      "period, or impedance files that your agency's travel model has prepared for future years.");
  dialog->AddParagraph(
      "Future impedance files are optional. Where you provide one, the forecast periods from its year on use it; the "
      "other periods keep the impedances you already have.");
  dialog->OpenOverPage();
}

// The unit's first page: its links open help, and the lines between them are plain text.
class ForecastingIntroductionPage : public Page {
 public:
  explicit ForecastingIntroductionPage(AppServices& app) : Page(app, page_names::p7_2) {
    Content()->addStretch(1);
    AddParagraph(
        "In this unit we will begin forecasting the future spatial distribution of employment and households for "
        "your region.");
    AddParagraph("The main components in this unit include:");
    AddLink("Forecast Year Travel Impedance", [this] { OpenImpedanceHelp(this); })->setProperty("control", "lblZANT2");
    AddParagraph("File Check");
    AddLink("Employment and Household Forecasting", [this] { OpenForecastingHelp(this); })->setProperty("control", "lblFcst");
    AddParagraph("Analysis of Forecast Spatial Patterns");
    Content()->addStretch(2);
    UseButtons(true, true);
    // Continue leads to the current run page, and Back leads to P7_1.
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_2a); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_1); });
  }
};

class CurrentRunPage : public Page {
 public:
  explicit CurrentRunPage(AppServices& app) : Page(app, page_names::p7_2a) {
    Content()->addStretch(1);
    // The title ends with the current run's code from the session, read once when the page is
    // built.
    AddTitle(WithValue("Forecasting: ", QString::fromStdString(session().CurrentRunCode())))->setProperty("control", "lblPolicy");
    AddParagraph("With your region's data in place, VORAN will begin forecasting future employee and household location.");
    AddParagraph("VORAN uses BL as an abbreviation for your Baseline Forecast.");
    Content()->addStretch(2);
    UseButtons(true, true);
    // Continue opens the projections question, and Back returns to the unit's first page.
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowForm(page_names::p7_26_1); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_2); });
  }
};

// Asks whether the regional projections should change; the answer chooses between the projections
// page and P7_13.
class ChangeProjectionsQuestionPage : public Page {
 public:
  explicit ChangeProjectionsQuestionPage(AppServices& app) : Page(app, page_names::p7_26_1) {
    Content()->addStretch(1);
    AddTitle("Regional Employment and Population Projections");
    AddParagraph(
        "In WEFO you provided VORAN with a table of regional employment and population projections. QEST provides "
        "your agency with an opportunity to change the regional projections for future time periods.");
    AddParagraph("Do you wish to change your regional employment and population projections for any future time "
                 "period(s)?  ");
    choice_ = AddYesNoChoice(this, Content(), false);
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] {
      // Only the yes button is read, so any other state of the choice counts as no.
      if (choice_.yes->isChecked()) {
        this->app().navigator.ShowForm(page_names::P7_8_4);
      } else {
        // P7_26_1 is stored as the previous page for P7_13, as the projections page stores P7_8_4
        // when it continues there.
        session().previousPageName = page_names::P7_26_1;
        this->app().navigator.ShowPage(page_names::P7_13);
      }
    });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_2a); });
  }

 private:
  // Holds the yes and no buttons made by AddYesNoChoice.
  YesNoChoice choice_;
};

}  // namespace

// Maps each page name to a function that builds that page for the given services.
void RegisterPolicyInputPages(PageFactories& factories) {
  factories.Add(page_names::p7_2, [](AppServices& app) { return new ForecastingIntroductionPage(app); });
  factories.Add(page_names::p7_2a, [](AppServices& app) { return new CurrentRunPage(app); });
  factories.Add(page_names::p7_26_1, [](AppServices& app) { return new ChangeProjectionsQuestionPage(app); });
  // The projections page is built through NewProjectionsPage, which keeps its class out of this
  // file.
  factories.Add(page_names::P7_8_4, [](AppServices& app) { return NewProjectionsPage(app); });
}

}  // namespace forecast::pages
