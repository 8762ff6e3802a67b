/*
 * Builds three pages that guide the user through preparing forecast-year impedance data, then
 * registers them. The first page offers links to explanations of impedances and of the preparation
 * steps. The second page lists the five check values the user must prepare, each linked to its own
 * explanation. The third page asks whether the data is ready. The path runs P7_17 to P7_30 to
 * P7_18_1 to P7_19. The ready answer is kept in the session and restored the next time the page is
 * built.
 */
#include "impedance/pages/chain_registrations.h"
#include "wizard/page_names.h"
#include "impedance/pages/impedance_explanations.h"
#include "impedance/pages/impedance_captions.h"
#include "wizard/pages/page_helpers.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <tuple>

namespace forecast::pages {

namespace {

class PreparationPage : public Page {
 public:
  explicit PreparationPage(AppServices& app) : Page(app, page_names::P7_17) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("Future Zone-to-Zone Travel Time and/or Costs");
    AddParagraph(
        "Preparation of future zone-to-zone travel times, costs or composite impedances are done with the same steps "
        "provided by VORAN in an earlier ZANT section. ");
    // The P7_17_1 explanation carries its own link on to P7_17_1a, so this one link reaches both
    // texts.
    AddLink("impedances", [this] { OpenImpedanceExplanation(this, page_names::P7_17_1); })->setProperty("control", "lblImped");
    AddParagraph("The link below will provide you with these steps for inputting future year impedances.");
    // The steps dialog links on to the P7_17_2a explanation of how to organize the data, which
    // shows the figures.
    AddLink("Steps for Preparation of Zone-to-Zone Travel Impedances", [this] {
      OpenImpedanceExplanation(this, page_names::P7_17_2);
    })->setProperty("control", "lblSteps");
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_30); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_16); });
  }
};

class InputValuesPage : public Page {
 public:
  explicit InputValuesPage(AppServices& app) : Page(app, page_names::P7_30) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("Impedance Input Values");
    AddParagraph(
        "Prepare the following impedance data inputs for use, by VORAN, in checking your impedance inputs and "
        "success of the conversion process.");
    // Each row holds a control name, the link text and the explanation form to open, so every
    // value gets one link.
    const std::array<std::tuple<const char*, const char*, const char*>, 5> links = {
        std::tuple{"lblAvg", "Average Zonal Impedance", page_names::P7_30_1a},
        std::tuple{"lblSm", "Smallest Zone-to-Zone Impedance Value", page_names::P7_30_1b},
        std::tuple{"lblLarge", "Largest Zone-to-Zone Impedance Value", page_names::P7_30_1c},
        std::tuple{"lblTop", "Top 4x4 of Impedance Values", page_names::P7_30_1d},
        std::tuple{"lblBottom", "Bottom 4x4 of Impedance Values", page_names::P7_30_1e}};
    for (const auto& [name, text, form] : links) {
      // The form name is turned once into the std::string that OpenImpedanceExplanation takes. The
      // lambda captures that string by value.
      const std::string explanation = form;
      AddLink(text, [this, explanation] { OpenImpedanceExplanation(this, explanation); })->setProperty("control", name);
    }
    Content()->addStretch(2);
    UseButtons(true, true);
    AddHelpPrintButton(this);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_18_1); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_17); });
  }
};

class DataReadyPage : public Page {
 public:
  explicit DataReadyPage(AppServices& app) : Page(app, page_names::p7_18_1) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("Travel Impedance Data");
    AddParagraph("Is your FY-ZANT Impedance data ready for input into VORAN?");
    AddParagraph("If it is prepared, select \"Yes\" and continue. ");
    AddParagraph(
        "If it is not prepared, select \"No\" and click \"Continue\" to view \"Steps for Preparation of Zone-to-Zone "
        "Travel Impedances\" and Exit QEST. When you re-enter QEST, you will return to this screen.");
    // The saved answer from the session sets the starting state of the Yes/No choice.
    choice_ = AddYesNoChoice(this, Content(), session().impedanceDataReady);
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] {
      // The answer is saved before the branch, so it is kept either way. A No opens the
      // preparation steps and navigates nowhere, leaving the user on this page.
      session().impedanceDataReady = choice_.yes->isChecked();
      if (session().impedanceDataReady) {
        this->app().navigator.ShowPage(page_names::P7_19);
      } else {
        OpenImpedanceExplanation(this, page_names::P7_17_2);
      }
    });
    // Back skips the input values page and returns straight to P7_17.
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_17); });
  }

 private:
  YesNoChoice choice_;
};

}  // namespace

void RegisterPreparationPages(PageFactories& factories) {
  factories.Add(page_names::P7_17, [](AppServices& app) { return new PreparationPage(app); });
  factories.Add(page_names::P7_30, [](AppServices& app) { return new InputValuesPage(app); });
  factories.Add(page_names::p7_18_1, [](AppServices& app) { return new DataReadyPage(app); });
}

}  // namespace forecast::pages
