/*
 * Renders the review as plain text and chooses a review from a run code and a one-based period.
 * ReportText builds the same ReviewDocument the PDF is drawn from. It flattens the document into
 * lines: title, region and run caption first, then for each page a blank line, its page-of line
 * and its blocks. Block turns each block kind into lines. Row pads a label and a value into fixed
 * columns, and Tail appends the unit, range, red marker and note.
 */
#include "results/report_text.h"

#include "platform/failure.h"

#include "results/review_document.h"
#include "results/review_selection.h"

#include <cstdio>

namespace forecast::results {

namespace {

// The label is left-aligned in 52 characters and the value right-aligned in 21; snprintf cuts
// anything past 255 characters, so an overlong label or tail is truncated.
std::string Row(const std::string& label, const std::string& value, const std::string& tail = "") {
  char text[256];
  // Values right-aligned under the widest column heading, "Computation From QEST".
  std::snprintf(text, sizeof text, "  %-52s %21s%s", label.c_str(), value.c_str(), tail.c_str());
  return text;
}

// For example, unit "%" on a flagged row gives " %  (red)"; a ratio row with range "1.00 - 3.00"
// gives seven spaces and the range.
std::string Tail(const DocumentRow& row) {
  std::string tail = row.unit.empty() ? "" : " " + row.unit;
  if (!row.range.empty()) tail += "       " + row.range;
  // A number the page shows in dark red is marked, since plain text has no colour.
  if (row.flagged) tail += "  (red)";
  if (!row.note.empty()) tail += "  (" + row.note + ")";
  return tail;
}

void Block(std::vector<std::string>& lines, const DocumentBlock& block) {
  switch (block.kind) {
    case DocumentBlock::Kind::Subtitle:
    case DocumentBlock::Kind::Paragraph:
      lines.push_back(block.text);
      break;
    case DocumentBlock::Kind::Periods:
      lines.push_back("Forecast Time Periods: " + block.text);
      break;
    case DocumentBlock::Kind::Rows:
      if (!block.text.empty()) lines.push_back(block.text);
      // Headings print as a row with an empty label, so they stand over the values; a second
      // heading takes the tail's place after three spaces.
      if (block.columns.size() == 1) lines.push_back(Row("", block.columns[0]));
      if (block.columns.size() == 2) lines.push_back(Row("", block.columns[0], "   " + block.columns[1]));
      for (const DocumentRow& row : block.rows) lines.push_back(Row(row.label, row.value, Tail(row)));
      break;
    case DocumentBlock::Kind::Chart:
      break;  // its figures are the rows'
    case DocumentBlock::Kind::List:
      lines.push_back(block.text);
      // An empty list still prints its heading, with "(none)" under it.
      if (block.items.empty()) lines.push_back("  (none)");
      for (const std::string& item : block.items) lines.push_back("  " + item);
      break;
  }
}

}  // namespace

void ChooseReviewByCode(ReviewSession& session, const std::string& runCode, int period) {
  const int run = session.RunIndex(runCode);
  // A run index of 0 stands for a code not in the run table.
  if (run == 0) throw NoSuchReview("There is no run " + runCode + " in the run table.");
  const int periods = session.PeriodCount(run);
  // The period is one-based here: a run with 5 periods accepts 1 to 5.
  if (period < 1 || period > periods) {
    throw NoSuchReview("Run " + runCode + " has " + std::to_string(periods) + " forecast periods; there is no period " +
                  std::to_string(period) + ".");
  }
  SetPeriodLabels(session, run);
  // The period labels of the run are set before the review is chosen, and ChooseReview takes the
  // period zero-based.
  ChooseReview(session, run, period - 1);
}

std::vector<std::string> ReportText(const ReviewSession& session, const CategoryChangePage& page1,
                                    const TotalsChangePage& page2, const RatiosPage& page3) {
  const ReviewDocument document = BuildReviewDocument(session, page1, page2, page3);
  std::vector<std::string> lines;
  lines.push_back(document.title);
  lines.push_back("Region: " + document.region);
  lines.push_back(RunCaption(document.run));
  for (const DocumentPage& page : document.pages) {
    // A blank line separates each page from what precedes it.
    lines.push_back("");
    lines.push_back(page.pageOf);
    for (const DocumentBlock& block : page.blocks) Block(lines, block);
  }
  return lines;
}

}  // namespace forecast::results
