#pragma once
// `forecast report`: the review report of a run and period printed as text, and written as PDF when asked.

#include "platform/messages.h"
#include "results/review_document.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace forecast::results {

// What `forecast report` is asked for.
struct ReportRequest {
  std::filesystem::path appFolder;
  std::string runCode;            // --run
  int period = 0;                 // --period, 1 to 10
  std::filesystem::path pdfFile;  // --pdf; empty: the text only
};

// Draws the document into a PDF file; false when the file cannot be written.
using ReviewPdfWriter = std::function<bool(const ReviewDocument& document, const std::filesystem::path& file)>;

// Reads the region read-only, chooses the run and period as the selection
// page does, prints the three pages as text to `out` and, with a PDF file,
// hands the same document to `writePdf`. Exit codes: 0 done; 2 a run or
// period the region does not have, or a PDF file that may not be written
// there; 1 a failure (a region that cannot be read, a run without current
// results, a PDF that cannot be written). Messages go to `messages`.
int PrintReviewReport(const ReportRequest& request, std::ostream& out, platform::MessageSink& messages,
                      const ReviewPdfWriter& writePdf);

}  // namespace forecast::results
