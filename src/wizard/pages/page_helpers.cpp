/*
 * Small helpers the pages use: key filters for line edits, a Yes/No option pair, an HTML paragraph
 * with a bold value, Print buttons wired to the active page printer, and a lookup of labels by
 * their "control" property. Each filter is parented to the box it watches, so it is deleted with
 * the box.
 */
#include "wizard/pages/page_helpers.h"

#include "wizard/pages/page_printer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

// A box for a count or a year: a key that is not a digit is refused quietly, as
// a box of its own kind would, rather than with a box that takes the next keys.
class DigitsFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().isEmpty()) return false;  // moving keys and the like
    const char16_t code = key->text().at(0).unicode();
    // Keys without text, control characters below 32, DEL and digits pass; only the first
    // character is checked, so "a" (97) beeps and is consumed while "7" reaches the box.
    if (code < 32 || code == 127 || (code >= u'0' && code <= u'9')) return false;
    QApplication::beep();
    return true;
  }
};

class EnterFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The Tab press is sent to the same box and passes this filter untouched, so the box moves
        // focus as for a real Tab; returning true keeps Enter out of the box.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void SetPageHeading(Page* page, const QString& heading) {
  // Finds the label the Page constructor names "heading"; does nothing when there is none.
  if (auto* label = page->findChild<QLabel*>("heading")) label->setText(heading);
}

void AcceptDigitsOnly(QLineEdit* box) {
  box->installEventFilter(new DigitsFilter(box));
}

void EnterMovesToNextBox(QLineEdit* box) { box->installEventFilter(new EnterFilter(box)); }

YesNoChoice AddYesNoChoice(Page* page, QVBoxLayout* content, bool yesSelected) {
  auto* row = new QWidget(page);
  row->setStyleSheet("QRadioButton { font-size: 13pt; }");
  auto* layout = new QHBoxLayout(row);
  layout->addStretch(1);
  YesNoChoice choice;
  choice.yes = new QRadioButton("Yes", row);
  choice.yes->setObjectName("optAdd0");
  choice.no = new QRadioButton("No", row);
  choice.no->setObjectName("optAdd1");
  // A QButtonGroup is exclusive by default, so checking one option unchecks the other.
  auto* group = new QButtonGroup(row);
  group->addButton(choice.yes);
  group->addButton(choice.no);
  layout->addWidget(choice.yes);
  layout->addSpacing(48);
  layout->addWidget(choice.no);
  layout->addStretch(1);
  (yesSelected ? choice.yes : choice.no)->setChecked(true);
  content->addWidget(row);
  return choice;
}

QString WithValue(const QString& before, const QString& value, const QString& after) {
  // All three parts are escaped, so only the <b> tags are markup: a value "A&B" appears in bold as
  // A&amp;B.
  return before.toHtmlEscaped() + "<b>" + value.toHtmlEscaped() + "</b>" + after.toHtmlEscaped();
}

void AddReportPrintButton(Page* page) {
  // The printer is looked up at each click, so one set later by SetActivePagePrinter is the one
  // used.
  QObject::connect(page->AddPrintButton(), &QPushButton::clicked, page,
                   [page] { printing::ActivePagePrinter().PrintReportPage(page); });
}

void AddHelpPrintButton(Page* page) {
  QObject::connect(page->AddPrintButton(), &QPushButton::clicked, page,
                   [page] { printing::ActivePagePrinter().PrintHelpPage(page); });
}

QLabel* FindControlLabel(QWidget* page, const QString& control) {
  for (QLabel* label : page->findChildren<QLabel*>()) {
    // First label in findChildren order with a matching "control" property; null when none
    // matches.
    if (label->property("control").toString() == control) return label;
  }
  return nullptr;
}

}  // namespace forecast::pages
