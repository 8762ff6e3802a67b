/*
 * Builds the four pages for choosing what to do after a forecast and for starting a rerun or a new
 * run. WhatNextPage stores the choice in the session and sends a rerun to RerunChoicePage, which
 * makes the chosen run current and leads to ArchiveFolderPage, where a folder for the previous run
 * files is made. A new run goes to NewRunNamePage, which checks the name, records the run and
 * copies the base model files. Both paths end at the change choice page, which RegisterNewRunPages
 * registers, with the time-period pages, beside these four.
 */
#include "policy/new_run/pages/new_run_pages.h"
#include "wizard/page_names.h"

#include "policy/current_run.h"
#include "policy/new_run/new_run.h"
#include "policy/new_run/run_archive.h"
#include "policy/new_run/run_naming.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace forecast::pages {

// Defined with the pages of what changes and of the time periods.
void RegisterChangeChoicePage(PageFactories& factories);
void RegisterTimePeriodPages(PageFactories& factories);

namespace {

inline constexpr const char* kNoOptionMessage = "You have not checked an option. Please fix this.";
inline constexpr const char* kNoRunChosenMessage = "Please choose the forecast run you would like to rerun.";

// A box or list sized to its content and centred in the page's column.
template <typename W>
W* Centred(QVBoxLayout* content, W* widget, int width) {
  // The fixed width keeps the widget from stretching across the column, and the alignment centres
  // it. The widget is returned, so a caller can create, place and store it in one line.
  widget->setFixedWidth(width);
  content->addWidget(widget, 0, Qt::AlignHCenter);
  return widget;
}

class WhatNextPage : public Page {
 public:
  explicit WhatNextPage(AppServices& app) : Page(app, page_names::p7_8_1) {
    Content()->addStretch(1);
    AddTitle("What would you like to do next?");
    const std::array<const char*, 4> captions = {"Re-run a Model Forecast", "View prior Model Forecast Output",
                                                 "Run a new Model Forecast", "Exit Forecasting"};
    auto* group = new QButtonGroup(this);
    auto* column = new QWidget(this);
    auto* options = new QVBoxLayout(column);
    for (size_t i = 0; i < captions.size(); ++i) {
      options_[i] = new QRadioButton(captions[i], column);
      options_[i]->setObjectName(QString("optFcst%1").arg(i));
      group->addButton(options_[i]);
      options->addWidget(options_[i]);
    }
    Content()->addWidget(column, 0, Qt::AlignHCenter);
    const SessionState& s = session();
    // The earlier choice is restored in the order new run, rerun, view prior. With none set, Exit
    // Forecasting starts checked; for example, rerunChosen alone checks option 0.
    options_[s.newRunChosen ? 2 : s.rerunChosen ? 0 : s.viewPriorChosen ? 1 : 3]->setChecked(true);
    auto* mapit = new QPushButton("MAP IT", this);
    mapit->setObjectName("cmdMAPIT");
    Centred(Content(), mapit, 180);
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(mapit, &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::MAPIT_7_1); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_30_4); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
  }

 private:
  void Continue() {
    int chosen = -1;
    for (size_t i = 0; i < options_.size(); ++i) {
      // The options form one exclusive group, so at most one is checked.
      if (options_[i]->isChecked()) chosen = static_cast<int>(i);
    }
    // With nothing checked, the message is shown and the page stays.
    if (chosen < 0) {
      app().messages.Show(kNoOptionMessage, "VORAN");
      return;
    }
    SessionState& s = session();
    // All three flags are rewritten, so Exit (3) clears them all, and the next visit preselects
    // Exit.
    s.rerunChosen = chosen == 0;
    s.viewPriorChosen = chosen == 1;
    s.newRunChosen = chosen == 2;
    // Indexed by the option number: 0 the rerun choice, 1 the prior output, 2 the new run name, 3
    // the P7_50 page.
    static constexpr std::array<const char*, 4> next = {page_names::p7_8_1a, page_names::p7_30_4, page_names::P7_8_1b, page_names::P7_50};
    app().navigator.ShowForm(next[static_cast<size_t>(chosen)]);
  }

  std::array<QRadioButton*, 4> options_{};
};

