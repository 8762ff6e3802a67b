/*
 * Builds the P7_5_5 dialog, which shows a read-only grid for each constraint type of one year, two
 * grids to a row. A grid is filled only when the year's period has employee or household
 * constraints selected for that type; otherwise it stays empty with no count. The rows are read
 * while the dialog is built, so a read failure means the dialog does not open. Continue finishes
 * the dialog.
 */
#include "inputs/constraint_calendar.h"
#include "wizard/page_names.h"
#include "inputs/constraint_selection.h"
#include "inputs/constraint_table.h"
#include "policy/pages/constraint_dialogs.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

namespace forecast::pages {

namespace {

using policy::ConstraintColumn;
using policy::ConstraintGroup;

// Indexed by type minus one.
constexpr const char* kGridHeadings[] = {"Employee/Household by Type and Zone",
                                         "Total Employees/Households by Type and Zone",
                                         "Maximum Employees/Households by Type and Zone",
                                         "Minimum Employees/Households by Type and Zone"};

class ConstraintSummaryDialog : public ConstraintDialog {
 public:
  ConstraintSummaryDialog(AppServices& app, int year) : ConstraintDialog(app, page_names::P7_5_5, "P7.5.5") {
    AddTitle("Constraint Summary Report");
    AddParagraph("Constraints in force in " + QString::number(year))->setObjectName("subtitle");
    auto* hiddenYear = new QLabel(QString::number(year), this);
    hiddenYear->setObjectName("lblYear");
    hiddenYear->hide();

    auto* grids = new QGridLayout();
    // Selections are stored per period, not per year. A year that is not a period of the region's
    // calendar gives no period, and then every grid stays empty.
    const std::optional<int> period = policy::CalendarOf(app.session.regionSettings).PeriodOfYear(year);
    for (int i = 0; i < policy::kConstraintTypeCount; ++i) {
      const int type = i + 1;
      auto* heading = new QLabel(kGridHeadings[i], this);
      heading->setObjectName("paragraph");
      auto* count = new QLabel(this);
      count->setObjectName(QString("lblConstraintNum%1").arg(i));
      count->setStyleSheet("font-size: 12pt; color: #222;");
      auto* grid = new QTableView(this);
      grid->setObjectName(QString("DataGrid1_%1").arg(i));
      grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
      // The shown columns share the width of the grid, so that none is cut off.
      grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
      const bool employees = period && policy::IsConstraintSelected(app.session, type, *period, ConstraintGroup::Employee);
      const bool households =
          period && policy::IsConstraintSelected(app.session, type, *period, ConstraintGroup::Household);
      if (employees || households) Fill(grid, count, type, year, employees, households);
      // Each type takes three layout rows (heading, grid, count), with two types side by side.
      // Type 1 uses rows 0 to 2 of column 0, type 2 rows 0 to 2 of column 1, type 3 rows 3 to 5 of
      // column 0, and type 4 rows 3 to 5 of column 1.
      grids->addWidget(heading, (i / 2) * 3, i % 2);
      grids->addWidget(grid, (i / 2) * 3 + 1, i % 2);
      grids->addWidget(count, (i / 2) * 3 + 2, i % 2);
    }
    Content()->addLayout(grids, 1);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Finish(policy::PageResult::Continue); });
  }

 private:
  void Fill(QTableView* grid, QLabel* count, int type, int year, bool employees, bool households) {
    const platform::QueryResult rows =
        policy::SummaryRows(*session().inputDatabase, year, type, employees, households);
    // The model is parented to the grid and deleted with it. Each column index is cast to
    // ConstraintColumn for its caption, so the query's column order must match that enum.
    auto* model = new QStandardItemModel(static_cast<int>(rows.rows.size()), static_cast<int>(rows.columns.size()), grid);
    for (size_t c = 0; c < rows.columns.size(); ++c) {
      model->setHeaderData(static_cast<int>(c), Qt::Horizontal,
                           QString::fromUtf8(policy::ConstraintColumnCaption(static_cast<ConstraintColumn>(c)).data()));
    }
    for (size_t r = 0; r < rows.rows.size(); ++r) {
      for (size_t c = 0; c < rows.columns.size(); ++c) {
        model->setItem(static_cast<int>(r), static_cast<int>(c),
                       new QStandardItem(QString::fromStdString(rows.rows[r][c].ToText())));
      }
    }
    grid->setModel(model);
    grid->setColumnHidden(static_cast<int>(ConstraintColumn::ConType), true);
    grid->setColumnHidden(static_cast<int>(ConstraintColumn::Id), true);
    // A total has no category, so the type column is hidden, as in the editing grid.
    if (type == 2) grid->setColumnHidden(static_cast<int>(ConstraintColumn::Type), true);
    // Counted in the words the editing grids use.
    count->setText("Total constraints: " + QString::number(rows.rows.size()));
  }
};

}  // namespace

void ShowConstraintSummary(AppServices& app, int year, ConstraintDialog::Done done) {
  OpenConstraintDialog(app, [&] { return new ConstraintSummaryDialog(app, year); }, std::move(done));
}

}  // namespace forecast::pages
