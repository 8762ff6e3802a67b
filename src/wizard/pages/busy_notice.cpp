/*
 * Builds a framed message with a progress bar that starts hidden, and a non-modal dialog that only
 * wraps one such panel and forwards to it. Both setters call QApplication::processEvents so that
 * the new text or bar is painted while long work keeps the same thread busy.
 */
#include "wizard/pages/busy_notice.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace forecast::pages {

BusyPanel::BusyPanel(const QString& text, QWidget* parent) : QFrame(parent) {
  setObjectName("busyPanel");
  setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(28, 18, 28, 18);
  layout->setSpacing(14);
  text_ = new QLabel(text, this);
  text_->setObjectName("busyText");
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignCenter);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("busyBar");
  bar_->setMinimumHeight(24);
  // Hidden until SetProgress is called with steps above 0.
  bar_->hide();
  layout->addWidget(text_);
  layout->addWidget(bar_);
}

void BusyPanel::SetText(const QString& text) {
  text_->setText(text);
  QApplication::processEvents();
}

void BusyPanel::SetProgress(int step, int steps) {
  bar_->setVisible(steps > 0);
  // The bar fills with the steps already done; its text names the step under way.
  bar_->setRange(0, std::max(steps, 1));
  bar_->setValue(std::max(step - 1, 0));
  bar_->setFormat(QString("Period %1 of %2").arg(step).arg(steps));
  QApplication::processEvents();
}

BusyNotice::BusyNotice(const QString& text, QWidget* parent) : QDialog(parent) {
  setWindowTitle("VORAN");
  // Non-modal, so the notice does not block input to the window behind it.
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  panel_ = new BusyPanel(text, this);
  layout->addWidget(panel_);
  setMinimumWidth(460);
}

}  // namespace forecast::pages
