#include "wizard/pages/page_printer.h"

#include "wizard/pages/page_setup_dialog.h"
#include "platform/failure.h"
#include "platform/output_file.h"
#include "platform/text_file.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace forecast::printing {

namespace {

QtPagePrinter& RealPrinter() {
  static QtPagePrinter real;
  return real;
}

PagePrinter*& Active() {
  static PagePrinter* active = &RealPrinter();
  return active;
}

std::filesystem::path& RegionOfPrintedFiles() {
  static std::filesystem::path region;
  return region;
}

// Without an installed printer the page goes to a PDF file the user names,
// never one of the region's own files.
bool ChoosePdfWhenNoPrinter(QPrinter& printer, QWidget* owner) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) return true;
  QString file = QFileDialog::getSaveFileName(owner, "No printer is installed: print to a PDF file",
                                              QString(), "PDF files (*.pdf)");
  if (file.isEmpty()) return false;
  if (!file.endsWith(".pdf", Qt::CaseInsensitive)) file += ".pdf";
  try {
    RequireWritablePdf(file.toStdString());
  } catch (const Failure& refused) {
    QMessageBox::warning(owner, "VORAN", QString::fromUtf8(refused.what()));
    return false;
  }
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  return true;
}

constexpr int kPrintDetail = 2;
constexpr double kMarginMm = 10;

// The page-setup dialog with the sheet turned as the page is, then the file
// dialog when no printer is installed; nothing when either is cancelled.
std::unique_ptr<PageSetupDialog> SetUpSheet(QWidget* owner, QPageLayout::Orientation orientation) {
  auto dialog = std::make_unique<PageSetupDialog>(owner->window());
  dialog->Device().setPageOrientation(orientation);
  if (!dialog->Confirmed() || !ChoosePdfWhenNoPrinter(dialog->Device(), owner)) return nullptr;
  return dialog;
}

// What of a page goes on paper: all of it but its button bar, which is of no use there.
QRegion PrintedRegion(QWidget* widget) {
  QRegion region(widget->rect());
  for (QWidget* bar : widget->findChildren<QWidget*>("buttonBar")) {
    if (bar->isVisibleTo(widget)) region -= QRect(bar->mapTo(widget, QPoint(0, 0)), bar->size());
  }
  return region;
}

// Draws the page scaled to fit the printable area, centred across it and at its top.
// The painter's origin is already the top-left corner inside the margins.
void DrawScaled(QWidget* widget, QPainter& painter, const QSize& area) {
  const QRegion region = PrintedRegion(widget);
  const QRect source = region.boundingRect();
  if (source.isEmpty() || area.isEmpty()) return;
  const double scale = std::min(static_cast<double>(area.width()) / source.width(),
                                static_cast<double>(area.height()) / source.height());
  // Drawn once into a picture at twice the screen's detail (sharp on paper, and
  // far lighter than drawing the widgets at the printer's own resolution).
  QImage picture(source.size() * kPrintDetail, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(kPrintDetail);
  picture.fill(Qt::white);
  {
    QPainter onPicture(&picture);
    widget->render(&onPicture, QPoint(), region, QWidget::DrawChildren);
  }
  const QRectF target((area.width() - source.width() * scale) / 2, 0, source.width() * scale,
                      source.height() * scale);
  painter.save();
  painter.setClipRect(QRect(QPoint(0, 0), area));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture);
  painter.restore();
}

QSize PrintableArea(QPrinter& printer) { return printer.pageLayout().paintRectPixels(printer.resolution()).size(); }

}  // namespace

void SetRegionOfPrintedFiles(const std::filesystem::path& appFolder) { RegionOfPrintedFiles() = appFolder; }

void RequireWritablePdf(const std::filesystem::path& file) {
  if (RegionOfPrintedFiles().empty()) return;
  platform::RequireWritableOutput(std::filesystem::absolute(file), RegionOfPrintedFiles());
}

PagePrinter& ActivePagePrinter() { return *Active(); }

void SetActivePagePrinter(PagePrinter* printer) { Active() = printer ? printer : &RealPrinter(); }

void RenderWidget(QWidget* widget, QPrinter& printer) {
  QPainter painter(&printer);
  DrawScaled(widget, painter, PrintableArea(printer));
}

QPageLayout::Orientation OrientationFor(const QSize& page) {
  return page.width() > page.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool WriteDocumentPdf(const QString& file, const QString& title, const QPageSize& paper, const PagePrinter::PaintSheets& paint) {
  // Drawn into memory and written whole through a temporary file: a full disk
  // or an unwritable target leaves no file.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator("forecast");
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(paper, QPageLayout::Landscape, QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    paint(painter, writer);
    if (!painter.end()) return false;
  }
  return !bytes.isEmpty() &&
         platform::WriteFileAtomically(file.toStdString(), std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

bool QtPagePrinter::PrintMap(QWidget* owner, const PaintOnPage& paint) {
  const auto print = [&](QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QSize area = PrintableArea(printer);
    paint(painter, QRectF(0, 0, area.width(), area.height()));
    return painter.end();
  };
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    // Without a printer the map goes to a PDF file: straight to the file dialog, on a sheet turned sideways.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    return ChoosePdfWhenNoPrinter(printer, owner) && print(printer);
  }
  auto dialog = std::make_unique<PageSetupDialog>(owner->window());
  dialog->Device().setPageOrientation(QPageLayout::Landscape);
  return dialog->Confirmed() && print(dialog->Device());
}

void QtPagePrinter::PrintReportPage(QWidget* page) {
  std::unique_ptr<PageSetupDialog> setup = SetUpSheet(page, OrientationFor(page->size()));
  if (setup) RenderWidget(page, setup->Device());
}

void QtPagePrinter::PrintHelpPage(QWidget* page) {
  // A help page is set up as a report page is: the user chooses the paper and the printer.
  PrintReportPage(page);
}

void QtPagePrinter::PrintDocument(QWidget* owner, const PaintSheets& paint) {
  std::unique_ptr<PageSetupDialog> setup = SetUpSheet(owner, QPageLayout::Landscape);
  if (!setup) return;
  QPainter painter;
  if (!painter.begin(&setup->Device())) return;
  paint(painter, setup->Device());
  painter.end();
}

}  // namespace forecast::printing
