/*
 * Writes the review document to a PDF through the same painter the printer uses, titled with the
 * document's title and subject. Paper is Letter or A4, chosen from the locale's measurement
 * system.
 */
#include "results/pages/report_pdf.h"

#include "wizard/pages/page_printer.h"
#include "results/pages/review_document_painter.h"

#include <QLocale>

namespace forecast::pages {

bool WriteReportPdf(const results::ReviewDocument& document, const QString& file, const QPageSize& paper) {
  const QString title = QString::fromStdString(document.title + " - " + results::DocumentSubject(document));
  return printing::WriteDocumentPdf(file, title, paper, [&](QPainter& painter, QPagedPaintDevice& device) {
    PaintReviewDocument(painter, device, document);
  });
}

QPageSize LocalPaper() {
  return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

}  // namespace forecast::pages
