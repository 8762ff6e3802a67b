#pragma once

#include "wizard/pages/page.h"
#include "inputs/constraint_kinds.h"

#include <exception>
#include <functional>

namespace forecast::pages {

// A constraint dialog page: a window of its own shown modally over the wizard
// page that opened it. Its Exit, Back and Continue report 1, 2 and 4 back to
// the opener instead of leaving the wizard.
class ConstraintDialog : public Page {
 public:
  using Done = std::function<void(policy::PageResult)>;

  ConstraintDialog(AppServices& app, const QString& formName, const QString& pageLabel);
  // Shows the dialog; `done` runs once it has closed.
  void Open(Done done);

 protected:
  // Stores the result in the session, closes the window and tells the opener.
  void Finish(policy::PageResult result);
  void closeEvent(QCloseEvent* event) override;

 private:
  Done done_;
  bool finished_ = false;
  policy::PageResult result_ = policy::PageResult::Back;
};

// The message for a const table that cannot be read (missing, locked, damaged);
// the page that wanted it stays.
void ReportUnreadableConstraints(AppServices& app, const std::exception& error);

// Builds a constraint dialog and opens it; when its rows cannot be read the
// failure is reported and nothing opens.
template <typename Build>
void OpenConstraintDialog(AppServices& app, Build&& build, ConstraintDialog::Done done) {
  ConstraintDialog* dialog = nullptr;
  try {
    dialog = build();
  } catch (const std::exception& e) {
    ReportUnreadableConstraints(app, e);
    return;
  }
  dialog->Open(std::move(done));
}

// Shows a page as a modal window of its own, deleted when closed.
void ShowAsModalWindow(QWidget* page);
// The small page label at the bottom left, where it differs from the form name.
void SetPageLabel(Page* page, const QString& label);

}  // namespace forecast::pages
