/*
 * Builds the frame every wizard page shares: a heading band, a centred content column and a button
 * bar holding the page label, Exit, Back, GO and Continue. The Add helpers put titles, paragraphs,
 * links and bar buttons into that frame. PageWork disables the page's buttons and shows a busy
 * notice or panel while a handler lets the event loop run. It counts nested work in workDepth_, so
 * workText_ is first set and finally cleared, and workEnded_ called, only at the outermost level.
 * CoverWizardWindow sizes a separate window to lie exactly over the wizard window.
 */
#include "wizard/pages/page.h"

#include "wizard/end_page_buttons.h"
#include "wizard/pages/busy_notice.h"
#include "wizard/page_registry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QScreen>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

// Acts only on a left-button release; it colours itself before running the callback, and the style
// sheet stays set, so the label remains purple from then on.
class ClickableLabel : public QLabel {
 public:
  ClickableLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
    setObjectName("link");
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    setStyleSheet(QString("color: %1;").arg(look::kVisitedLink));
    if (onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// The page label takes the same room on every page, so that Exit does not move.
constexpr int kPageLabelWidth = 76;

// Gives each bar button the same 140×44 minimum size and 20-pixel icon; the object name (cmdExit,
// cmdBack...) is how style sheets and name lookups find it.
QPushButton* MakeButton(const QString& text, QStyle::StandardPixmap icon, const char* name, QWidget* parent) {
  auto* button = new QPushButton(parent->style()->standardIcon(icon), text, parent);
  button->setObjectName(name);
  button->setMinimumWidth(140);
  button->setMinimumHeight(44);
  button->setIconSize(QSize(20, 20));
  return button;
}

}  // namespace

Page::Page(AppServices& app, QString formName, QWidget* parent)
    : QWidget(parent), app_(app), formName_(std::move(formName)) {
  setObjectName(formName_);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Kept in heading_ so SetHeading and SetPageHeading can later change its text.
  auto* banner = heading_ = new QLabel("Model Forecasting Unit", this);
  banner->setObjectName("heading");
  banner->setAlignment(Qt::AlignCenter);
  outer->addWidget(banner);

  auto* body = new QWidget(this);
  body->setObjectName("body");
  // The content is a centred column: on a wide screen tables and captions stay close together.
  auto* columns = new QHBoxLayout(body);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  auto* column = new QWidget(body);
  column->setMaximumWidth(look::kContentWidth);
  content_ = new QVBoxLayout(column);
  content_->setContentsMargins(64, 32, 64, 24);
  content_->setSpacing(14);
  // Stretches of 1 on each side and a factor of 100 for the column: the column takes the width up
  // to kContentWidth, and the rest is shared evenly, e.g. a 2000-pixel window leaves 280 pixels on
  // each side of a 1440 column.
  columns->addStretch(1);
  columns->addWidget(column, 100);
  columns->addStretch(1);
  outer->addWidget(body, 1);

  auto* bar = new QWidget(this);
  bar->setObjectName("buttonBar");
  auto* buttons = buttons_ = new QHBoxLayout(bar);
  buttons->setContentsMargins(24, 12, 24, 12);
  buttons->setSpacing(12);
  auto* label = new QLabel(QString::fromStdString(PageLabel(formName_.toStdString())), bar);
  label->setObjectName("pageLabel");
  label->setFixedWidth(kPageLabelWidth);
  exit_ = MakeButton("Exit", QStyle::SP_DialogCloseButton, "cmdExit", bar);
  back_ = MakeButton("Back", QStyle::SP_ArrowBack, "cmdBack", bar);
  continue_ = MakeButton("Continue", QStyle::SP_ArrowForward, "cmdContinue", bar);
  go_ = MakeButton("GO", QStyle::SP_MediaPlay, "cmdGO", bar);
  buttons->addWidget(label);
  buttons->addWidget(exit_);
  // The stretch keeps Exit at the left and pushes Back, GO and Continue to the right edge.
  buttons->addStretch(1);
  // Back, then the page's own action, then on: GO sits where Continue would be when a page has none.
  buttons->addWidget(back_);
  buttons->addWidget(go_);
  buttons->addWidget(continue_);
  outer->addWidget(bar);
  // GO starts hidden; UseButtons shows it for pages that have an action.
  go_->hide();

  QObject::connect(exit_, &QPushButton::clicked, this, [this] { DefaultExit(); });
}

void Page::UseButtons(bool back, bool cont, bool go) {
  back_->setVisible(back);
  continue_->setVisible(cont);
  go_->setVisible(go);
}

QPushButton* Page::AddPrintButton() { return AddBarButton("Print", QStyle::SP_FileDialogDetailedView, "cmdPrint"); }

QPushButton* Page::AddBarButton(const QString& text, QStyle::StandardPixmap icon, const char* name) {
  auto* button = MakeButton(text, icon, name, this);
  // After the stretch, before Back, GO and Continue.
  buttons_->insertWidget(buttons_->indexOf(back_), button);
  return button;
}

void Page::SetHeading(const QString& text, Qt::Alignment alignment) {
  heading_->setText(text);
  heading_->setAlignment(alignment);
}

// The host is the visible top-level window of the parent; failing that, the last visible
// QMainWindow other than this window, in topLevelWidgets order; with neither, the screen's
// available area.
void CoverWizardWindow(QWidget* window) {
  QWidget* host = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  if (!host || !host->isVisible()) {
    host = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
      if (candidate != window && candidate->isVisible() && qobject_cast<QMainWindow*>(candidate)) host = candidate;
    }
  }
  if (host) {
    window->setGeometry(host->geometry());
  } else if (const QScreen* screen = window->screen()) {
    window->setGeometry(screen->availableGeometry());
  }
}

