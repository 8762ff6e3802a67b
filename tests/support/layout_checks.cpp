/*
 * Finds layout faults in a Qt window that has already been laid out. LayoutProblems walks every
 * descendant widget and skips separate windows, hidden widgets, toolkit internals with a qt_ name
 * and anything below a scroll area. For each remaining widget it checks that the widget lies
 * within its parent, then runs the check for each widget kind it matches; those checks measure
 * text with the widget's own font metrics. HeadingOverlaps compares the screen rectangles of other
 * top-level windows with a page's heading. Each fault becomes one line that starts with
 * WidgetPath, so the message names the widget by its chain of object or class names.
 */
#include "layout_checks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTableView>

#include <algorithm>
#include <climits>

namespace forecast::testing {

namespace {

// A pixel of rounding is not a cut.
constexpr int kSlack = 1;

// The walk starts at the parent, so a scroll area itself is still checked; only the widgets it
// scrolls are skipped, because the viewport may place them outside their parent on purpose. The
// walk stops at the window, so a scroll area above the window does not count.
bool InsideScrolledContent(const QWidget* widget, const QWidget* window) {
  for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(up)) return true;
  }
  return false;
}

bool IsToolkitPart(const QWidget* widget) { return widget->objectName().startsWith("qt_"); }

QString Describe(const QWidget* widget, const QString& fault) { return WidgetPath(widget) + ": " + fault; }

void CheckLabel(const QLabel* label, QStringList& problems) {
  const QString text = label->text();
  // Empty labels are skipped, and so is rich text, because plain font metrics cannot measure it.
  if (text.trimmed().isEmpty() || Qt::mightBeRichText(text)) return;
  // The room is the contents rectangle shrunk by the margin on every side: a 100x20 contents
  // rectangle with margin 2 leaves 96x16.
  const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                    -label->margin());
  const QFontMetrics metrics = label->fontMetrics();
  // A wrapping label can fail in two ways. A single word wider than a line cannot be broken, and
  // the wrapped text can need more height than the label has. The height is measured at the room's
  // width inside a near-unbounded box, so the result is not clipped.
  if (label->wordWrap()) {
    int longestWord = 0;
    for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
      longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
    }
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX / 2),
                                              static_cast<int>(label->alignment()) | Qt::TextWordWrap, text);
    if (longestWord > room.width() + kSlack) {
      problems << Describe(label, QString("a word of \"%1\" is wider than the label (%2 > %3)")
                                      .arg(text.left(60)).arg(longestWord).arg(room.width()));
    }
    if (needed.height() > room.height() + kSlack) {
      problems << Describe(label, QString("\"%1\" needs %2 px of height, has %3").arg(text.left(60))
                                      .arg(needed.height()).arg(room.height()));
    }
    return;
  }
  // Without wrapping, the text at its natural size (one line per explicit line break) must fit the
  // room in both width and height.
  const QRect needed = metrics.boundingRect(QRect(), static_cast<int>(label->alignment()), text);
  if (needed.width() > room.width() + kSlack || needed.height() > room.height() + kSlack) {
    problems << Describe(label, QString("\"%1\" needs %2x%3 px, has %4x%5")
                                    .arg(text.left(60)).arg(needed.width()).arg(needed.height())
                                    .arg(room.width()).arg(room.height()));
  }
}

void CheckButton(const QAbstractButton* button, QStringList& problems) {
  if (button->text().isEmpty()) return;
  // The size hint includes the button's icon and padding; only the width is compared with the
  // button's actual size.
  const QSize hint = button->sizeHint();
  if (hint.width() > button->width() + kSlack) {
    problems << Describe(button, QString("\"%1\" needs %2 px, has %3").arg(button->text()).arg(hint.width())
                                     .arg(button->width()));
  }
}

void CheckLineEdit(const QLineEdit* box, QStringList& problems) {
  if (box->text().isEmpty()) return;
  // The frame and the inner margins of a box take a few pixels each side.
  const int needed = box->fontMetrics().horizontalAdvance(box->text()) + 10;
  if (needed > box->width() + kSlack) {
    problems << Describe(box, QString("\"%1\" needs %2 px, has %3").arg(box->text()).arg(needed).arg(box->width()));
  }
}

