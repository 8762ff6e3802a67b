/*
 * Builds the file check page and the troubleshooting page shown when that check fails. The check
 * runs through RunFileCheck; when it warns that the models do not hold the base year, the page
 * asks whether to fit now. A yes runs CalibrateRegion, shows its summary and repeats the check.
 * Only a Done outcome moves on to the files-ready page. The question is a replaceable function
 * kept in a function-local static, so tests can answer it without a message box.
 */
#include "wizard/pages/page_printer.h"
#include "wizard/page_names.h"
#include "platform/qt_message_box.h"
#include "runs/file_check.h"
#include "runs/pages/run_pages.h"
#include "runs/region_calibration.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

constexpr const char* kFileCheckWorkText =
    "File Check: gathering your files and running the attractiveness modification. Please wait.";
constexpr const char* kFitWorkText = "Fitting the models to the region's base year. Please wait.";

// Built on first use and shared by every file check page; SetFitQuestion replaces it.
FitQuestion& AskToFit() {
  static FitQuestion ask;
  return ask;
}

// P7_3: gathers the files for the forecast and runs the attractiveness modification.
class FileCheckPage : public Page {
 public:
  explicit FileCheckPage(AppServices& app) : Page(app, page_names::P7_3) {
    Content()->addStretch(1);
    AddTitle("File Check");
    AddParagraph("In each section of VORAN several data files are generated and exported for use in forecasting.  ");
    AddParagraph("File Check gives VORAN the opportunity to organize your files for your next forecast.");
    AddParagraph("Press GO if you are ready to have QEST look for your files.  ")->setObjectName("subtitle");
    Content()->addStretch(2);
    UseButtons(true, false, true);
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_5); });
    connect(GoButton(), &QPushButton::clicked, this, [this] { Go(); });
  }

 private:
  void Go() {
    // Disabled before the work starts, so a click handled during processEvents cannot start a
    // second check.
    GoButton()->setEnabled(false);
    runs::FileCheckOutcome outcome;
    bool fitNow = false;
    {
      PageWork work(*this, kFileCheckWorkText);
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // The warning callback runs in the middle of the check. The wait cursor is lifted for the
      // question and put back afterwards, and the answer is only recorded in fitNow. The fit
      // itself waits until the check has returned Done.
      outcome = runs::RunFileCheck(app(), [] { QApplication::processEvents(); }, [&](const std::string& warning) {
        QApplication::restoreOverrideCursor();
        const std::string question = warning + "\n\nFit the models to the region now? Its own residual files are kept.";
        // An empty FitQuestion falls back to a yes-or-no box owned by this page.
        fitNow = AskToFit() ? AskToFit()(question) : platform::AskYesNo(QString::fromStdString(question), "VORAN", this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
      });
      QApplication::restoreOverrideCursor();
    }
    if (outcome == runs::FileCheckOutcome::Done && fitNow) outcome = FitAndCheckAgain();
    // After a failure GO stays disabled: only Back and Exit lead on.
    if (outcome == runs::FileCheckOutcome::Done) app().navigator.ShowPage(page_names::P7_4);
  }

  // Fits the region as forecast calibrate does, tells what it found and
  // gathers the files again, with the K-factors of the fit.
  runs::FileCheckOutcome FitAndCheckAgain() {
    PageWork work(*this, kFitWorkText);
    runs::CalibrationSummary summary;
    // A thrown failure is shown by ShowingFailure and reported as a system failure, so Go stays on
    // this page.
    if (!platform::ShowingFailure(app().messages, [&] { summary = runs::CalibrateRegion(app().session, app().messages, app().clock); })) {
      return runs::FileCheckOutcome::SystemFailure;
    }
    std::string text;
    for (const std::string& line : runs::CalibrationText(app().session, summary)) text += line + "\n";
    app().messages.Show(text, "VORAN");
    // No warning callback is passed, so this second check cannot raise the fit question again.
    return runs::RunFileCheck(app(), [] { QApplication::processEvents(); });
  }
};

// P7_3a: what to do when the file check fails.
class FileCheckTroubleshootingPage : public Page {
 public:
  explicit FileCheckTroubleshootingPage(AppServices& app) : Page(app, page_names::P7_3a) {
    Content()->addStretch(1);
    AddTitle("File Check Troubleshooting");
    AddParagraph("An error can only occur if the VORAN project folder has been moved or altered.");
    AddParagraph(
        "The file check looks for the calibration results in VORAN_SYS/CALIB, the calibration data in "
        "VORAN_SYS/CALIB/DATA and the travel impedances in DATA. Put the project folder back where the other units "
        "of VORAN left it, or run those units again, then return to the File Check and press GO.");
    Content()->addStretch(2);
    UseButtons(false, false);
    connect(AddPrintButton(), &QPushButton::clicked, this, [this] { printing::ActivePagePrinter().PrintHelpPage(this); });
  }
};

}  // namespace

// Moved into the shared static; an empty function brings back the message box.
void SetFitQuestion(FitQuestion ask) { AskToFit() = std::move(ask); }

Page* CreateFileCheckPage(AppServices& app) { return new FileCheckPage(app); }
Page* CreateFileCheckTroubleshootingPage(AppServices& app) { return new FileCheckTroubleshootingPage(app); }

}  // namespace forecast::pages
