// Messages shown in a Qt message box over the current page.
#include "platform/qt_message_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace forecast::platform {

namespace {

// Lines longer than this wrap, so that a long message reads as a paragraph.
constexpr int kReadableTextWidth = 560;
constexpr int kIconSize = 40;
// The height of a message box besides its text: title, margins and buttons.
constexpr int kRoomAroundText = 200;

bool IsErrorTitle(const QString& title) {
  return title.startsWith("Error", Qt::CaseInsensitive) || title.startsWith("Troubleshoot", Qt::CaseInsensitive);
}

// The widest line or word of the text: the label must hold every word whole,
// and need not be wider than its longest line.
int TextWidth(const QFontMetrics& metrics, const QString& text, int readable) {
  int longestLine = 0;
  int longestWord = 0;
  for (const QString& line : text.split('\n')) {
    longestLine = std::max(longestLine, metrics.horizontalAdvance(line));
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
      longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
    }
  }
  return std::max(std::min(longestLine, readable), longestWord) + 2;
}

}  // namespace

QString MessageTitle(const std::string& title) { return title.empty() ? QString("VORAN") : QString::fromStdString(title); }

MessageDialog::MessageDialog(const QString& text, const QString& title, QWidget* parent, Buttons kind,
                             const QStringList& answers)
    : QDialog(parent) {
  setObjectName("messageBox");
  setWindowTitle(title);
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The dialog takes exactly the room its text needs.
  outer->setSizeConstraint(QLayout::SetFixedSize);

  title_ = new QLabel(title, this);
  title_->setObjectName("messageTitle");
  outer->addWidget(title_);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(24, 20, 28, 12);
  body->setSpacing(18);
  icon_ = new QLabel(this);
  icon_->setObjectName("messageIcon");
  const QStyle::StandardPixmap icon = kind != Buttons::Ok     ? QStyle::SP_MessageBoxQuestion
                                      : IsErrorTitle(title)  ? QStyle::SP_MessageBoxWarning
                                                             : QStyle::SP_MessageBoxInformation;
  icon_->setPixmap(style()->standardIcon(icon).pixmap(kIconSize, kIconSize));
  icon_->setFixedSize(kIconSize, kIconSize);
  body->addWidget(icon_, 0, Qt::AlignTop);

  text_ = new QLabel(text, this);
  text_->setObjectName("messageText");
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The font comes from the style sheet: measure with it.
  text_->ensurePolished();
  int readable = kReadableTextWidth;
  // Room for the text: the screen less the title, the buttons and the margins.
  int tallest = 0;
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    readable = std::min(readable, screen->availableGeometry().width() - 200);
    tallest = screen->availableGeometry().height() - kRoomAroundText;
  }
  const int width = TextWidth(text_->fontMetrics(), text, std::max(readable, 200));
  text_->setFixedWidth(width);
  const int height = text_->heightForWidth(width);
  if (tallest > 0 && height > std::max(tallest, kIconSize)) {
    // A long list scrolls inside a box that fits the screen, so OK stays in reach.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("messageScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setFixedHeight(height);
    scroll->setWidget(text_);
    // The list lies on the box's own white, as a short message does.
    scroll->viewport()->setAutoFillBackground(false);
    text_->setAutoFillBackground(false);
    scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width() + 2, std::max(tallest, kIconSize));
    body->addWidget(scroll, 1);
  } else {
    body->addWidget(text_, 1);
  }
  outer->addLayout(body);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(24, 8, 24, 18);
  buttons->addStretch(1);
  if (kind == Buttons::Answers) {
    for (int i = 0; i < answers.size(); ++i) {
      auto* answer = new QPushButton(answers[i], this);
      answer->setObjectName(QString("cmdAnswer%1").arg(i + 1));
      answer->setDefault(i == 0);
      buttons->addWidget(answer);
      connect(answer, &QPushButton::clicked, this, [this, i] { done(i + 1); });
    }
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    buttons->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    outer->addLayout(buttons);
    return;
  }
  ok_ = new QPushButton(kind == Buttons::YesNo ? "Yes" : "OK", this);
  ok_->setObjectName(kind == Buttons::YesNo ? "cmdYes" : "cmdOK");
  buttons->addWidget(ok_);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  if (kind == Buttons::YesNo) {
    // The safe answer is the default: a stray Return keeps the work going.
    auto* no = new QPushButton("No", this);
    no->setObjectName("cmdNo");
    no->setDefault(true);
    // Yes must not take the default back when it gets the focus.
    ok_->setAutoDefault(false);
    buttons->addWidget(no);
    no->setFocus();
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
  } else {
    ok_->setDefault(true);
  }
  outer->addLayout(buttons);
}

bool AskYesNo(const QString& text, const QString& title, QWidget* parent) {
  MessageDialog box(text, title, parent, MessageDialog::Buttons::YesNo);
  return box.exec() == QDialog::Accepted;
}

int AskForAnswer(const QString& text, const QString& title, const QStringList& answers, QWidget* parent) {
  MessageDialog box(text, title, parent, MessageDialog::Buttons::Answers, answers);
  return box.exec() - 1;
}

void QtMessageBox::Show(const std::string& text, const std::string& title) {
  MessageDialog box(QString::fromStdString(text), MessageTitle(title), QApplication::activeWindow());
  box.exec();
}

}  // namespace forecast::platform
