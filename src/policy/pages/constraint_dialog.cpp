/*
 * Implements the modal constraint dialog base. Open stores the callback and shows the page as an
 * application-modal window of its own. Every way of leaving ends in closeEvent: Finish records the
 * chosen result and closes, and closeEvent writes that result into the session and hands it to the
 * callback once. The finished_ flag keeps the first result, so a later button press or window
 * close cannot overwrite it.
 */
#include "policy/pages/constraint_dialog.h"

#include <QCloseEvent>
#include <QLabel>

namespace forecast::pages {

void ShowAsModalWindow(QWidget* page) {
  page->setWindowFlag(Qt::Window, true);
  page->setWindowModality(Qt::ApplicationModal);
  // WA_DeleteOnClose makes Qt delete the page after it closes, so the page lives only until its
  // close has been handled.
  page->setAttribute(Qt::WA_DeleteOnClose);
  page->setWindowTitle("VORAN");
  CoverWizardWindow(page);
  page->show();
}

void ReportUnreadableConstraints(AppServices& app, const std::exception& error) {
  app.messages.Show(std::string("The constraints cannot be read from the table \"const\" of BL_FORCST_IN.mdb: ") +
                        error.what() + "\n\nThe table must be in the input database before constraints can be used.",
                    "VORAN");
}

void SetPageLabel(Page* page, const QString& label) {
  if (auto* pageLabel = page->findChild<QLabel*>("pageLabel")) pageLabel->setText(label);
}

ConstraintDialog::ConstraintDialog(AppServices& app, const QString& formName, const QString& pageLabel)
    : Page(app, formName) {
  SetPageLabel(this, pageLabel);
  UseButtons(true, true);
  // Removes every connection from the Exit button to this page before adding its own, so Exit only
  // finishes the dialog with an Exit result.
  disconnect(ExitButton(), nullptr, this, nullptr);
  connect(ExitButton(), &QPushButton::clicked, this, [this] { Finish(policy::PageResult::Exit); });
  connect(BackButton(), &QPushButton::clicked, this, [this] { Finish(policy::PageResult::Back); });
}

void ConstraintDialog::Open(Done done) {
  done_ = std::move(done);
  ShowAsModalWindow(this);
}

void ConstraintDialog::Finish(policy::PageResult result) {
  // A second Finish, such as a quick second click, is ignored so the first result stands.
  if (finished_) return;
  finished_ = true;
  result_ = result;
  close();
}

void ConstraintDialog::closeEvent(QCloseEvent* event) {
  Page::closeEvent(event);
  // Closing the window itself counts as Back: nothing is decided.
  if (!finished_) {
    finished_ = true;
    result_ = policy::PageResult::Back;
  }
  session().constraintPageResult = static_cast<std::int16_t>(result_);
  // The callback is moved out and done_ cleared before it runs, so it runs at most once even if
  // closeEvent arrives again.
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(result_);
}

}  // namespace forecast::pages
