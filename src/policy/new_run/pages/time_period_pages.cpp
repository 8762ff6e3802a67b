/*
 * Builds the two wizard pages about forecast time periods, and the help dialogs they open. Page
 * p7_6 shows the session's period caption and asks whether the count stays the same: Yes goes to
 * form P7_8_4 and No goes to page p7_6a. Page p7_6a checks a typed count on every edit against the
 * current run's period count. On Continue it sets the run's count, then moves on to P7_8_4 or
 * P7_7. The time period help links on to the maximum help and the projections help, and each opens
 * over the dialog that links to it.
 */
#include "policy/new_run/pages/new_run_pages.h"
#include "wizard/page_names.h"

#include "wizard/pages/explanation_dialog.h"
#include "wizard/pages/page_helpers.h"
#include "policy/new_run/time_periods.h"
#include "wizard/pages/page_printer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace forecast::pages {

void RegisterTimePeriodPages(PageFactories& factories);

namespace {

// Makes a help dialog whose paragraphs appear in the given order; the caller adds any links and
// opens it.
ExplanationDialog* NewHelp(QWidget* over, const char* form, const char* title,
                          std::initializer_list<const char*> paragraphs) {
  auto* dialog = new ExplanationDialog(over, form, title);
  for (const char* text : paragraphs) dialog->AddParagraph(text);
  return dialog;
}

void OpenMaximumHelp(QWidget* over) {
  NewHelp(over, page_names::P7_6a2, "Maximum of Six Forecast Time Periods", {" Beyond six forecast steps reliability is degraded. "})
      ->OpenOverPage();
}

void OpenProjectionsHelp(QWidget* over) {
  NewHelp(over, page_names::P7_6a3, "Regional Employment and Population Projections",
          {"Regional projections are used in VORAN to control the sum of the forecast future growth or decline of "
           "your region's employment and population.",
           "These regional projections can be derived from Federal or State agency forecasts, or from private "
           "sources.  "})
      ->OpenOverPage();
}

void OpenTimePeriodHelp(QWidget* over) {
  auto* dialog = NewHelp(over, page_names::P7_6a1, "Forecast Time Period",
                         {" VORAN calculates zonal forecasts in five year increments (steps), starting five years "
                          "beyond your 'current' data year, e.g. 2000, and giving forecasts for 2005, 2010, 2015, etc.  ",
                          " A maximum of six five-year time period forecast steps can be made.  Regional employment "
                          "and population forecasts must be available for each five year period.   "});
  // Each link lambda captures the dialog, so the nested help opens over this dialog rather than
  // over the page; the control property names the link.
  dialog->AddLink("maximum", [dialog] { OpenMaximumHelp(dialog); })->setProperty("control", "lblmaximum");
  dialog->AddLink("Regional employment and population forecasts", [dialog] { OpenProjectionsHelp(dialog); })
      ->setProperty("control", "lblpopulation0");
  dialog->AddLink("population forecasts", [dialog] { OpenProjectionsHelp(dialog); })->setProperty("control", "lblpopulation1");
  // The dialog is the context of the connection, so the print handler lives only as long as the
  // dialog.
  QObject::connect(dialog->AddPrintButton(), &QPushButton::clicked, dialog,
                   [dialog] { printing::ActivePagePrinter().PrintHelpPage(dialog); });
  dialog->OpenOverPage();
}

class TimePeriodsPage : public Page {
 public:
  explicit TimePeriodsPage(AppServices& app) : Page(app, page_names::p7_6) {
    Content()->addStretch(1);
    AddParagraph("Our records indicate you will be making regional forecasts for the following time periods:");
    // The caption is read from the session once, when the page is built.
    auto* years = AddTitle(QString::fromStdString(policy::TimePeriodsCaption(session())));
    years->setObjectName("lblTimePds");
    years->setStyleSheet("font-family: monospace; font-size: 13pt; font-weight: 600; color: #1f3a5f;");
    AddParagraph("Will you be continuing with the same number of forecast time periods?");
    auto* row = new QWidget(this);
    auto* options = new QHBoxLayout(row);
    yes_ = new QRadioButton("Yes", row);
    yes_->setObjectName("optTimePds0");
    auto* no = new QRadioButton("No", row);
    no->setObjectName("optTimePds1");
    options->addWidget(yes_);
    options->addWidget(no);
    Content()->addWidget(row, 0, Qt::AlignHCenter);
    // Yes starts checked, so Continue with no choice keeps the same number of periods and goes to
    // P7_8_4.
    yes_->setChecked(true);
    Content()->addStretch(2);
    UseButtons(true, true);
    // The session flag hides Back for this one showing and is cleared at once, so the next p7_6
    // shows Back again unless the flag is set anew.
    BackButton()->setVisible(!session().timePeriodsBackHidden);
    session().timePeriodsBackHidden = false;
    // Back always returns to the changes form p7_8_3, whatever page led here.
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowForm(page_names::p7_8_3); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] {
      if (yes_->isChecked()) {
        this->app().navigator.ShowForm(page_names::P7_8_4);
      } else {
        this->app().navigator.ShowPage(page_names::P7_6a);
      }
    });
  }

 private:
  // Only Yes is kept: both buttons share one parent and so exclude each other, which means an
  // unchecked Yes is No.
  QRadioButton* yes_ = nullptr;
};

