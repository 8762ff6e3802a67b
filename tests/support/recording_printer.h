#pragma once

#include "wizard/pages/page_printer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace forecast::testing {

// Stands in for the printer while it lives: records which pages were printed.
class RecordingPrinter : public printing::PagePrinter {
 public:
  RecordingPrinter() { printing::SetActivePagePrinter(this); }
  ~RecordingPrinter() override { printing::SetActivePagePrinter(nullptr); }
  RecordingPrinter(const RecordingPrinter&) = delete;
  RecordingPrinter& operator=(const RecordingPrinter&) = delete;

  void PrintReportPage(QWidget* page) override { reports << page->objectName(); }
  void PrintHelpPage(QWidget* page) override { help << page->objectName(); }
  // The drawing is made on a landscape and a portrait sheet, as a printer's page would take it.
  bool PrintMap(QWidget* owner, const PaintOnPage& paint) override {
    maps << owner->objectName();
    for (const QSize size : {QSize(1100, 850), QSize(850, 1100)}) {
      QImage sheet(size, QImage::Format_RGB32);
      sheet.fill(Qt::white);
      QPainter painter(&sheet);
      paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
      painter.end();
      sheets.push_back(sheet);
    }
    return true;
  }
  // The document is drawn into a PDF file in memory, on an A4 sheet turned sideways.
  void PrintDocument(QWidget* owner, const PaintSheets& paint) override {
    documents << owner->objectName();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&buffer);
      writer.setPageOrientation(QPageLayout::Landscape);
      QPainter painter(&writer);
      paint(painter, writer);
    }
    pdfs.push_back(bytes);
  }
  QStringList reports;
  QStringList help;
  QStringList documents;
  std::vector<QByteArray> pdfs;
  QStringList maps;
  std::vector<QImage> sheets;
};

}  // namespace forecast::testing
