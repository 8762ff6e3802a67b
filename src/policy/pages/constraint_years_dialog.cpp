/*
 * Shows one row per forecast period of the current run, each with a year, an employment check box
 * and a household check box, ticked from the selections already in the session. Continue passes
 * the ticks to ApplyYearChoices, which gives the constraint entries to edit. A DialogWalk then
 * opens an edit grid for each entry in turn. From each grid's result, it decides whether to show
 * the next entry, finish, stay here or exit.
 */
#include "inputs/constraint_calendar.h"
#include "wizard/page_names.h"
#include "inputs/constraint_selection.h"
#include "policy/pages/constraint_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <memory>
#include <vector>

namespace forecast::pages {

namespace {

using policy::DialogWalk;
using policy::PageResult;

class ConstraintYearsDialog : public ConstraintDialog {
 public:
  ConstraintYearsDialog(AppServices& app, int type) : ConstraintDialog(app, page_names::P7_5_BC, "P7.5.BC"), type_(type) {
    AddTitle("Select Constraints for Constraint Type " + QString::fromUtf8(policy::RomanNumeral(type).data()))
        ->setObjectName("lblConstraintTypeDesc");
    // The type number is kept in a hidden label named lblConstraintType.
    auto* hiddenType = new QLabel(QString::number(type), this);
    hiddenType->setObjectName("lblConstraintType");
    hiddenType->hide();

    const policy::ConstraintCalendar calendar = policy::CalendarOfCurrentRun(app.session);
    auto* rows = new QGridLayout();
    rows->setHorizontalSpacing(48);
    rows->setVerticalSpacing(16);
    // Periods are counted from 1, so grid row i holds period i + 1, and boxes_ keeps the same
    // order for Continue.
    for (int i = 0; i < calendar.periodCount; ++i) {
      auto* year = new QLabel("Year " + QString::number(calendar.YearOfPeriod(i + 1)), this);
      year->setObjectName("lblYear");
      auto* employment = new QCheckBox("Employment Constraint", this);
      employment->setObjectName("chkEmployment");
      auto* household = new QCheckBox("Household Constraint", this);
      household->setObjectName("chkHousehold");
      employment->setChecked(Ticked(i + 1, policy::ConstraintGroup::Employee));
      household->setChecked(Ticked(i + 1, policy::ConstraintGroup::Household));
      rows->addWidget(year, i, 0);
      rows->addWidget(employment, i, 1);
      rows->addWidget(household, i, 2);
      boxes_.push_back({employment, household});
    }
    // The rows stand together in the middle, as the other pages' content does.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(rows);
    centred->addStretch(1);
    Content()->addLayout(centred);
    Content()->addStretch(1);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
  }

 private:
  // A box shows the choice made in this session, so that coming back shows it as it was left.
  bool Ticked(int period, policy::ConstraintGroup group) {
    // The selection is read from the session for this dialog's type, the given 1-based period and
    // the group.
    return policy::IsConstraintSelected(session(), type_, period, group);
  }

  struct RowBoxes {
    QCheckBox* employment;
    QCheckBox* household;
  };

  void Continue() {
    std::vector<policy::PeriodChoice> choices;
    // Each choice pairs the employment tick and the household tick of one period, in period order.
    for (const RowBoxes& row : boxes_) choices.push_back({row.employment->isChecked(), row.household->isChecked()});
    entries_ = policy::ApplyYearChoices(session(), type_, choices);
    // No entries means nothing to edit, so the dialog stays open after the message.
    if (entries_.empty()) {
      app().messages.Show("You have previously selected to use the constraint. Please make the choices or go back.", "");
      return;
    }
    // A fresh walk over the new entries is made each time Continue is pressed, so returning here
    // after backing out starts again from the first entry.
    walk_ = std::make_unique<DialogWalk>(static_cast<int>(entries_.size()));
    Go(walk_->Start());
  }

  void Go(DialogWalk::Step step) {
    switch (step) {
      case DialogWalk::Step::Show:
        // The walk's Current position indexes entries_, which holds the number of entries the walk
        // was built with.
        EditConstraints(app(), entries_[static_cast<size_t>(walk_->Current())],
                        [this](PageResult result) {
                          // A grid closed after this choice has gone (the program closing) decides nothing.
                          if (isVisible()) Go(walk_->After(result));
                        });
        return;
      case DialogWalk::Step::Finished:
        Finish(PageResult::Continue);
        return;
      case DialogWalk::Step::BackedOut:
        // The year choice stays open, with its boxes as they were.
        session().constraintPageResult = static_cast<std::int16_t>(PageResult::Back);
        return;
      case DialogWalk::Step::Exited:
        Finish(PageResult::Exit);
        return;
    }
  }

  int type_;
  std::vector<RowBoxes> boxes_;
  std::vector<policy::ConstraintEntry> entries_;
  std::unique_ptr<DialogWalk> walk_;
};

}  // namespace

void ShowConstraintYears(AppServices& app, int type, ConstraintDialog::Done done) {
  (new ConstraintYearsDialog(app, type))->Open(std::move(done));
}

}  // namespace forecast::pages
