#include "impedance/pages/impedance_report_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace forecast::pages {

namespace {

constexpr int kCellWidth = 92;
constexpr int kCellHeight = 28;
constexpr int kValueBoxWidth = 160;
// Room beside a number for the frame and margins of its box or cell.
constexpr int kTextRoom = 24;

QString ColourFor(bool differs) { return differs ? QString("color: %1;").arg(kDifferingValue) : QString(); }

}  // namespace

ImpedanceReportView::ImpedanceReportView(const impedance::ImpedanceReport& report, QWidget* parent)
    : QWidget(parent) {
  // The three values above, the two blocks side by side below: each part takes the room it needs.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(16);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(24);
  grid->setVerticalSpacing(10);
  const auto& d = report.differences;
  const std::array<std::tuple<const char*, const std::string*, bool>, 3> values = {
      std::tuple{"Average Zone-to-Zone Impedance", &report.average, d.average},
      std::tuple{"Smallest Zone-to-Zone Impedance", &report.smallest, d.smallest},
      std::tuple{"Largest Zone-to-Zone Impedance", &report.largest, d.largest}};
  for (int i = 0; i < 3; ++i) {
    const auto& [caption, value, differs] = values[static_cast<size_t>(i)];
    auto* label = new QLabel(caption, this);
    label->setObjectName("paragraph");
    grid->addWidget(label, i, 0, Qt::AlignRight);
    grid->addWidget(AddValueBox(i, caption, *value, differs), i, 1, Qt::AlignLeft);
  }
  outer->addLayout(grid);
  outer->setAlignment(grid, Qt::AlignHCenter);
  auto* blockRow = new QHBoxLayout;
  blockRow->setSpacing(48);
  const std::array<std::tuple<const char*, const char*, const std::array<std::string, 16>*, bool>, 2> blocks = {
      std::tuple{"Top 4x4 of Impedance Table", "List1", &report.topList, d.TopDiffers()},
      std::tuple{"Bottom 4x4 of Impedance Table", "List2", &report.bottomList, d.BottomDiffers()}};
  for (const auto& [caption, name, entries, differs] : blocks) {
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* label = new QLabel(caption, this);
    label->setObjectName("paragraph");
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addWidget(AddBlockList(name, *entries, differs), 0, Qt::AlignHCenter);
    blockRow->addLayout(column);
  }
  outer->addLayout(blockRow);
  outer->setAlignment(blockRow, Qt::AlignHCenter);
}

QLineEdit* ImpedanceReportView::AddValueBox(int index, const QString& caption, const std::string& value,
                                            bool differs) {
  auto* box = new QLineEdit(QString::fromStdString(value), this);
  box->setObjectName(QString("txt_empl%1").arg(index));
  box->setAccessibleName(caption);
  box->setReadOnly(true);
  box->setStyleSheet(ColourFor(differs));
  // Wide enough for the whole number, shown from its first digit.
  box->ensurePolished();
  box->setFixedWidth(std::max(kValueBoxWidth, box->fontMetrics().horizontalAdvance(box->text()) + kTextRoom));
  box->setCursorPosition(0);
  return box;
}

QListWidget* ImpedanceReportView::AddBlockList(const char* name, const std::array<std::string, 16>& entries,
                                               bool differs) {
  auto* list = new QListWidget(this);
  list->setObjectName(name);
  // Filled top to bottom, four entries a column, so the list shows the block as it stands in the matrix.
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(true);
  list->setStyleSheet(ColourFor(differs));
  // Every cell as wide as the longest number of the block, so that each shows whole.
  list->ensurePolished();
  int cellWidth = kCellWidth;
  for (const std::string& entry : entries) {
    cellWidth = std::max(cellWidth, list->fontMetrics().horizontalAdvance(QString::fromStdString(entry)) + kTextRoom);
  }
  list->setGridSize(QSize(cellWidth, kCellHeight));
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setFocusPolicy(Qt::NoFocus);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setFixedSize(4 * cellWidth + 2 * list->frameWidth() + 2, 4 * kCellHeight + 2 * list->frameWidth() + 2);
  for (const std::string& entry : entries) list->addItem(QString::fromStdString(entry));
  return list;
}

}  // namespace forecast::pages
