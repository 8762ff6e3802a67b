#pragma once

// The review report as one document of three pages: what the text report
// prints and what the printed report draws, built once from the computed pages.

#include "results/review_report.h"

#include <string>
#include <vector>

namespace forecast::results {

// One row of figures: a label, the number as the page shows it, and what follows it.
struct DocumentRow {
  std::string label;
  std::string value;      // "" where the page hides the number
  std::string unit;       // "%" or ""
  std::string range;      // the expected range of a ratio, or ""
  std::string note;       // "no base value" where the number is hidden
  bool flagged = false;   // shown in dark red
};

// One bar of a chart of percentage changes.
struct DocumentBar {
  std::string label;
  double value = 0;
  bool flagged = false;
};

struct DocumentBlock {
  enum class Kind { Subtitle, Paragraph, Periods, Rows, Chart, List };
  Kind kind = Kind::Paragraph;
  std::string text;                   // the subtitle, paragraph, period caption, or heading of rows or a list
  std::vector<std::string> columns;   // column headings of rows: the figures' and the range's
  std::vector<DocumentRow> rows;
  std::vector<DocumentBar> bars;
  std::vector<std::string> items;     // the lines of a list
  bool warnings = false;              // a list of warnings, shown in dark red
  bool across = false;                // rows laid across, names over numbers, as page 1 shows its categories
};

struct DocumentPage {
  std::string pageOf;                 // "Page 1 of 3"
  std::string periodCaption;
  std::vector<DocumentBlock> blocks;
};

struct ReviewDocument {
  std::string title;    // "Analysis of Forecast Spatial Patterns"
  std::string region;   // the region's name
  std::string run;      // the run's code
  std::string periods;  // the period caption, "2005-2010"
  std::vector<DocumentPage> pages;
};

// The pages of the document, each from its computed report page.
DocumentPage CategoryDocumentPage(const CategoryChangePage& page);
DocumentPage TotalsDocumentPage(const TotalsChangePage& page);
DocumentPage RatiosDocumentPage(const RatiosPage& page);

// A document of the session's review run that holds the given pages.
ReviewDocument ReviewDocumentOf(const ReviewSession& session, std::vector<DocumentPage> pages);

// The whole report: the three pages.
ReviewDocument BuildReviewDocument(const ReviewSession& session, const CategoryChangePage& page1, const TotalsChangePage& page2,
                                   const RatiosPage& page3);

// The lines that name what the document is of: region, run and periods.
std::string DocumentSubject(const ReviewDocument& document);
// "Baseline Run: BL" or "Policy Run: " and the code: the baseline is no policy run.
std::string RunCaption(const std::string& runCode);

}  // namespace forecast::results
