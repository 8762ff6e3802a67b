/*
 * Presents a ConstraintRowSet to Qt views as a table with one extra blank row after the stored
 * rows, where typing starts a new constraint. Views read through rowCount, data and headerData.
 * setData checks a typed value with CheckTyped before it adds or changes a row, and DeleteRows
 * removes rows one by one. A change that goes through calls the callback set by OnRowsChanged. A
 * failing change is shown through the message sink and followed by Reload, which resets the views.
 */
#include "policy/pages/constraint_table_model.h"

#include <algorithm>

namespace forecast::pages {

using policy::ConstraintColumn;

ConstraintTableModel::ConstraintTableModel(policy::ConstraintRowSet& rows, platform::MessageSink& messages,
                                           QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), messages_(messages) {}

// The reset tells attached views to drop every index they hold before the rows are read again.
void ConstraintTableModel::Reload() {
  beginResetModel();
  rows_.Reload();
  endResetModel();
}

void ConstraintTableModel::DeleteRows(QList<int> rows) {
  // Sorting highest first and dropping duplicates means each removal leaves the indexes still to
  // come unchanged: {1, 3, 3} becomes {3, 1}, so row 3 goes before row 1.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  bool deleted = false;
  for (int row : rows) {
    // Indexes outside the stored rows are skipped, including the blank row's index.
    if (row < 0 || row >= rows_.RowCount()) continue;
    try {
      beginRemoveRows(QModelIndex(), row, row);
      rows_.DeleteRow(row);
      endRemoveRows();
      deleted = true;
    } catch (const std::exception& e) {
      // The removal notice is closed even though the row stayed, and Reload then re-reads the rows
      // so the views match them again. Rows deleted before the failure still trigger the callback
      // below.
      endRemoveRows();
      messages_.Show(std::string("The constraint cannot be deleted: ") + e.what(), "VORAN");
      Reload();
      break;
    }
  }
  if (deleted) Changed();
}

int ConstraintTableModel::rowCount(const QModelIndex& parent) const {
  // The count is one more than the stored rows, for the blank row.
  return parent.isValid() ? 0 : rows_.RowCount() + 1;
}

int ConstraintTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : policy::kConstraintColumnCount;
}

QVariant ConstraintTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  // The blank row shows empty text in every column.
  if (IsNewRow(index.row())) return QString();
  return QString::fromStdString(rows_.Cell(index.row(), static_cast<ConstraintColumn>(index.column())).ToText());
}

QVariant ConstraintTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers number the stored rows from 1 and mark the blank row with an asterisk.
  if (orientation == Qt::Vertical) return IsNewRow(section) ? QString("*") : QString::number(section + 1);
  return QString::fromUtf8(ConstraintColumnCaption(static_cast<ConstraintColumn>(section)).data());
}

Qt::ItemFlags ConstraintTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // The Id column is read-only on every row, the blank row included.
  if (index.isValid() && index.column() != static_cast<int>(ConstraintColumn::Id)) flags |= Qt::ItemIsEditable;
  return flags;
}

bool ConstraintTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const auto column = static_cast<ConstraintColumn>(index.column());
  const std::string text = value.toString().toStdString();
  try {
    // A value that cannot stand is refused where it is typed, saying what can.
    if (!(IsNewRow(index.row()) && value.toString().trimmed().isEmpty())) rows_.CheckTyped(column, text);
  } catch (const policy::ConstraintRefusal& refusal) {
    messages_.Show(refusal.what(), refusal.Title());
    return false;
  }
  try {
    if (IsNewRow(index.row())) {
      // Nothing typed into the blank row adds nothing.
      if (value.toString().trimmed().isEmpty()) return false;
      // The blank row becomes the new row and a fresh blank row appears below it.
      const int blank = rows_.RowCount() + 1;
      // With 3 stored rows, the blank row is row 3 and the insertion is at row 4. After AddRow,
      // RowCount is 4, so row 3 holds the new constraint and row 4 is the new blank row.
      beginInsertRows(QModelIndex(), blank, blank);
      try {
        rows_.AddRow(column, text);
      } catch (...) {
        // The insertion notice is closed before the exception goes on. A Failure then reaches the
        // handler below, which reloads.
        endInsertRows();
        throw;
      }
      endInsertRows();
    } else if (!rows_.SetCell(index.row(), column, text)) {
      return false;
    }
  } catch (const Failure& e) {
    messages_.Show(std::string("The constraint cannot be stored: ") + e.what(), "VORAN");
    Reload();
    return false;
  }
  // The whole edited row is announced changed, from the first column to the last.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), policy::kConstraintColumnCount - 1));
  Changed();
  return true;
}

void ConstraintTableModel::Changed() {
  // Nothing runs when no callback was set.
  if (rowsChanged_) rowsChanged_();
}

}  // namespace forecast::pages
