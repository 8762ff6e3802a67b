/*
 * Builds the three-page ReviewDocument that both the text report and the PDF writer render, as a
 * list of typed blocks per page. Each page function turns its report's boxes into rows, its
 * comments into lists and its values into chart bars. ReviewDocumentOf then adds the title, region
 * name, run code and period caption from the session. RunCaption and DocumentSubject give header
 * wording that both renderings share.
 */
#include "results/review_document.h"

#include "platform/text.h"
#include "results/zone_change_watch.h"

namespace forecast::results {

namespace {

constexpr const char* kFrameCaption = "The percent change observed for WEFO variables between two time periods.";
constexpr const char* kRedComments = "Comments for Computations Appearing in Red Type";

DocumentBlock Text(DocumentBlock::Kind kind, const std::string& text) {
  DocumentBlock block;
  block.kind = kind;
  block.text = text;
  return block;
}

// With warnings set, the list is drawn in dark red.
DocumentBlock List(const std::string& heading, const std::vector<std::string>& items, bool warnings) {
  DocumentBlock block = Text(DocumentBlock::Kind::List, heading);
  block.items = items;
  block.warnings = warnings;
  return block;
}

// The row carries the box's text, the number exactly as the page shows it, not the double value;
// the unit is appended by the renderer.
DocumentRow Figure(const std::string& label, const ReportBox& box, const std::string& unit) {
  DocumentRow row;
  row.label = label;
  row.value = box.text;
  row.unit = unit;
  row.flagged = box.flagged;
  return row;
}

// The categories the region has, with the bars of those that have a base value.
DocumentBlock CategoryRows(const std::string& heading, const std::array<std::string, 9>& names, const std::array<ReportBox, 9>& boxes,
                           DocumentBlock& chart) {
  DocumentBlock block = Text(DocumentBlock::Kind::Rows, heading);
  block.across = true;
  // Index 0 is unused. A category with an empty heading is skipped, and headings are left empty
  // past the region's category count.
  for (size_t k = 1; k <= 8; ++k) {
    if (names[k].empty()) continue;
    DocumentRow row = Figure(names[k], boxes[k], "");
    // A hidden box (zero base) gives no bar; its row keeps the label, loses the value and gets the
    // note instead.
    if (boxes[k].visible) {
      chart.bars.push_back({names[k], boxes[k].value, boxes[k].flagged});
    } else {
      row.value.clear();
      row.note = "no base value";
    }
    block.rows.push_back(row);
  }
  return block;
}

}  // namespace

DocumentPage CategoryDocumentPage(const CategoryChangePage& page) {
  DocumentPage out{"Page 1 of 3", page.periodCaption, {}};
  out.blocks.push_back(Text(DocumentBlock::Kind::Paragraph, "Employment and Household growth or decline in your region, as measured by"));
  out.blocks.push_back(Text(DocumentBlock::Kind::Subtitle, "Regional Percentage Change"));
  out.blocks.push_back(Text(DocumentBlock::Kind::Paragraph, kFrameCaption));
  out.blocks.push_back(Text(DocumentBlock::Kind::Periods, page.periodCaption));
  // One chart gathers the bars of both employment and household categories, and is pushed after
  // the lists so it ends the page.
  DocumentBlock chart = Text(DocumentBlock::Kind::Chart, "");
  out.blocks.push_back(CategoryRows("Employment Category", page.employmentHeadings, page.employment, chart));
  out.blocks.push_back(CategoryRows("Household Category", page.householdHeadings, page.households, chart));
  // On this page the comments list is left out when empty; pages 2 and 3 always add theirs, which
  // the text prints as "(none)".
  if (!page.comments.empty()) out.blocks.push_back(List(kRedComments, page.comments, true));
  out.blocks.push_back(chart);
  return out;
}

DocumentPage TotalsDocumentPage(const TotalsChangePage& page) {
  DocumentPage out{"Page 2 of 3", page.periodCaption, {}};
  out.blocks.push_back(Text(DocumentBlock::Kind::Paragraph, kFrameCaption));
  out.blocks.push_back(Text(DocumentBlock::Kind::Periods, page.periodCaption));
  DocumentBlock upper = Text(DocumentBlock::Kind::Rows, "PERCENTAGE CHANGE");
  upper.columns = {"Computation From QEST"};
  // Boxes 0 to 2 go in the upper block and 3 to 4 in the lower, as the on-screen grids split them.
  for (size_t i = 0; i < 3; ++i) upper.rows.push_back(Figure(TotalsRowLabels()[i], page.boxes[i], "%"));
  out.blocks.push_back(upper);
  out.blocks.push_back(List(kRedComments, page.upperComments, true));
  DocumentBlock lower = Text(DocumentBlock::Kind::Rows, "PERCENTAGE CHANGE IN LAND USE ");
  for (size_t i = 3; i < 5; ++i) lower.rows.push_back(Figure(TotalsRowLabels()[i], page.boxes[i], "%"));
  out.blocks.push_back(lower);
  out.blocks.push_back(List(kRedComments, page.lowerComments, true));
  DocumentBlock chart = Text(DocumentBlock::Kind::Chart, "");
  const char* shortNames[5] = {"Households", "Employment", "Population", "Developed land", "Vacant land"};
  // The same short names and order as the on-screen chart.
  for (size_t i = 0; i < 5; ++i) chart.bars.push_back({shortNames[i], page.boxes[i].value, page.boxes[i].flagged});
  out.blocks.push_back(chart);
  // The file check's warning that the models do not hold the base year explains the zone list, so it comes first.
  if (!page.regionFitNotes.empty()) out.blocks.push_back(List("The Models and the Region's Base Year", page.regionFitNotes, true));
  // The zone list is not marked as warnings, so it is not drawn in dark red.
  out.blocks.push_back(List(kZoneChangesCaption, page.zoneChanges, false));
  return out;
}

DocumentPage RatiosDocumentPage(const RatiosPage& page) {
  DocumentPage out{"Page 3 of 3", page.periodCaption, {}};
  out.blocks.push_back(Text(DocumentBlock::Kind::Subtitle, "REGIONAL RATIOS"));
  out.blocks.push_back(Text(
      DocumentBlock::Kind::Paragraph,
      "The following two ratios, calculated from QEST variables, are indicators of your region's socioeconomic structure."));
  out.blocks.push_back(Text(DocumentBlock::Kind::Periods, page.periodCaption));
  DocumentBlock rows = Text(DocumentBlock::Kind::Rows, "");
  rows.columns = {"Computation from QEST", "Expected Value Range"};
  for (size_t i = 0; i < 2; ++i) {
    DocumentRow row = Figure(RatioRowLabels()[i], page.ratios[i], "");
    // Both ratios carry the same range, matching the bounds 1 and 3 that ComputeRatiosPage flags
    // against.
    row.range = "1.00 - 3.00";
    rows.rows.push_back(row);
  }
  out.blocks.push_back(rows);
  out.blocks.push_back(List(std::string(" ") + kRedComments, page.comments, true));
  return out;
}

ReviewDocument ReviewDocumentOf(const ReviewSession& session, std::vector<DocumentPage> pages) {
  ReviewDocument document;
  document.title = "Analysis of Forecast Spatial Patterns";
  document.region = session.regionSettings.regionName;
  // A run index outside 1 to kMaxRuns leaves the run code empty, and RunCaption then gives "Policy
  // Run: " alone.
  if (session.reviewRunIndex >= 1 && session.reviewRunIndex <= kMaxRuns) {
    document.run = session.runTypeCodes[static_cast<size_t>(session.reviewRunIndex)];
  }
  // The document's periods come from the first page; all three pages take their caption from
  // PeriodCaption of the same session, so they agree.
  if (!pages.empty()) document.periods = pages.front().periodCaption;
  document.pages = std::move(pages);
  return document;
}

ReviewDocument BuildReviewDocument(const ReviewSession& session, const CategoryChangePage& page1, const TotalsChangePage& page2,
                                   const RatiosPage& page3) {
  return ReviewDocumentOf(session, {CategoryDocumentPage(page1), TotalsDocumentPage(page2), RatiosDocumentPage(page3)});
}

std::string DocumentSubject(const ReviewDocument& document) {
  // For example: "Region: X   Baseline Run: BL   Forecast Time Periods: 2005-2010".
  return "Region: " + document.region + "   " + RunCaption(document.run) + "   Forecast Time Periods: " + document.periods;
}

std::string RunCaption(const std::string& runCode) {
  // The comparison ignores case: "bl" gives "Baseline Run: bl".
  return (platform::EqualsNoCase(runCode, "BL") ? "Baseline Run: " : "Policy Run: ") + runCode;
}

}  // namespace forecast::results
