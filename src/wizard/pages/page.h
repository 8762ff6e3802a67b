#pragma once

#include "session/app_services.h"

#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <functional>
#include <memory>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace forecast::pages {

// A wizard page: the heading "Model Forecasting Unit" at the top, the page's
// own content, the page label bottom left, Exit at the left and Back,
// Continue (and GO) at the right. A page is built afresh each time it is shown.
class Page : public QWidget {
 public:
  Page(AppServices& app, QString formName, QWidget* parent = nullptr);

  const QString& FormName() const { return formName_; }
  QPushButton* ExitButton() const { return exit_; }
  QPushButton* BackButton() const { return back_; }
  QPushButton* ContinueButton() const { return continue_; }
  QPushButton* GoButton() const { return go_; }
  // A Print button (cmdPrint) in the button bar, left of the others.
  QPushButton* AddPrintButton();
  // A further plain button in the button bar, left of Back.
  QPushButton* AddBarButton(const QString& text, QStyle::StandardPixmap icon, const char* name);
  // The text of the band at the top, where it is not the program's heading.
  void SetHeading(const QString& text, Qt::Alignment alignment);
  // True while one of the page's handlers works and lets the window run (see PageWork).
  bool Working() const { return workDepth_ > 0; }
  // What the page is doing while it works, as its busy notice says.
  const QString& WorkText() const { return workText_; }
  // Called whenever the page's work has ended; the window tidies up then.
  void OnWorkEnded(std::function<void()> ended) { workEnded_ = std::move(ended); }

 protected:
  AppServices& app() { return app_; }
  SessionState& session() { return app_.session; }
  // Where a page puts its content.
  QVBoxLayout* Content() const { return content_; }
  // A big centred title line and plain paragraphs, the usual content of a page.
  QLabel* AddTitle(const QString& text);
  QLabel* AddParagraph(const QString& text);
  // A link-like label that opens an explanation and turns purple once visited.
  QLabel* AddLink(const QString& text, std::function<void()> onClick);
  // Which of the navigation buttons the page has; Exit always does the usual Exit.
  void UseButtons(bool back, bool cont, bool go = false);
  // Exit: store this page's two names and show the exit page.
  void DefaultExit();

 private:
  AppServices& app_;
  QString formName_;
  QVBoxLayout* content_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* continue_ = nullptr;
  QPushButton* go_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  QLabel* heading_ = nullptr;
  int workDepth_ = 0;
  QString workText_;
  std::function<void()> workEnded_;
  friend class PageWork;
};

class BusyNotice;
class BusyPanel;

// Work of a page handler during which the window keeps running (a model program,
// a wait for files). While it lasts every button of the page's bar is disabled,
// a busy notice names the work and the window never destroys the page, even when
// another page is shown; at its end the buttons are as they were before.
class PageWork {
 public:
  PageWork(Page& page, const QString& text);
  // The same, shown in a panel of the page itself, where it hides nothing the page reports.
  PageWork(Page& page, const QString& text, BusyPanel* panel);
  ~PageWork();
  PageWork(const PageWork&) = delete;
  PageWork& operator=(const PageWork&) = delete;
  // A new text for the notice, which is also what the page says it is doing.
  void SetText(const QString& text);
  // Step `step` of `steps` under way.
  void SetProgress(int step, int steps);

 private:
  Page& page_;
  std::vector<std::pair<QPointer<QPushButton>, bool>> buttons_;
  std::unique_ptr<BusyNotice> notice_;
  BusyPanel* panel_ = nullptr;
};

// A link-like label that runs onClick and turns purple once visited; for
// explanation pages, which are not Pages but carry links too.
QLabel* NewLinkLabel(const QString& text, std::function<void()> onClick, QWidget* parent);

// Adds a word-wrapped label to a column of content, centred and no wider than
// look::kReadableWidth, so that running text stays easy to follow on a wide screen.
void AddReadableLabel(QVBoxLayout* content, QLabel* label);
// A centred paragraph of running text, added as a readable line.
QLabel* AddParagraphTo(QVBoxLayout* content, const QString& text, QWidget* parent);

// Places a window that stands for a page (a dialog page, an explanation) exactly
// over the wizard window: with or without a window manager it then reads as a
// page of the program, and the page beneath does not show through.
void CoverWizardWindow(QWidget* window);

// Colours, type and measures the pages share.
namespace look {
inline constexpr const char* kVisitedLink = "#800080";
inline constexpr const char* kWarning = "#8b0000";
inline constexpr int kReadableWidth = 980;
inline constexpr int kContentWidth = 1440;
}  // namespace look

}  // namespace forecast::pages
