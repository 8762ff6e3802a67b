#pragma once

#include <QDialog>
#include <QFrame>

class QLabel;
class QProgressBar;

namespace forecast::pages {

// The text that tells the user that work goes on, with an optional bar for
// work counted in steps; a page can hold it where it hides nothing.
class BusyPanel : public QFrame {
 public:
  explicit BusyPanel(const QString& text, QWidget* parent = nullptr);
  void SetText(const QString& text);
  // Shows step `step` of `steps` under way (the bar full up to the step before); steps 0 hides the bar.
  void SetProgress(int step, int steps);
  QLabel* Text() const { return text_; }

 private:
  QLabel* text_;
  QProgressBar* bar_;
};

// A small window titled "VORAN" holding a BusyPanel.
class BusyNotice : public QDialog {
 public:
  explicit BusyNotice(const QString& text, QWidget* parent = nullptr);
  void SetText(const QString& text) { panel_->SetText(text); }
  void SetProgress(int step, int steps) { panel_->SetProgress(step, steps); }

 private:
  BusyPanel* panel_;
};

// The notice of the MAP IT page.
inline constexpr const char* kLoadingText = "Loading MAP IT ................... Please be patient!!!";

}  // namespace forecast::pages