void Page::DefaultExit() { PressExit(app_, formName_.toStdString()); }

QLabel* Page::AddTitle(const QString& text) {
  auto* label = new QLabel(text, this);
  label->setObjectName("title");
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  content_->addWidget(label);
  return label;
}

QLabel* Page::AddParagraph(const QString& text) { return AddParagraphTo(content_, text, this); }

QLabel* AddParagraphTo(QVBoxLayout* content, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName("paragraph");
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  AddReadableLabel(content, label);
  return label;
}

// Same 1–100–1 stretch pattern as the content column, here capped at kReadableWidth.
void AddReadableLabel(QVBoxLayout* content, QLabel* label) {
  label->setMaximumWidth(look::kReadableWidth);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  row->addWidget(label, 100);
  row->addStretch(1);
  content->addLayout(row);
}

PageWork::PageWork(Page& page, const QString& text) : PageWork(page, text, nullptr) {}

// Every QPushButton under the page is recorded with its enabled state before being disabled; the
// destructor restores exactly those states.
PageWork::PageWork(Page& page, const QString& text, BusyPanel* panel) : page_(page), panel_(panel) {
  for (QPushButton* button : page.findChildren<QPushButton*>()) {
    buttons_.emplace_back(button, button->isEnabled());
    button->setEnabled(false);
  }
  // Only the outermost work sets the text: an outer "Running model" (depth 0→1) keeps its text
  // when an inner work starts (1→2), though SetText on either overwrites it.
  if (page_.workDepth_++ == 0) page_.workText_ = text;
  if (panel_) {
    panel_->SetText(text);
    panel_->show();
  } else {
    notice_ = std::make_unique<BusyNotice>(text, page.window());
    notice_->show();
  }
  // Lets the notice and the disabled buttons paint before the caller's work starts.
  QApplication::processEvents();
}

void PageWork::SetText(const QString& text) {
  page_.workText_ = text;
  if (panel_) panel_->SetText(text);
  if (notice_) notice_->SetText(text);
}

void PageWork::SetProgress(int step, int steps) {
  if (panel_) panel_->SetProgress(step, steps);
  if (notice_) notice_->SetProgress(step, steps);
}

// Nested works must end in reverse order: an inner one recorded the buttons as already disabled,
// so they stay disabled until the outer one ends.
PageWork::~PageWork() {
  if (panel_) panel_->hide();
  if (notice_) notice_->close();
  for (const auto& [button, enabled] : buttons_) {
    // QPointer is null for a button destroyed during the work, which is skipped.
    if (button) button->setEnabled(enabled);
  }
  // Text is cleared and workEnded_ called only when the last nested work ends.
  if (--page_.workDepth_ == 0) {
    page_.workText_.clear();
    if (page_.workEnded_) page_.workEnded_();
  }
}

QLabel* NewLinkLabel(const QString& text, std::function<void()> onClick, QWidget* parent) {
  return new ClickableLabel(text, std::move(onClick), parent);
}

QLabel* Page::AddLink(const QString& text, std::function<void()> onClick) {
  auto* label = NewLinkLabel(text, std::move(onClick), this);
  label->setAlignment(Qt::AlignCenter);
  // Only as wide as its text: a click beside a link opens nothing.
  content_->addWidget(label, 0, Qt::AlignHCenter);
  return label;
}

}  // namespace forecast::pages
