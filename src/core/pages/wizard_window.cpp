/*
 * Keeps a case-insensitive registry of page factories and a main window that shows one freshly
 * built page at a time. ShowPage, ShowExitPage and ShowForm all lead into ShowForm, which finds
 * the factory, builds the page from the services given to SetServices, installs it and retires the
 * old page. SetServices must come before any page can appear. A request made while a page is being
 * built waits until that page is in place.
 */
#include "core/pages/wizard_window.h"

#include "core/page_registry.h"
#include "platform/text.h"

#include <QApplication>
#include <QCloseEvent>

// The default threshold is warnings, so the qCInfo page messages below stay silent unless logging
// rules enable this category's info level.
Q_LOGGING_CATEGORY(lcPages, "forecast.pages", QtWarningMsg)

namespace forecast::pages {

void PageFactories::Add(const std::string& formName, PageFactory factory) {
  // Keys are stored upper-cased, so adding a name that differs only in case replaces the earlier
  // factory.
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
}

void WizardWindow::ShowPage(std::string_view pageName) { ShowForm(FormForPageName(pageName)); }

void WizardWindow::ShowExitPage() { ShowForm(kExitForm); }

void WizardWindow::ShowForm(const std::string& formName) {
  // A factory that navigates while it builds lands here; only the latest such request is kept, and
  // it is served at the end of the outer call.
  if (building_) {
    pendingForm_ = formName;
    return;
  }
  const PageFactory* factory = factories_.Find(formName);
  // An unknown form falls back to the welcome page; if that is missing too, or no services were
  // set, the current page stays.
  if (!factory) factory = factories_.Find(kWelcomeForm);
  if (!factory || !app_) return;
  building_ = true;
  Page* next = (*factory)(*app_);
  building_ = false;
  // The page whose button asked for this is still running its handler: remove it later.
  if (QWidget* previous = takeCentralWidget()) {
    previous->hide();
    previous->deleteLater();
  }
  current_ = next;
  setCentralWidget(next);
  qCInfo(lcPages, "page: %s", qPrintable(next->FormName()));
  if (!pendingForm_.empty()) {
    // Moving leaves pendingForm_ unspecified; clearing it before recursing keeps the nested call
    // from serving the same request again.
    const std::string pending = std::move(pendingForm_);
    pendingForm_.clear();
    ShowForm(pending);
  }
}

void WizardWindow::EndProgram() {
  ended_ = true;
  // Deletion is deferred as in ShowForm, since the asking page may still be in its handler; exit
  // then makes the event loop return 0.
  if (QWidget* previous = takeCentralWidget()) previous->deleteLater();
  hide();
  QCoreApplication::exit(0);
}

// Selectors by object name style only widgets with that name, and the P7_5_BC selector limits
// lblYear's size to labels inside that widget.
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
    QListWidget, QTableView, QHeaderView { font-size: 12pt; }
    QGroupBox { font-size: 12pt; }
    QFrame#busyPanel { background: white; border: 1px solid #c5ccd6; border-radius: 8px; }
    QLabel#busyText { font-size: 13pt; color: #1f3a5f; }
    QProgressBar#busyBar { font-size: 11pt; }
    QDialog#messageBox { background: white; border: 2px solid #1f3a5f; }
    QLabel#messageTitle { background: #1f3a5f; color: white; font-size: 13pt; font-weight: 600; padding: 8px 24px; }
    QLabel#messageText { font-size: 12pt; color: #222; }
    QDialog#messageBox QPushButton { min-width: 96px; }
  )";
}

}  // namespace forecast::pages
