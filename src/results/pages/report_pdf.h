#pragma once

// The review report written as a PDF file, as text on landscape sheets.

#include "results/review_document.h"

#include <QPageSize>
#include <QString>

namespace forecast::pages {

// Writes the document into one PDF file; false when it cannot be written.
bool WriteReportPdf(const results::ReviewDocument& document, const QString& file, const QPageSize& paper);

// The paper of the planner's country: Letter where the locale measures in inches, A4 elsewhere.
QPageSize LocalPaper();

}  // namespace forecast::pages
