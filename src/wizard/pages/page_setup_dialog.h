#pragma once
// The page-setup dialog a printed page or document goes through first.

#include <QMarginsF>
#include <QPageLayout>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace forecast::printing {

// The page-setup dialog of a report page, keeping what the user chose:
// margins, paper size, orientation and printer.
class PageSetupDialog {
 public:
  // The dialog shows over the owner's window.
  explicit PageSetupDialog(QWidget* owner);
  ~PageSetupDialog();
  PageSetupDialog(const PageSetupDialog&) = delete;
  PageSetupDialog& operator=(const PageSetupDialog&) = delete;

  // Shows the dialog; true when the user confirmed it, and the choices then hold.
  bool Confirmed();
  // In millimetres: 10 on every side until the user chooses others.
  QMarginsF MarginsMm() const { return margins_; }
  double PaperWidthMm() const;
  double PaperHeightMm() const;
  QString PrinterName() const;
  int PaperSize() const;
  int Orientation() const;

  // The printer as set up, for printing the page.
  QPrinter& Device() { return *printer_; }

 private:
  QWidget* owner_;
  QMarginsF margins_{10, 10, 10, 10};
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace forecast::printing
