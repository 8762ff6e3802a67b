/*
 * Builds a help dialog over a page: a right-aligned HELP heading, a body whose content layout
 * callers fill with paragraphs, links and widgets, and a bottom bar holding the page label and OK.
 * Callers add content after construction and then call OpenOverPage, which closes the content with
 * a stretch, covers the wizard window and opens the dialog. Content added after OpenOverPage would
 * land below that stretch. The dialog deletes itself when closed.
 */
#include "wizard/pages/explanation_dialog.h"

#include "wizard/page_registry.h"
#include "wizard/pages/page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace forecast::pages {

ExplanationDialog::ExplanationDialog(QWidget* page, const QString& formName, const QString& title)
    : QDialog(page) {
  // The form name is both the object name and, through PageLabel, the bar label: "p7_8_1" is shown
  // as "P7.8.1".
  setObjectName(formName);
  setWindowTitle("VORAN");
  // Deleted on close, so a pointer to the dialog is not valid after it closes.
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* help = new QLabel("HELP", this);
  help->setObjectName("heading");
  help->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  outer->addWidget(help);

  auto* body = new QWidget(this);
  body->setObjectName("body");
  content_ = new QVBoxLayout(body);
  content_->setContentsMargins(96, 32, 96, 24);
  content_->setSpacing(16);
  auto* heading = new QLabel(title, body);
  heading->setObjectName("title");
  heading->setAlignment(Qt::AlignCenter);
  heading->setWordWrap(true);
  content_->addWidget(heading);
  // Stretch factor 1 gives the body all spare height, keeping the heading and the button bar at
  // their natural size.
  outer->addWidget(body, 1);

  auto* bar = new QWidget(this);
  bar->setObjectName("buttonBar");
  buttons_ = new QHBoxLayout(bar);
  auto* buttons = buttons_;
  buttons->setContentsMargins(24, 12, 24, 12);
  auto* label = new QLabel(QString::fromStdString(PageLabel(formName.toStdString())), bar);
  label->setObjectName("pageLabel");
  ok_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", bar);
  ok_->setObjectName("cmdOK");
  ok_->setMinimumSize(140, 44);
  buttons->addWidget(label);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  outer->addWidget(bar);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

QPushButton* ExplanationDialog::AddPrintButton() {
  auto* print = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), "Print", this);
  print->setObjectName("cmdPrint");
  print->setMinimumSize(140, 44);
  // Each Print button is inserted just before OK, so OK stays rightmost.
  buttons_->insertWidget(buttons_->indexOf(ok_), print);
  return print;
}

QLabel* ExplanationDialog::AddParagraph(const QString& text) { return AddParagraphTo(content_, text, this); }

QLabel* ExplanationDialog::AddLink(const QString& text, std::function<void()> onClick) {
  auto* label = NewLinkLabel(text, std::move(onClick), this);
  label->setAlignment(Qt::AlignCenter);
  content_->addWidget(label, 0, Qt::AlignHCenter);
  return label;
}

void ExplanationDialog::AddWidget(QWidget* widget) { content_->addWidget(widget, 0, Qt::AlignHCenter); }

// The closing stretch keeps added content at the top; open() shows the dialog window-modal and
// returns at once.
void ExplanationDialog::OpenOverPage() {
  content_->addStretch(1);
  CoverWizardWindow(this);
  open();
}

}  // namespace forecast::pages
