#include "wizard/pages/wizard_window.h"

#include "wizard/end_page_buttons.h"
#include "wizard/exit_targets.h"
#include "wizard/page_registry.h"
#include "platform/qt_message_box.h"
#include "platform/text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputEvent>
#include <QStyleHints>
#include <QThread>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPages, "forecast.pages", QtWarningMsg)

namespace forecast::pages {

void PageFactories::Add(const std::string& formName, PageFactory factory) {
  factories_[platform::ToUpper(formName)] = std::move(factory);
}

const PageFactory* PageFactories::Find(const std::string& formName) const {
  const auto it = factories_.find(platform::ToUpper(formName));
  return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> PageFactories::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, factory] : factories_) names.push_back(name);
  return names;
}

WizardWindow::WizardWindow(const PageFactories& factories, QWidget* parent)
    : QMainWindow(parent), factories_(factories) {
  setWindowTitle("VORAN");
  setMinimumSize(1024, 700);
  tidy_.setInterval(50);
  connect(&tidy_, &QTimer::timeout, this, [this] { Tidy(); });
  qApp->installEventFilter(this);
}

WizardWindow::~WizardWindow() { qApp->removeEventFilter(this); }

void WizardWindow::ShowPage(std::string_view pageName) { ShowForm(FormForPageName(pageName)); }

void WizardWindow::ShowExitPage() { ShowForm(kExitForm); }

void WizardWindow::ShowForm(const std::string& formName) {
  // A window that is closing shows nothing more.
  if (ended_ || closePending_) return;
  if (building_) {
    pendingForm_ = formName;
    return;
  }
  const PageFactory* factory = factories_.Find(formName);
  if (!factory) factory = factories_.Find(kWelcomeForm);
  if (!factory || !app_) return;
  building_ = true;
  Page* next = (*factory)(*app_);
  building_ = false;
  // The page whose button asked for this is still running its handler: it is
  // kept, hidden, until no handler of it runs any more.
  if (QWidget* previous = takeCentralWidget()) {
    previous->hide();
    previous->setParent(this);
    if (auto* page = dynamic_cast<Page*>(previous)) {
      retired_.emplace_back(page);
    } else {
      previous->deleteLater();
    }
    tidy_.start();
  }
  // Once the page's work ends, a replaced page can go and a close asked for meanwhile can be done;
  // the handler that worked returns first.
  next->OnWorkEnded([this] { QTimer::singleShot(0, this, [this] { Tidy(); }); });
  current_ = next;
  pageChangeInputTime_ = lastInputTime_;
  setCentralWidget(next);
  qCInfo(lcPages, "page: %s", qPrintable(next->FormName()));
  if (!pendingForm_.empty()) {
    const std::string pending = std::move(pendingForm_);
    pendingForm_.clear();
    ShowForm(pending);
  }
}

void WizardWindow::EndProgram() {
  ended_ = true;
  if (QWidget* previous = takeCentralWidget()) {
    previous->hide();
    previous->setParent(this);
    if (auto* page = dynamic_cast<Page*>(previous)) retired_.emplace_back(page);
    tidy_.start();
  }
  hide();
  QCoreApplication::exit(0);
}

Page* WizardWindow::WorkingPage() const {
  if (current_ && current_->Working()) return current_;
  for (const QPointer<Page>& page : retired_) {
    if (page && page->Working()) return page;
  }
  return nullptr;
}

void WizardWindow::Tidy() {
  // Inside a nested event loop (a message box) a handler of a replaced page may
  // still be waiting for its answer.
  if (QThread::currentThread()->loopLevel() > 1) return;
  for (QPointer<Page>& page : retired_) {
    if (page && !page->Working()) delete page.data();
  }
  std::erase_if(retired_, [](const QPointer<Page>& page) { return page.isNull(); });
  if (closePending_ && !WorkingPage()) {
    FinishClose();
    return;
  }
  if (retired_.empty()) tidy_.stop();
}

void WizardWindow::FinishClose() {
  tidy_.stop();
  closePending_ = false;
  if (app_) ExitPageExit(*app_);
}

namespace {

// The two names the Exit button of a form stores, as the close of the window stores them too.
void StoreExitNames(SessionState& session, const QString& formName) {
  if (const auto target = ExitTargetFor(formName.toStdString())) {
    session.exitBackPageName = std::string(target->exitBackPageName);
    session.resumePageName = std::string(target->resumePageName);
  }
}

bool AskToEndDuringWork(QWidget* parent, const QString& work) {
  const QString text = "VORAN is still working: " + work +
                       "\n\nDo you want to end VORAN? It ends as soon as the program now running has finished; "
                       "the unfinished part of the work is discarded and the next start resumes where Exit would.";
  return platform::AskYesNo(text, "VORAN", parent);
}

}  // namespace