class RerunChoicePage : public Page {
 public:
  explicit RerunChoicePage(AppServices& app) : Page(app, page_names::p7_8_1a) {
    Content()->addStretch(1);
    AddParagraph("Which Forecast would you like to rerun?  ");
    runs_ = Centred(Content(), new QComboBox(this), 520);
    runs_->setObjectName("Combo1");
    const SessionState& s = session();
    // Slot i is run i, so combo row i - 1 shows run i as code: description.
    for (int i = 1; i <= s.runTypeCount && i <= kMaxRuns; ++i) {
      const size_t slot = static_cast<size_t>(i);
      runs_->addItem(QString::fromStdString(s.runTypeCodes[slot] + ": " + s.runTypeDescriptions[slot]));
    }
    // No row starts selected, so Continue refuses until a run is picked.
    runs_->setCurrentIndex(-1);
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_8_1); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
  }

 private:
  void Continue() {
    if (runs_->currentIndex() < 0) {
      app().messages.Show(kNoRunChosenMessage, "VORAN");
      return;
    }
    try {
      // Combo row r is run r + 1, the same 1-based numbering the run table uses.
      policy::MakeRunCurrent(session(), runs_->currentIndex() + 1);
    } catch (const Failure& failure) {
      // On a Failure the page stays, and the message leads with what could not be done.
      app().messages.Show(std::string("The forecast run cannot be chosen: ") + failure.what(), "VORAN");
      return;
    }
    app().navigator.ShowForm(page_names::p7_8_1c);
  }

  QComboBox* runs_ = nullptr;
};

// Lets only letters, digits and the underscore into the folder name box.
class FolderNameFilter : public QObject {
 public:
  FolderNameFilter(QObject* parent, platform::MessageSink& messages) : QObject(parent), messages_(messages) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only key presses are filtered; every other event goes to QObject's default handling.
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys with no text, such as arrows, and text starting with code 8 (backspace) pass unchecked.
    if (text.isEmpty() || text.at(0).unicode() == 8) return false;
    const char16_t code = text.at(0).unicode();
    // Only the first character of the key's text is tested, and only an ASCII one can pass.
    if (code < 128 && policy::IsArchiveNameCharacter(static_cast<char>(code))) return false;
    // Any other key is named in a message and swallowed by returning true, so it never reaches the
    // box.
    messages_.Show(policy::kArchiveKeyMessage, "");
    return true;
  }

 private:
  platform::MessageSink& messages_;
};

class ArchiveFolderPage : public Page {
 public:
  explicit ArchiveFolderPage(AppServices& app) : Page(app, page_names::p7_8_1c) {
    Content()->addStretch(1);
    AddParagraph("Before VORAN begins a model forecast rerun, the system moves your previous run files into a "
                 "seperate folder. ");
    AddParagraph("Your new folder will appear inside your main VORAN project folder.  ");
    AddParagraph(" Please enter a name for this new folder. ");
    folder_ = Centred(Content(), new QLineEdit(this), 360);
    folder_->setObjectName("txtDir");
    // The filter's parent is the box, so the filter is deleted with it.
    folder_->installEventFilter(new FolderNameFilter(folder_, app.messages));
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowForm(page_names::p7_8_1a); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
  }

 private:
  void Continue() {
    const std::string name = folder_->text().toStdString();
    std::filesystem::path made;
    try {
      // CreateArchiveFolder both tests the name and makes the folder, returning the folder's path.
      made = policy::CreateArchiveFolder(session().appFolder, name);
    } catch (const policy::ArchiveNameRefusal& refusal) {
      app().messages.Show(refusal.what(), refusal.Title());
      // Only a name already in use clears the box; after other refusals the text stays to be
      // edited.
      if (refusal.WhyRefused() == policy::ArchiveNameRefusal::Reason::Used) folder_->clear();
      return;
    }
    // Only the last part of the path is kept in the session.
    session().archiveFolderName = made.filename().string();
    app().messages.Show(policy::kArchiveAnnouncement + made.string(), "");
    app().navigator.ShowForm(page_names::p7_8_3);
  }

  QLineEdit* folder_ = nullptr;
};

