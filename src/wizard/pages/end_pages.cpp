/*
 * Defines the welcome, exit and end pages and registers a factory for each under its form name.
 * Each page builds its content top to bottom between two stretches, chooses its bar buttons with
 * UseButtons, then connects clicks to the free functions of end_page_buttons, which do the
 * navigation and the hand-off to other programs. Whether the welcome page's Back and the exit
 * page's Return are visible is decided once, when the page is built, from WelcomeBackOffered and
 * ExitReturnOffered.
 */
#include "wizard/pages/end_pages.h"
#include "wizard/page_names.h"

#include "wizard/end_page_buttons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

class WelcomePage : public Page {
 public:
  explicit WelcomePage(AppServices& app) : Page(app, page_names::p7_1) {
    Content()->addStretch(1);
    AddTitle("VORAN");
    AddParagraph("Welcome to the ")->setObjectName("subtitle");
    AddTitle("MODEL FORECASTING UNIT (QEST)");
    // Back leads to the calibration unit: without it, the page says so instead of offering a dead end.
    const bool back = WelcomeBackOffered(app);
    if (!back) {
      Content()->addSpacing(24);
      AddParagraph(kCalibrationMissingText)->setObjectName("lblNoCalibration");
    }
    Content()->addStretch(2);
    UseButtons(true, true);
    BackButton()->setVisible(back);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { WelcomeContinue(this->app()); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { WelcomeBack(this->app()); });
  }
};

class ExitPage : public Page {
 public:
  explicit ExitPage(AppServices& app) : Page(app, page_names::P7_e) {
    Content()->addStretch(1);
    AddTitle(" EXIT ");
    AddParagraph("from the")->setObjectName("subtitle");
    AddTitle("Model Forecasting Unit");
    Content()->addSpacing(24);
    AddParagraph(
        "This ends your current session. When you resume, QEST will automatically return you to the previous screen "
        "in the QEST.");
    const bool returnOffered = ExitReturnOffered(app);
    if (!returnOffered) {
      Content()->addSpacing(12);
      AddParagraph(kDataEntryMissingText)->setObjectName("lblNoDataEntry");
    }
    Content()->addStretch(2);
    // Return hands over to another program: a plain button beside Back, not the main action.
    UseButtons(true, false);
    // The button is always made and only hidden when the data-entry unit is missing.
    QPushButton* ret = AddBarButton("Return", QStyle::SP_ArrowUp, "cmdReturn");
    ret->setVisible(returnOffered);
    // Drops every existing connection from the Exit button to this page, so pressing Exit here
    // runs ExitPageExit and no other handler of this page.
    disconnect(ExitButton(), nullptr, this, nullptr);
    connect(ExitButton(), &QPushButton::clicked, this, [this] { ExitPageExit(this->app()); });
    connect(ret, &QPushButton::clicked, this, [this] { ExitPageReturn(this->app()); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { ExitPageBack(this->app()); });
  }
};

class EndPage : public Page {
 public:
  explicit EndPage(AppServices& app) : Page(app, page_names::P7_50) {
    Content()->addStretch(1);
    AddParagraph("This ends your VORAN QEST session.  Please exit. ")->setObjectName("subtitle");
    Content()->addStretch(2);
    UseButtons(true, false);
    // This page keeps the Exit button's existing connections; only Back gets a handler here.
    ExitButton()->setObjectName("cmdexit");
    connect(BackButton(), &QPushButton::clicked, this, [this] { EndPageBack(this->app()); });
  }
};

}  // namespace

// The keys are form names, the ones FormForPageName returns: the welcome page is built for p7_1,
// the fallback form.
void RegisterEndPages(PageFactories& factories) {
  factories.Add(page_names::p7_1, [](AppServices& app) { return new WelcomePage(app); });
  factories.Add(page_names::P7_e, [](AppServices& app) { return new ExitPage(app); });
  factories.Add(page_names::P7_50, [](AppServices& app) { return new EndPage(app); });
}

}  // namespace forecast::pages