void WizardWindow::closeEvent(QCloseEvent* event) {
  if (ended_ || !app_) {
    event->accept();
    return;
  }
  event->ignore();
  if (closePending_) return;
  if (Page* working = WorkingPage()) {
    const QString work = working->WorkText();
    // Taken now: the work may end while the question is open.
    const QString form = working->FormName();
    const bool end = askClose_ ? askClose_(work) : AskToEndDuringWork(this, work);
    if (!end || ended_) return;
    StoreExitNames(app_->session, form);
    closePending_ = true;
    tidy_.start();
    return;
  }
  // Closing the window is the exit page's Exit from this page.
  if (current_) StoreExitNames(app_->session, current_->FormName());
  event->accept();
  ExitPageExit(*app_);
}

bool WizardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    auto* shown = qobject_cast<QWidget*>(watched);
    // Windows and dialogs only: a list's popup or a tooltip takes its clicks at once.
    const bool window = shown && shown->isWindow() &&
                        (shown->windowType() == Qt::Window || shown->windowType() == Qt::Dialog);
    if (window && shown != this && lastInputTime_ != 0) {
      openedWindow_ = shown;
      windowOpenInputTime_ = lastInputTime_;
    }
    return QMainWindow::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      break;
    default:
      return QMainWindow::eventFilter(watched, event);
  }
  const ulong time = static_cast<QInputEvent*>(event)->timestamp();
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool onCurrentPage = widget && current_ && (widget == current_ || current_->isAncestorOf(widget));
  const auto interval = static_cast<ulong>(std::max(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 0));
  // A click (or key) that followed the one that changed the page so closely was
  // meant for the page before, for instance the second half of a double click.
  const auto tooSoonAfter = [&](ulong change) { return change != 0 && time >= change && time - change < interval; };
  if (onCurrentPage && tooSoonAfter(pageChangeInputTime_)) return true;
  // Only clicks: a key pressed on a new window is meant for it.
  const bool click = event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease;
  const bool onOpenedWindow = click && widget && openedWindow_ && widget->window() == openedWindow_;
  if (onOpenedWindow && tooSoonAfter(windowOpenInputTime_)) return true;
  lastInputTime_ = std::max(lastInputTime_, time);
  return QMainWindow::eventFilter(watched, event);
}

QString ApplicationStyleSheet() {
  return R"(
    QMainWindow, QWidget#body { background: #f7f8fa; }
    QLabel#heading { background: #1f3a5f; color: white; font-size: 22pt; font-weight: 600; padding: 18px; }
    QLabel#title, QLabel#lblRun, QLabel#lblConstraintTypeDesc, QLabel#lblConstraintDescription {
      font-size: 22pt; font-weight: 600; color: #1f3a5f; }
    QLabel#subtitle { font-size: 15pt; color: #1f3a5f; }
    QLabel#paragraph, QWidget#P7_5_BC QLabel#lblYear, QLabel#lblRecordCount { font-size: 13pt; color: #222; }
    QLabel#link { font-size: 13pt; color: #0645ad; text-decoration: underline; }
    QWidget#buttonBar { background: #e4e8ee; border-top: 1px solid #c5ccd6; }
    QLabel#pageLabel { font-size: 10pt; color: #555; }
    QPushButton { font-size: 12pt; padding: 6px 16px; border: 1px solid #8a99ad; border-radius: 6px; background: white; }
    QPushButton:hover { background: #eef3fa; }
    QPushButton:disabled { color: #999; background: #f0f0f0; }
    QPushButton#cmdContinue, QPushButton#cmdGO, QPushButton#cmdOK { background: #2b6cb0; color: white; border-color: #245a93; }
    QPushButton#cmdContinue:disabled, QPushButton#cmdGO:disabled { background: #9fb6cf; }
    QRadioButton, QCheckBox { font-size: 13pt; spacing: 8px; }
    QRadioButton::indicator, QCheckBox::indicator { width: 18px; height: 18px; }
    QLineEdit { font-size: 12pt; padding: 2px 4px; }
    QComboBox { font-size: 13pt; }
    QWidget#mapWindow QLabel, QWidget#mapWindow QSpinBox { font-size: 13pt; }
    QListWidget, QTableView, QHeaderView { font-size: 12pt; }
    QGroupBox { font-size: 12pt; }
    QFrame#busyPanel { background: white; border: 1px solid #c5ccd6; border-radius: 8px; }
    QLabel#busyText { font-size: 13pt; color: #1f3a5f; }
    QProgressBar#busyBar { font-size: 11pt; }
    QDialog#messageBox { background: white; border: 2px solid #1f3a5f; }
    QLabel#messageTitle { background: #1f3a5f; color: white; font-size: 13pt; font-weight: 600; padding: 8px 24px; }
    QLabel#messageText { font-size: 12pt; color: #222; }
    QDialog#messageBox QPushButton { min-width: 96px; }
    QDialog#Confirmation, QDialog#SelectZoneForm { background: white; border: 2px solid #1f3a5f; }
    QDialog#Confirmation QPushButton, QDialog#SelectZoneForm QPushButton { min-width: 96px; }
    QPushButton#cmdOkayButton { background: #2b6cb0; color: white; border-color: #245a93; }
  )";
}

}  // namespace forecast::pages
