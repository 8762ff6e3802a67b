#include "printing/page_printer.h"

#include "printing/page_setup_dialog.h"

#include <QFileDialog>
#include <QImage>
#include <QPainter>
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

// Without an installed printer the page goes to a PDF file the user names.
bool ChoosePdfWhenNoPrinter(QPrinter& printer, QWidget* owner) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) return true;
  const QString file = QFileDialog::getSaveFileName(owner, "No printer is installed: print to a PDF file",
                                                    QString(), "PDF files (*.pdf)");
  if (file.isEmpty()) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file.endsWith(".pdf", Qt::CaseInsensitive) ? file : file + ".pdf");
  return true;
}

constexpr int kPrintDetail = 2;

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

PagePrinter& ActivePagePrinter() { return *Active(); }

void SetActivePagePrinter(PagePrinter* printer) { Active() = printer ? printer : &RealPrinter(); }

void RenderWidget(QWidget* widget, QPrinter& printer) {
  QPainter painter(&printer);
  DrawScaled(widget, painter, PrintableArea(printer));
}

bool WriteWidgetsToPdf(const std::vector<QWidget*>& widgets, const QString& file) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  for (size_t i = 0; i < widgets.size(); ++i) {
    if (i > 0) printer.newPage();
    DrawScaled(widgets[i], painter, PrintableArea(printer));
  }
  return painter.end();
}

void QtPagePrinter::PrintReportPage(QWidget* page) {
  auto dialog = std::make_unique<PageSetupDialog>();
  dialog->hwnd = page->window();
  dialog->ShowPageSetupDlg();
  if (!dialog->Error()) return;
  if (!ChoosePdfWhenNoPrinter(dialog->Device(), page)) return;
  RenderWidget(page, dialog->Device());
}

void QtPagePrinter::PrintHelpPage(QWidget* page) {
  QPrinter printer(QPrinter::HighResolution);
  // A page wider than high fills more of a sheet turned sideways.
  if (page->width() > page->height()) printer.setPageOrientation(QPageLayout::Landscape);
  if (!ChoosePdfWhenNoPrinter(printer, page)) return;
  RenderWidget(page, printer);
}

}  // namespace forecast::printing
