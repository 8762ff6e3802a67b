#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace forecast::testing {

// What a careful user would see as broken in a window laid out on screen:
// a text cut by its widget (measured with the widget's own font), a widget
// reaching beyond its parent, a grid whose columns do not fit it. Each entry
// names the widget and the fault.
QStringList LayoutProblems(QWidget* window);

// Windows of their own (other than `main`) that cover part of the heading of
// `page` without covering the whole page: a window over a page either stands
// for a page of its own, covering it all, or leaves its heading free.
QStringList HeadingOverlaps(QWidget* main, QWidget* page);

// The path of a widget from its window, for messages: "P7_5_5/DataGrid1_0".
QString WidgetPath(const QWidget* widget);

}  // namespace forecast::testing
