#include "policy/new_run/pages/new_run_pages.h"
#include "wizard/page_names.h"

#include "policy/new_run/run_changes.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <array>

namespace forecast::pages {

void RegisterChangeChoicePage(PageFactories& factories);

namespace {

using policy::ChangeBoxes;
using policy::ChangeNext;

// The small confirmation window over the page; it closes itself on either button.
class ConfirmationDialog : public QDialog {
 public:
  ConfirmationDialog(QWidget* page, std::function<void()> onYes) : QDialog(page) {
    setObjectName("Confirmation");
    setWindowTitle("VORAN");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    auto* heading = new QLabel("CONFIRM", this);
    heading->setObjectName("title");
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* text = new QLabel(
        "Please confirm your choice of changes for this forecast run. Click YES if this is accurate and click NO if "
        "you would like to change this. ",
        this);
    text->setObjectName("paragraph");
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout();
    auto* yes = new QPushButton("Yes", this);
    yes->setObjectName("cmdYES");
    auto* no = new QPushButton("No", this);
    no->setObjectName("cmdNO");
    buttons->addStretch(1);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(no, &QPushButton::clicked, this, &QDialog::close);
    connect(yes, &QPushButton::clicked, this, [this, onYes = std::move(onYes)] {
      close();
      onYes();
    });
  }

  // Escape answers No, as in the other question boxes: the box closes and nothing changes.
  void reject() override {
    QDialog::reject();
    close();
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
    for (size_t i : order) {
      boxes_[i] = new QCheckBox(captions[i], column);
      boxes_[i]->setObjectName(QString("Check1_%1").arg(i));
      boxes_[i]->setEnabled(enabled[i]);
      boxes->addWidget(boxes_[i]);
    }
    Content()->addWidget(column, 0, Qt::AlignHCenter);
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowForm(page_names::P7_8_1b); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
  }

 private:
  ChangeBoxes Checked() const {
    ChangeBoxes checked{};
    for (size_t i = 0; i < boxes_.size(); ++i) checked[i] = boxes_[i]->isChecked();
    return checked;
  }

  void Continue() {
    session().previousPageName = page_names::P7_8_3;
    if (!platform::ShowingFailure(app().messages, [this] { policy::CheckChangeBoxes(Checked()); })) return;
    // One confirmation at a time: a second Continue brings the open one forward.
    if (!confirmation_) {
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
    switch (policy::ConfirmChanges(app(), Checked())) {
      case ChangeNext::WhatNext:
        navigator.ShowPage(page_names::P7_8_1);
        break;
      case ChangeNext::TimePeriodsNoBack:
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
      case ChangeNext::Stay:
        break;
    }
  }

  std::array<QCheckBox*, 6> boxes_{};
  QPointer<ConfirmationDialog> confirmation_;
};

}  // namespace

void RegisterChangeChoicePage(PageFactories& factories) {
  factories.Add(page_names::p7_8_3, [](AppServices& app) { return new ChangeChoicePage(app); });
}

}  // namespace forecast::pages
