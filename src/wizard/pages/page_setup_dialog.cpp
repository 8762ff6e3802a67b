// The page-setup dialog over Qt's, with the margins the suite starts from.
#include "wizard/pages/page_setup_dialog.h"

#include <QPageSetupDialog>
#include <QPrinter>

namespace forecast::printing {

// The dialog owns a high-resolution QPrinter that holds the chosen paper, orientation and margins.
PageSetupDialog::PageSetupDialog(QWidget* owner)
    : owner_(owner), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

PageSetupDialog::~PageSetupDialog() = default;

bool PageSetupDialog::Confirmed() {
  // Each opening starts from the last confirmed margins; a cancel leaves margins_ unchanged and
  // returns false, and accepting reads back the margins the user set.
  printer_->setPageMargins(margins_, QPageLayout::Millimeter);
  QPageSetupDialog dialog(printer_.get(), owner_);
  if (dialog.exec() != QDialog::Accepted) return false;
  margins_ = printer_->pageLayout().margins(QPageLayout::Millimeter);
  return true;
}

double PageSetupDialog::PaperWidthMm() const { return printer_->pageLayout().fullRect(QPageLayout::Millimeter).width(); }
double PageSetupDialog::PaperHeightMm() const { return printer_->pageLayout().fullRect(QPageLayout::Millimeter).height(); }
QString PageSetupDialog::PrinterName() const { return printer_->printerName(); }
// Qt's page-size and orientation enum values, cast to int.
int PageSetupDialog::PaperSize() const { return static_cast<int>(printer_->pageLayout().pageSize().id()); }
int PageSetupDialog::Orientation() const { return static_cast<int>(printer_->pageLayout().orientation()); }

}  // namespace forecast::printing
