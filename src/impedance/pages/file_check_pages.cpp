/*
 * Builds the wizard pages that check the user's impedance file for the current year and registers
 * them under their page names. The look page asks the impedance module to pick up the file and
 * routes on the outcome kind. A found file leads to the conversion page. A troubleshoot outcome
 * shows its message and opens the troubleshooting page. A not-found outcome only shows its
 * message. The troubleshooting and not-found pages both lead back to the look page for another
 * try. The conversion page runs the convert-and-check step and then moves on to P7_24.
 */
#include "wizard/end_page_buttons.h"
#include "wizard/page_names.h"
#include "impedance/file_pickup.h"
#include "impedance/impedance_conversion.h"
#include "impedance/impedance_files.h"
#include "impedance/pages/chain_registrations.h"
#include "impedance/pages/impedance_captions.h"
#include "wizard/pages/page_helpers.h"
#include "impedance/year_choice.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

// GO looks for the user's file of the current year.
class FileLookPage : public Page {
 public:
  // The file caption is read from the session while the page is built, so the paragraph names the
  // file for the year current at construction.
  explicit FileLookPage(AppServices& app) : Page(app, page_names::P7_21) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("Impedance File Check");
    AddParagraph(WithValue("Press GO if you are ready to have FY-ZANT look for your ", CurrentFileCaption(session()),
                           " file: "))
        ->setProperty("control", "lblYear");
    Content()->addStretch(2);
    // Only the GO button gets a handler on this page, so GO is the single way forward from here.
    UseButtons(false, false, true);
    connect(GoButton(), &QPushButton::clicked, this, [this] { Go(); });
  }

 private:
  // Each of the three outcome kinds has its own case. The NotFound case shows the message and
  // navigates nowhere, so the user stays here and can press GO again.
  void Go() {
    const auto outcome = impedance::PickUpImpedanceFile(session());
    switch (outcome.kind) {
      case impedance::PickUpOutcome::Kind::Found:
        app().navigator.ShowPage(page_names::P7_23);
        break;
      // The message is shown before the page switch, so the user reads why the troubleshooting
      // page follows.
      case impedance::PickUpOutcome::Kind::Troubleshoot:
        app().messages.Show(outcome.message, impedance::kTroubleshootTitle);
        app().navigator.ShowPage(page_names::P7_22_1);
        break;
      case impedance::PickUpOutcome::Kind::NotFound:
        app().messages.Show(outcome.message, impedance::kTroubleshootTitle);
        break;
    }
  }
};

// Not reached from the chain itself; kept for a resume at its name.
class FileNotFoundPage : public Page {
 public:
  // TROUBLESHOOT leads to the help page P7_22_1, and Continue returns to the look page P7_21 to
  // retry.
  explicit FileNotFoundPage(AppServices& app) : Page(app, page_names::P7_22) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("ERROR!");
    // The year is shown as a bare number here, while the other pages show the full file caption.
    AddParagraph(WithValue("I'm Sorry, but Forecast Year ZANT is unable to locate your ",
                           QString::number(impedance::CurrentImpedanceYear(session())), " file."))
        ->setProperty("control", "lblYear");
    auto* troubleshoot = new QPushButton("TROUBLESHOOT", this);
    troubleshoot->setObjectName("cmdTroubleshoot");
    troubleshoot->setMinimumSize(200, 44);
    Content()->addWidget(troubleshoot, 0, Qt::AlignHCenter);
    Content()->addStretch(2);
    UseButtons(false, true);
    connect(troubleshoot, &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_22_1); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_21); });
  }
};

// Asks three checks about the file's format, folder and spelling. Its OK button returns to the
// look page, so the check runs again after the user fixes the file.
class TroubleshootingPage : public Page {
 public:
  explicit TroubleshootingPage(AppServices& app) : Page(app, page_names::P7_22_1) {
    SetPageHeading(this, "HELP");
    // The caption is computed once and reused in all three questions, so they name the same file.
    const QString file = CurrentFileCaption(session());
    Content()->addStretch(1);
    AddTitle("Impedance File Troubleshooting");
    AddParagraph(WithValue("1. Is your ", file, " in text (.TXT) or ASCII (.ASC) format?"))->setProperty("control", "lblYear0");
    AddParagraph(WithValue("2. Is your ", file, " file located in the VORAN DATA subdirectory?"))
        ->setProperty("control", "lblYear1");
    AddParagraph(WithValue("3. Have you spelled ", file, " correctly?"))->setProperty("control", "lblYear2");
    Content()->addSpacing(16);
    AddParagraph(" Please minimize this screen to check your IMPD file.");
    AddParagraph(" When you return, select Continue to retry your Impedance File Check.");
    Content()->addStretch(2);
    UseButtons(false, true);
    // The Continue button is relabelled and renamed OK but keeps its role. Its click handler below
    // sends the user back to P7_21.
    ContinueButton()->setText("OK");
    ContinueButton()->setObjectName("cmdOK");
    AddHelpPrintButton(this);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_21); });
  }
};

// GO converts the file and checks it against the values entered.
class ConversionPage : public Page {
 public:
  explicit ConversionPage(AppServices& app) : Page(app, page_names::P7_23) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("Impedance File Check");
    AddParagraph(WithValue("Your IMPD file ", CurrentFileCaption(session()), " has been found."))->setProperty("control", "lblYear");
    AddParagraph("Press GO to view your Forecast Year ZANT Impedance Report.");
    Content()->addStretch(2);
    UseButtons(true, false, true);
    connect(GoButton(), &QPushButton::clicked, this, [this] { Go(); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_21); });
  }

 private:
  // When ShowingFailure returns false, the method returns before any message or navigation, so a
  // failed conversion leaves the user on this page.
  void Go() {
    // The lambda sets this flag by reference. It stays false if the work fails before
    // ConvertAndCheck returns.
    bool discrepancy = false;
    const bool checked = platform::ShowingFailure(app().messages, [&] {
      // While the converter runs the window is served; the page's buttons wait.
      PageWork work(*this, "Impedance File Check: converting and checking your impedance file. Please wait.");
      impedance::StatisticsWait wait;
      // The wait hook processes pending Qt events while the converter runs, so the window keeps
      // repainting during a long conversion.
      wait.serveEvents = [] { QCoreApplication::processEvents(); };
      discrepancy = impedance::ConvertAndCheck(session(), app().processes, wait);
    });
    if (!checked) return;
    // A discrepancy only adds a warning first. The report page P7_24 is shown whether or not the
    // values differed.
    if (discrepancy) app().messages.Show(impedance::kDiscrepancyMessage, "VORAN");
    app().navigator.ShowPage(page_names::P7_24);
  }
};

}  // namespace

// Each entry maps a page name to a lambda that builds that page from AppServices when the name is
// asked for.
void RegisterFileCheckPages(PageFactories& factories) {
  factories.Add(page_names::P7_21, [](AppServices& app) { return new FileLookPage(app); });
  factories.Add(page_names::P7_22, [](AppServices& app) { return new FileNotFoundPage(app); });
  factories.Add(page_names::P7_22_1, [](AppServices& app) { return new TroubleshootingPage(app); });
  factories.Add(page_names::P7_23, [](AppServices& app) { return new ConversionPage(app); });
}

}  // namespace forecast::pages