class FewerPeriodsPage : public Page {
 public:
  explicit FewerPeriodsPage(AppServices& app) : Page(app, page_names::p7_6a) {
    Content()->addStretch(1);
    AddParagraph("You have indicated that you are not using your OMRI Forecast Time Period input. ");
    AddParagraph("Currently VORAN only permits a decrease in Forecast Time Periods.");
    AddParagraph("Please re-enter the number of Forecast Time Periods you intend to use for your region.");
    auto* links = new QWidget(this);
    auto* row = new QHBoxLayout(links);
    for (int i = 0; i < 2; ++i) {
      // Both labels, "Forecast Time" and "Periods", open the same time period help; their control
      // names are lblFcst0 and lblFcst1.
      QLabel* link = NewLinkLabel(i == 0 ? "Forecast Time" : "Periods", [this] { OpenTimePeriodHelp(this); }, links);
      link->setObjectName("link");
      link->setProperty("control", QString("lblFcst%1").arg(i));
      row->addWidget(link);
    }
    Content()->addWidget(links, 0, Qt::AlignHCenter);
    periods_ = new QLineEdit(this);
    periods_->setObjectName("txtTimePds");
    periods_->setFixedWidth(80);
    Content()->addWidget(periods_, 0, Qt::AlignHCenter);
    AcceptDigitsOnly(periods_);
    Content()->addStretch(2);
    UseButtons(true, true);
    // Continue starts off, and only the typed-count check below turns it on.
    ContinueButton()->setEnabled(false);
    connect(periods_, &QLineEdit::textChanged, this, [this](const QString& text) {
      // Every edit is checked against the current run's period count; the result sets Continue,
      // and any message is shown on that same keystroke.
      const policy::TypedPeriodCount typed = policy::CheckTypedPeriodCount(text.toStdString(), RunPeriods());
      ContinueButton()->setEnabled(typed.continueEnabled);
      if (!typed.message.empty()) this->app().messages.Show(typed.message, "VORAN");
    });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_6); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
  }

 private:
  // The period count of the current run, the limit that both the typed check and PeriodCountToUse
  // measure against.
  int RunPeriods() { return session().PeriodCount(session().currentRunIndex); }

  void Continue() {
    const std::string text = periods_->text().toStdString();
    int periods = 0;
    // When PeriodCountToUse refuses the count, ShowingFailure shows why and the page stays.
    if (!platform::ShowingFailure(app().messages, [&] { periods = policy::PeriodCountToUse(text, RunPeriods()); })) return;
    // Setting the count can still fail; the reason is shown after a fixed lead-in and the page
    // stays.
    try {
      policy::SetRunPeriodCount(session(), periods);
    } catch (const Failure& failure) {
      app().messages.Show(std::string("The number of forecast time periods cannot be changed: ") + failure.what(), "VORAN");
      return;
    }
    // Coming from the changes form p7_8_3 leads on to the policy inputs form P7_8_4; any other way
    // in leads to page P7_7.
    if (session().previousPageName == page_names::P7_8_3) {
      app().navigator.ShowForm(page_names::P7_8_4);
    } else {
      app().navigator.ShowPage(page_names::P7_7);
    }
  }

  QLineEdit* periods_ = nullptr;
};

}  // namespace

void RegisterTimePeriodPages(PageFactories& factories) {
  // Each page name maps to a factory that builds a fresh page from the app services.
  factories.Add(page_names::p7_6, [](AppServices& app) { return new TimePeriodsPage(app); });
  factories.Add(page_names::p7_6a, [](AppServices& app) { return new FewerPeriodsPage(app); });
}

}  // namespace forecast::pages
