#pragma once
// Messages shown in a Qt message box over the current page.

#include "platform/messages.h"

#include <QDialog>
#include <QStringList>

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
  enum class Buttons { Ok, YesNo, Answers };
  // With YesNo the box asks a question: Yes accepts, No (the default) rejects.
  // With Answers it asks with one button for each answer, the first the
  // default, then Cancel; the dialog ends with 1 + the answer's index, 0 on Cancel.
  MessageDialog(const QString& text, const QString& title, QWidget* parent = nullptr, Buttons kind = Buttons::Ok,
                const QStringList& answers = {});

  QLabel* TextLabel() const { return text_; }
  QLabel* TitleLabel() const { return title_; }
  QLabel* IconLabel() const { return icon_; }
  QPushButton* OkButton() const { return ok_; }  // null with Answers

 private:
  QLabel* title_ = nullptr;
  QLabel* icon_ = nullptr;
  QLabel* text_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Asks a yes-or-no question in the program's message box; true for Yes.
bool AskYesNo(const QString& text, const QString& title, QWidget* parent);

// Asks a question with the answers given (and Cancel); the index of the
// answer, or -1 on Cancel.
int AskForAnswer(const QString& text, const QString& title, const QStringList& answers, QWidget* parent);

// The title a message shows: messages without one carry the program's.
QString MessageTitle(const std::string& title);

}  // namespace forecast::platform
