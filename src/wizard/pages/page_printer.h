#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QSize>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>

#include <vector>

class QPagedPaintDevice;
class QPageSize;
class QPainter;
class QPrinter;
class QWidget;

namespace forecast::printing {

// Prints pages. Every print starts from the page-setup dialog and prints only
// when it is confirmed; the sheet is turned sideways for what is wider than high.
class PagePrinter {
 public:
  virtual ~PagePrinter() = default;
  // Report pages as they stand on screen.
  virtual void PrintReportPage(QWidget* page) = 0;
  // Information and help pages as they stand on screen.
  virtual void PrintHelpPage(QWidget* page) = 0;
  // A document drawn as text onto as many sheets as it needs, on sheets turned
  // sideways unless the user turns them; the painter is begun on the device,
  // with its origin inside the margins, and the drawing turns the sheets itself.
  using PaintSheets = std::function<void(QPainter& painter, QPagedPaintDevice& device)>;
  virtual void PrintDocument(QWidget* owner, const PaintSheets& paint) = 0;
  // A drawing that fills the printable area of the sheet (a map, fitted whole).
  // True once it is printed; false when the user cancelled or it failed.
  using PaintOnPage = std::function<void(QPainter& painter, const QRectF& area)>;
  virtual bool PrintMap(QWidget* owner, const PaintOnPage& paint) = 0;
};

// The printer the pages use; tests put a fake in its place.
PagePrinter& ActivePagePrinter();
void SetActivePagePrinter(PagePrinter* printer);

// The region whose files a print to a PDF file (when no printer is installed)
// may never write over; set once a region is open. A PDF that may not be
// written to the file is refused with a Failure saying why.
void SetRegionOfPrintedFiles(const std::filesystem::path& appFolder);
void RequireWritablePdf(const std::filesystem::path& file);

// Draws a page onto the printer's sheet without its button bar, scaled to fit
// within the margins, centred across and at the top.
void RenderWidget(QWidget* widget, QPrinter& printer);

// The orientation a sheet is set up with for a page of this shape.
QPageLayout::Orientation OrientationFor(const QSize& page);

// Writes a document onto landscape sheets of the given paper with margins of
// 10 mm, into a PDF file titled `title`; false when it cannot be written.
bool WriteDocumentPdf(const QString& file, const QString& title, const QPageSize& paper, const PagePrinter::PaintSheets& paint);

// Qt's printing: the system's printers, or a PDF file when none is installed.
class QtPagePrinter : public PagePrinter {
 public:
  void PrintReportPage(QWidget* page) override;
  void PrintHelpPage(QWidget* page) override;
  void PrintDocument(QWidget* owner, const PaintSheets& paint) override;
  bool PrintMap(QWidget* owner, const PaintOnPage& paint) override;
};

}  // namespace forecast::printing
