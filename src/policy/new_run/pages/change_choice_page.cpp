/*
 * Shows the page asking which parts of a run to change, then a confirmation, then goes where the
 * choice leads. The boxes are enabled by EnabledChangeBoxes and tested by CheckChangeBoxes on
 * Continue. Only after Yes on the non-modal ConfirmationDialog does ConfirmChanges pick the next
 * page, from the boxes as they stand at that moment.
 */
#include "policy/new_run/pages/new_run_pages.h"
#include "wizard/page_names.h"

#include "platform/qt_message_box.h"
#include "policy/new_run/run_changes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace forecast::pages {

void RegisterChangeChoicePage(PageFactories& factories);

namespace {

using policy::ChangeBoxes;
using policy::ChangeNext;

// The confirmation over the page, in the look of every other question box;
// it is not modal, and closes itself on either answer.
class ConfirmationDialog : public platform::MessageDialog {
 public:
  ConfirmationDialog(QWidget* page, std::function<void()> onYes)
      : MessageDialog("Please confirm your choice of changes for this forecast run. Click YES if this is accurate and click "
                      "NO if you would like to change this. ",
                      "CONFIRM", page, Buttons::YesNo) {
    setObjectName("Confirmation");
    setWindowTitle("VORAN");
    setModal(false);
    // The box deletes itself when closed, which sets the page's QPointer to null, so the next
    // Continue builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    OkButton()->setObjectName("cmdYES");
    if (auto* no = findChild<QPushButton*>("cmdNo")) no->setObjectName("cmdNO");
    // Escape and No reject: the box closes and nothing changes.
    connect(this, &QDialog::rejected, this, &QWidget::close);
    connect(this, &QDialog::accepted, this, [this, onYes = std::move(onYes)] {
      close();
      onYes();
    });
  }
};

class ChangeChoicePage : public Page {
 public:
  explicit ChangeChoicePage(AppServices& app) : Page(app, page_names::p7_8_3) {
    Content()->addStretch(1);
    AddParagraph("Do you wish to make any changes to the following?");
    static constexpr std::array<const char*, 6> captions = {
        "Employment/Household Projections",
        "Add or change a Future Year Impedance File",
        "Change the Base Year Impedance File",
        "Change your WEFO zonal input data",
        "If you are here by mistake, please click here.",
        "If you have already made changes, please click here.",
    };
    // The already-changed box stands above the mistake box.
    static constexpr std::array<size_t, 6> order = {0, 1, 2, 3, 5, 4};
    const ChangeBoxes enabled = policy::EnabledChangeBoxes(session());
    auto* column = new QWidget(this);
    auto* boxes = new QVBoxLayout(column);
    // Boxes are laid out in display order but stored at their caption index, so boxes_[4] and
    // Check1_4 are still the mistake box although it is shown last.
    for (size_t i : order) {
      boxes_[i] = new QCheckBox(captions[i], column);
      boxes_[i]->setObjectName(QString("Check1_%1").arg(i));
      // enabled, boxes_ and Checked all share the caption indexes.
      boxes_[i]->setEnabled(enabled[i]);
      boxes->addWidget(boxes_[i]);
    }
    Content()->addWidget(column, 0, Qt::AlignHCenter);
    Content()->addStretch(2);
    UseButtons(true, true);
    // Back goes to the page registered under P7_8_1b, whichever way this page was reached.
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowForm(page_names::P7_8_1b); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
  }

 private:
  ChangeBoxes Checked() const {
    ChangeBoxes checked{};
    // Read in caption-index order, not screen order.
    for (size_t i = 0; i < boxes_.size(); ++i) checked[i] = boxes_[i]->isChecked();
    return checked;
  }

  void Continue() {
    // Recorded before the check, so it is set even when the check refuses.
    session().previousPageName = page_names::P7_8_3;
    // ShowingFailure shows any Failure from the check and returns false, and the page then stays
    // as it is.
    if (!platform::ShowingFailure(app().messages, [this] { policy::CheckChangeBoxes(Checked()); })) return;
    // One confirmation at a time: a second Continue brings the open one forward.
    if (!confirmation_) {
      // The callback holds a QPointer, so a Yes after the page is gone does nothing.
      QPointer<ChangeChoicePage> self(this);
      confirmation_ = new ConfirmationDialog(this, [self] {
        if (self) self->ConfirmationYes();
      });
    }
    confirmation_->show();
    confirmation_->raise();
    // The keys go to the question, so Escape reaches it.
    confirmation_->activateWindow();
  }

  void ConfirmationYes() {
    Navigator& navigator = app().navigator;
    // The boxes are read again at Yes, so a box changed while the question was open counts.
    switch (policy::ConfirmChanges(app(), Checked())) {
      case ChangeNext::WhatNext:
        navigator.ShowPage(page_names::P7_8_1);
        break;
      case ChangeNext::TimePeriodsNoBack:
        // Set before navigating, so it is already in the session when P7_6 is shown.
        session().timePeriodsBackHidden = true;
        navigator.ShowPage(page_names::P7_6);
        break;
      case ChangeNext::TimePeriods:
        navigator.ShowPage(page_names::P7_6);
        break;
      case ChangeNext::PolicyInputs:
        navigator.ShowForm(page_names::P7_8_4);
        break;
      case ChangeNext::ImpedanceFiles:
        navigator.ShowPage(page_names::P7_14);
        break;
      case ChangeNext::ProgramEnds:
        navigator.EndProgram();
        break;
      // Stay leaves this page as it is; the question has already closed.
      case ChangeNext::Stay:
        break;
    }
  }

  // Indexed by caption number and all filled in the constructor, so Checked may read all six.
  std::array<QCheckBox*, 6> boxes_{};
  QPointer<ConfirmationDialog> confirmation_;
};

}  // namespace

void RegisterChangeChoicePage(PageFactories& factories) {
  factories.Add(page_names::p7_8_3, [](AppServices& app) { return new ChangeChoicePage(app); });
}

}  // namespace forecast::pages
