#pragma once

#include "platform/messages.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace forecast::platform {

// A modal message box with an OK button over the current page.
class QtMessageBox : public MessageSink {
 public:
  void Show(const std::string& text, const std::string& title) override;
};

// The window of a message: its title as a heading (a window manager may show
// no title bar), an icon, the text wrapped to a readable width and sized so
// that every line shows whole, and OK.
class MessageDialog : public QDialog {
 public:
  enum class Buttons { Ok, YesNo };
  // With YesNo the box asks a question: Yes accepts, No (the default) rejects.
  MessageDialog(const QString& text, const QString& title, QWidget* parent = nullptr, Buttons kind = Buttons::Ok);

  QLabel* TextLabel() const { return text_; }
  QLabel* TitleLabel() const { return title_; }
  QLabel* IconLabel() const { return icon_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  QLabel* title_ = nullptr;
  QLabel* icon_ = nullptr;
  QLabel* text_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Asks a yes-or-no question in the program's message box; true for Yes.
bool AskYesNo(const QString& text, const QString& title, QWidget* parent);

// The title a message shows: messages without one carry the program's.
QString MessageTitle(const std::string& title);

}  // namespace forecast::platform
