#pragma once

#include "session/app_services.h"
#include "wizard/pages/page.h"

#include <QLoggingCategory>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcPages)

namespace forecast::pages {

using PageFactory = std::function<Page*(AppServices&)>;

// The forms this program has, by form name (matched without regard to case).
class PageFactories {
 public:
  void Add(const std::string& formName, PageFactory factory);
  // The factory of a form, or nothing when the program has no such page yet.
  const PageFactory* Find(const std::string& formName) const;
  // Every form, by its upper-case name.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, PageFactory> factories_;  // keyed by upper-case name
};

// The one window of the wizard. It shows one page at a time, each created
// afresh, and removes the page it replaces once none of that page's handlers
// runs any more. Clicks that were queued while the page changed do not reach
// the new page, and closing the window ends the program as the exit page's
// Exit would, after the work under way.
class WizardWindow : public QMainWindow, public Navigator {
 public:
  WizardWindow(const PageFactories& factories, QWidget* parent = nullptr);
  ~WizardWindow() override;
  void SetServices(AppServices* app) { app_ = app; }
  // The question asked when the window is closed while a page works: true ends
  // the program after the work; the default asks with a message box.
  void SetCloseQuestion(std::function<bool(const QString& work)> ask) { askClose_ = std::move(ask); }

  void ShowPage(std::string_view pageName) override;
  void ShowExitPage() override;
  void EndProgram() override;
  bool StopRequested() const override { return closePending_; }
  // Shows a form by its own name, or the welcome page when there is none.
  void ShowForm(const std::string& formName) override;

  Page* CurrentPage() const { return current_; }
  bool Ended() const { return ended_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A page that works, shown or already replaced.
  Page* WorkingPage() const;
  // Deletes the replaced pages that no handler uses any more, and ends the
  // program once a close asked for during work can be carried out.
  void Tidy();
  void FinishClose();

  const PageFactories& factories_;
  AppServices* app_ = nullptr;
  QPointer<Page> current_;
  std::vector<QPointer<Page>> retired_;
  QTimer tidy_;
  bool ended_ = false;
  bool closePending_ = false;
  std::function<bool(const QString&)> askClose_;
  // The time stamp of the last click or key, and that of the one that changed
  // the page: a click on the new page that follows it within a double-click
  // belonged to the old page.
  ulong lastInputTime_ = 0;
  ulong pageChangeInputTime_ = 0;
  // The same for a window opened over the wizard (a constraint dialog, a
  // message): the second half of the double click that opened it is not its own.
  QPointer<QWidget> openedWindow_;
  ulong windowOpenInputTime_ = 0;
  // A page may ask for another page while it is being built (a report page
  // that cannot read its data); that page is shown once the first is in place.
  bool building_ = false;
  std::string pendingForm_;
};

// The look of every page.
QString ApplicationStyleSheet();

}  // namespace forecast::pages