void CheckList(const QListWidget* list, QStringList& problems) {
  // With a grid set, each item is measured against the grid cell's width; otherwise against the
  // whole viewport. Each item's text plus 4 px must fit.
  const int room = list->gridSize().isValid() ? list->gridSize().width() : list->viewport()->width();
  for (int i = 0; i < list->count(); ++i) {
    const QString text = list->item(i)->text();
    const int needed = list->fontMetrics().horizontalAdvance(text) + 4;
    if (needed > room + kSlack) {
      problems << Describe(list, QString("item \"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(room));
    }
  }
}

void CheckTable(const QTableView* table, QStringList& problems) {
  const QAbstractItemModel* model = table->model();
  if (!model) return;
  const QHeaderView* header = table->horizontalHeader();
  // When the header is longer than the viewport is wide, the columns cannot all be seen without
  // scrolling sideways.
  if (header->length() > table->viewport()->width() + kSlack) {
    problems << Describe(table, QString("the columns take %1 px, the grid shows %2").arg(header->length())
                                    .arg(table->viewport()->width()));
  }
  const QFontMetrics cellMetrics = table->fontMetrics();
  const QFontMetrics headMetrics = header->fontMetrics();
  for (int c = 0; c < model->columnCount(); ++c) {
    if (table->isColumnHidden(c)) continue;
    const int width = table->columnWidth(c);
    const QString heading = model->headerData(c, Qt::Horizontal).toString();
    // A heading gets 8 px of padding and a cell 6 px. Only the first 50 rows are measured, so a
    // large model is not read in full.
    if (headMetrics.horizontalAdvance(heading) + 8 > width + kSlack) {
      problems << Describe(table, QString("heading \"%1\" is cut (%2 px)").arg(heading).arg(width));
    }
    for (int r = 0; r < std::min(model->rowCount(), 50); ++r) {
      const QString text = model->index(r, c).data().toString();
      if (cellMetrics.horizontalAdvance(text) + 6 > width + kSlack) {
        problems << Describe(table, QString("cell \"%1\" of column %2 is cut (%3 px)").arg(text).arg(c).arg(width));
      }
    }
  }
}

void CheckCombo(const QComboBox* combo, QStringList& problems) {
  // Only the shown entry is measured, not the other items in the list. Its text plus a fixed 36 px
  // must fit, and an empty current text is never reported.
  const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText()) + 36;
  if (!combo->currentText().isEmpty() && needed > combo->width() + kSlack) {
    problems << Describe(combo, QString("\"%1\" needs %2 px, has %3").arg(combo->currentText()).arg(needed)
                                    .arg(combo->width()));
  }
}

}  // namespace

// The walk climbs up to and including the nearest window, naming each widget by its object name or
// else its class name. For example, a label named heading inside an unnamed QWidget in window P7
// gives P7/QWidget/heading.
QString WidgetPath(const QWidget* widget) {
  QStringList parts;
  for (const QWidget* up = widget; up; up = up->isWindow() ? nullptr : up->parentWidget()) {
    const QString name = up->objectName().isEmpty() ? QString(up->metaObject()->className()) : up->objectName();
    parts.prepend(name);
  }
  return parts.join('/');
}

QStringList LayoutProblems(QWidget* window) {
  QStringList problems;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->isWindow() || !widget->isVisibleTo(window) || IsToolkitPart(widget)) continue;
    if (InsideScrolledContent(widget, window)) continue;
    const QWidget* parent = widget->parentWidget();
    // The widget's geometry is in its parent's coordinates, as is the parent's rect, widened by
    // the slack. A child at (0,0) exactly filling its parent therefore passes, and one reaching 2
    // px past the right edge fails.
    if (!parent->rect().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(widget->geometry())) {
      problems << Describe(widget, QString("reaches beyond its parent (%1,%2 %3x%4 in %5x%6)")
                                       .arg(widget->x()).arg(widget->y()).arg(widget->width())
                                       .arg(widget->height()).arg(parent->width()).arg(parent->height()));
    }
    // These are separate ifs, not else-ifs, so a widget that matches several kinds gets every
    // matching check.
    if (auto* label = qobject_cast<QLabel*>(widget)) CheckLabel(label, problems);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) CheckButton(button, problems);
    if (auto* box = qobject_cast<QLineEdit*>(widget)) CheckLineEdit(box, problems);
    if (auto* list = qobject_cast<QListWidget*>(widget)) CheckList(list, problems);
    if (auto* table = qobject_cast<QTableView*>(widget)) CheckTable(table, problems);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) CheckCombo(combo, problems);
  }
  return problems;
}

// Nothing is reported when the page is null or has no visible child label named heading. Another
// visible window is a fault only when it intersects the heading but does not contain the whole
// page.
QStringList HeadingOverlaps(QWidget* main, QWidget* page) {
  QStringList problems;
  const QLabel* heading = page ? page->findChild<QLabel*>("heading") : nullptr;
  if (!heading || !heading->isVisible()) return problems;
  // Both rectangles are mapped to screen coordinates, so they can be compared with frameGeometry,
  // which top-level windows give on the screen.
  const QRect headingOnScreen(heading->mapToGlobal(QPoint(0, 0)), heading->size());
  const QRect pageOnScreen(page->mapToGlobal(QPoint(0, 0)), page->size());
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other == main || other == page || !other->isVisible()) continue;
    const QRect area = other->frameGeometry();
    if (!area.intersects(headingOnScreen)) continue;
    if (area.contains(pageOnScreen)) continue;
    problems << Describe(other, QString("covers part of the heading of %1 (%2,%3 %4x%5)")
                                    .arg(page->objectName()).arg(area.x()).arg(area.y()).arg(area.width())
                                    .arg(area.height()));
  }
  return problems;
}

}  // namespace forecast::testing
