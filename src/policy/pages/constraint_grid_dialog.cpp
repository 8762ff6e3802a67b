/*
 * Builds the P7_5_C dialog that edits the constraint rows of one type, group and year in a table.
 * ConstraintRowSet reads the rows, ConstraintTableModel presents them to the grid view, and the
 * count label is refreshed whenever the model reports changed rows. The copy button fills the year
 * from the previous period through CopyConstraints and then reloads the model. Continue needs at
 * least one row. If building the row set throws, OpenConstraintDialog reports it and no dialog
 * opens.
 */
#include "inputs/constraint_calendar.h"
#include "wizard/page_names.h"
#include "inputs/constraint_table.h"
#include "policy/pages/constraint_dialogs.h"
#include "policy/pages/constraint_table_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace forecast::pages {

namespace {

using policy::ConstraintColumn;
using policy::PageResult;

// The grid deletes the selected rows with the Delete key.
class ConstraintGridView : public QTableView {
 public:
  using QTableView::QTableView;
  ConstraintTableModel* Model() const { return static_cast<ConstraintTableModel*>(model()); }

 protected:
  // Delete while no cell is being edited removes the selected rows, or the current row when
  // nothing is selected; with neither, DeleteRows gets an empty list. Other keys, and Delete
  // during editing, get the normal table handling, so a cell editor still receives its Delete.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState && selectionModel()) {
      QList<int> rows;
      for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
      if (rows.isEmpty() && currentIndex().isValid()) rows.push_back(currentIndex().row());
      Model()->DeleteRows(rows);
      return;
    }
    QTableView::keyPressEvent(event);
  }
};

// Builds the title line of the grid. Only type 2 reads Total and By Zone, and any type other than
// 1 to 3 reads as Minimum. For example, year 2010 with type 3 gives 2010 Absolute Maximum, the
// group text, then Constraint By Type and Zone.
QString Description(const policy::ConstraintEntry& entry) {
  const QString year = QString::number(entry.year);
  const QString group = QString::fromUtf8(policy::GroupText(entry.group).data());
  switch (entry.type) {
    case 1: return year + " Absolute " + group + " Constraint " + "By Type and Zone";
    case 2: return year + " Absolute Total " + group + " Constraint " + "By Zone";
    case 3: return year + " Absolute Maximum " + group + " Constraint " + "By Type and Zone";
    default: return year + " Absolute Minimum " + group + " Constraint " + "By Type and Zone";
  }
}

std::string NothingToCopyMessage(const policy::ConstraintCalendar& calendar, const policy::ConstraintEntry& entry) {
  // The previous period is the year minus the step; when that is at or before the data year, there
  // is no earlier forecast period. With step 5 and data year 2000, year 2005 gives 2000 and the
  // first message; year 2010 names 2005 in the second.
  if (entry.year - calendar.step <= calendar.dataYear) {
    return std::to_string(entry.year) + " is the first forecast period: there are no constraints of a previous period "
           "to copy.";
  }
  return "There are no " + std::string(policy::GroupText(entry.group)) + " constraints of this type for " +
         std::to_string(entry.year - calendar.step) + " to copy.";
}

class ConstraintGridDialog : public ConstraintDialog {
 public:
  ConstraintGridDialog(AppServices& app, const policy::ConstraintEntry& entry)
      : ConstraintDialog(app, page_names::P7_5_C, "P7.5.1C"),
        entry_(entry),
        rows_(*app.session.inputDatabase, entry.year, entry.type, entry.group,
              policy::LimitsOf(app.session.regionSettings, entry.group)),
        model_(rows_, app.messages, this) {
    AddTitle(Description(entry))->setObjectName("lblConstraintDescription");
    AddParagraph("Enter your constraints in the table below. ");
    grid_ = new ConstraintGridView(this);
    grid_->setObjectName("DataGrid1");
    grid_->setModel(&model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(true);
    Content()->addWidget(grid_, 1);
    auto* copy = new QPushButton("Copy the constraints of the previous period", this);
    copy->setObjectName("cmdCopyConstraints");
    Content()->addWidget(copy, 0, Qt::AlignLeft);
    count_ = new QLabel(this);
    count_->setObjectName("lblRecordCount");
    Content()->addWidget(count_);

    HideColumns();
    ShowCount("Total constraints: ");
    model_.OnRowsChanged([this] { ShowCount("Total Constraints: "); });
    connect(copy, &QPushButton::clicked, this, [this] { CopyFromPreviousPeriod(); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
  }

 private:
  void HideColumns() {
    for (ConstraintColumn column : {ConstraintColumn::Year, ConstraintColumn::ConType, ConstraintColumn::EmpHh,
                                    ConstraintColumn::Id}) {
      // These bookkeeping columns are always hidden. The type column is decided separately below
      // because it depends on the entry.
      grid_->setColumnHidden(static_cast<int>(column), true);
    }
    // A total covers every category of the zone.
    grid_->setColumnHidden(static_cast<int>(ConstraintColumn::Type), entry_.type == 2);
  }

  void ShowCount(const QString& text) { count_->setText(text + QString::number(rows_.RowCount())); }

  void CopyFromPreviousPeriod() {
    // The calendar is taken at click time from the current run; it gives the step and data year
    // that both the copy and the message use.
    const policy::ConstraintCalendar calendar = policy::CalendarOfCurrentRun(session());
    try {
      const int copied = policy::CopyConstraints(*session().inputDatabase, calendar, entry_.year, entry_.type,
                                                 entry_.group);
      // A click that changes nothing says why, so the user does not wait for rows that will not come.
      if (copied == 0) app().messages.Show(NothingToCopyMessage(calendar, entry_), "VORAN");
    } catch (const std::exception& e) {
      app().messages.Show(std::string("The constraints cannot be copied: ") + e.what(), "VORAN");
    }
    // The model is reloaded after success, zero copies or failure alike. HideColumns and ShowCount
    // run again so the grid keeps the same hidden columns and an up-to-date count.
    model_.Reload();
    HideColumns();
    ShowCount("Total constraints: ");
  }

  void Continue() {
    // An empty grid keeps the dialog open, since choosing to constrain this year needs at least
    // one row.
    if (rows_.RowCount() == 0) {
      app().messages.Show("You have selected to use constraints. You need to have at least one record.", "");
      return;
    }
    Finish(PageResult::Continue);
  }

  policy::ConstraintEntry entry_;
  policy::ConstraintRowSet rows_;
  ConstraintTableModel model_;
  ConstraintGridView* grid_ = nullptr;
  QLabel* count_ = nullptr;
};

}  // namespace

void EditConstraints(AppServices& app, const policy::ConstraintEntry& entry, ConstraintDialog::Done done) {
  OpenConstraintDialog(app, [&] { return new ConstraintGridDialog(app, entry); }, std::move(done));
}

}  // namespace forecast::pages