class NewRunNamePage : public Page {
 public:
  explicit NewRunNamePage(AppServices& app) : Page(app, page_names::P7_8_1b) {
    Content()->addStretch(1);
    AddParagraph("Enter your new forecast name.");
    name_ = Centred(Content(), new QLineEdit(this), 120);
    name_->setObjectName("txtLabel");
    // The code is capped as typed. The description box has no cap of its own.
    name_->setMaxLength(policy::kMaxRunCodeLength);
    AddParagraph("(maximum of three letters)");
    AddParagraph("Please use the box provided to type a brief description of this forecast.");
    description_ = Centred(Content(), new QPlainTextEdit(this), 520);
    description_->setObjectName("txtDesc");
    description_->setFixedHeight(90);
    AddParagraph("(maximum of fifty characters)");
    Content()->addStretch(2);
    UseButtons(true, true);
    // What was typed before going Back is kept, so that a way back and forth loses nothing.
    name_->setText(QString::fromStdString(session().typedRunCode));
    description_->setPlainText(QString::fromStdString(session().typedRunDescription));
    connect(name_, &QLineEdit::textChanged, this, [this] {
      session().typedRunCode = name_->text().toStdString();
      // Each edit stores the text in the session and rechecks both boxes.
      CheckTyped();
    });
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
      session().typedRunDescription = description_->toPlainText().toStdString();
      CheckTyped();
    });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_8_1); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
  }

 private:
  // A refused character stays in the box and holds Continue back until it is gone; each new
  // refused character is named once, and a corrected entry frees Continue again.
  void CheckTyped() {
    try {
      policy::CheckRunCharacters(name_->text().toStdString(), description_->toPlainText().toStdString());
    } catch (const policy::RunNameRefusal& refused) {
      ContinueButton()->setEnabled(false);
      // A message is shown only once while it persists, but Continue is turned off on every
      // failing check.
      if (shownRefusal_ == refused.what()) return;
      shownRefusal_ = refused.what();
      app().messages.Show(refused.what(), refused.Title());
      return;
    }
    // Clearing the remembered message lets the same refusal be named again if it comes back later.
    shownRefusal_.clear();
    ContinueButton()->setEnabled(true);
  }

  void Continue() {
    const std::string name = name_->text().toStdString();
    const std::string description = description_->toPlainText().toStdString();
    try {
      policy::CheckNewRunName(session(), name, description);
    } catch (const policy::RunNameRefusal& refusal) {
      app().messages.Show(refusal.what(), refusal.Title());
      // A used name turns Continue off until the next edit, when CheckTyped turns it back on if
      // the characters pass.
      if (refusal.WhyRefused() == policy::RunNameRefusal::Reason::NameUsed) ContinueButton()->setEnabled(false);
      return;
    }
    try {
      policy::AddNewRun(session(), name, description);
    } catch (const platform::DatabaseError& e) {
      app().messages.Show(std::string("The new forecast run cannot be recorded: ") + e.what(), "VORAN");
      return;
    } catch (const Failure& refusal) {
      app().messages.Show(refusal.what(), refusal.Title());  // the run table is full
      return;
    }
    // The run is made: the next new run starts from empty boxes.
    session().typedRunCode.clear();
    session().typedRunDescription.clear();
    // A failed copy is shown and the page stays, although the run is already recorded and current.
    if (!platform::ShowingFailure(app().messages, [this] { policy::CopyBaseModelFiles(session().appFolder); })) return;
    app().navigator.ShowForm(page_names::p7_8_3);
  }

  QLineEdit* name_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  std::string shownRefusal_;
};

}  // namespace

// Each name maps to a factory that builds its page when asked.
void RegisterNewRunPages(PageFactories& factories) {
  factories.Add(page_names::p7_8_1, [](AppServices& app) { return new WhatNextPage(app); });
  factories.Add(page_names::p7_8_1a, [](AppServices& app) { return new RerunChoicePage(app); });
  factories.Add(page_names::p7_8_1c, [](AppServices& app) { return new ArchiveFolderPage(app); });
  factories.Add(page_names::P7_8_1b, [](AppServices& app) { return new NewRunNamePage(app); });
  RegisterChangeChoicePage(factories);
  RegisterTimePeriodPages(factories);
}

}  // namespace forecast::pages
