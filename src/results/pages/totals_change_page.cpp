/*
 * Builds page 2 of 3 of the review on screen from one computed totals report. The left column
 * holds the five percentage-change rows in two grids, each grid followed by its red-type comment
 * list. The right column holds a bar chart of the same five values, with the zone notes below it.
 * The constructor does all the computing and layout. The same report also feeds the print
 * connection, and Back and Continue move to the neighbouring review pages.
 */
#include "results/pages/change_chart.h"
#include "wizard/page_names.h"
#include "results/pages/report_parts.h"
#include "results/pages/results_pages.h"
#include "results/zone_change_watch.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

// P7_30_2, page 2 of 3: percentage change of the regional totals and of land use, with warnings.
class TotalsChangePage : public Page {
 public:
  explicit TotalsChangePage(AppServices& app) : Page(app, page_names::P7_30_2) {
    // Computed once: the grids, the chart, the zone notes and the printed page all read this one
    // report, so their figures agree.
    const results::TotalsChangePage report = results::ComputeTotalsChangePage(session());
    AddTitle(kReportTitle);
    Content()->addWidget(MakePeriodCaption(report.periodCaption, "lblForcstPd", this));

    auto* frame = new QGroupBox(kFrameCaption, this);
    frame->setStyleSheet("QGroupBox { font-size: 12pt; font-weight: 600; }");
    auto* columns = new QHBoxLayout(frame);
    auto* left = new QVBoxLayout;
    // The stretch factors 3 here and 2 for the right column give the rows three fifths of the
    // frame's width and the chart two fifths.
    columns->addLayout(left, 3);

    left->addWidget(MakeLabel("PERCENTAGE CHANGE", "subtitle", this));
    auto* upper = new QGridLayout;
    upper->addWidget(MakeLabel("Computation From QEST", "caption", this), 0, 1, 1, 2, Qt::AlignRight);
    // Boxes 0 to 2 (households, employment, population) take grid rows 1 to 3, under the caption
    // in row 0; boxes 3 and 4 go in the land-use grid below.
    AddRow(upper, 1, 0, report);
    AddRow(upper, 2, 1, report);
    AddRow(upper, 3, 2, report);
    left->addLayout(upper);
    MakeCommentList(report.upperComments, "Comments for Computations Appearing in Red Type", "List2", this, left);

    left->addWidget(MakeLabel("PERCENTAGE CHANGE IN LAND USE ", "subtitle", this));
    auto* lower = new QGridLayout;
    AddRow(lower, 0, 3, report);
    AddRow(lower, 1, 4, report);
    left->addLayout(lower);
    MakeCommentList(report.lowerComments, "Comments for Computations Appearing in Red Type", "List1", this, left);

    std::vector<ChangeChart::Bar> bars;
    const char* shortNames[5] = {"Households", "Employment", "Population", "Developed land", "Vacant land"};
    // Bar i takes box i, so the short names must stay in the order of TotalsRowLabels().
    for (size_t i = 0; i < 5; ++i) bars.push_back({shortNames[i], report.boxes[i].value, report.boxes[i].flagged});
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 2);
    right->addWidget(new ChangeChart(bars, this), 1);
    // The zones to look at first, beside the chart where the page has room for them.
    // The file check's warning that the models do not hold the base year comes first: it explains the list.
    std::vector<std::string> zoneNotes;
    if (!report.regionFitNotes.empty()) {
      std::string warning;
      // The lines are joined with single spaces into one list item: {"a", "b"} gives "a b". The
      // first line gets no leading space because the warning is still empty then.
      for (const std::string& line : report.regionFitNotes) warning += (warning.empty() ? "" : " ") + line;
      zoneNotes.push_back(warning);
    }
    // The zone changes follow the warning, in the order the report gives them.
    zoneNotes.insert(zoneNotes.end(), report.zoneChanges.begin(), report.zoneChanges.end());
    MakeCommentList(zoneNotes, results::kZoneChangesCaption, "List3", this, right);
    Content()->addWidget(frame, 1);

    auto* pageOf = MakeLabel("Page 2 of 3", "pageOf", this);
    pageOf->setAlignment(Qt::AlignRight);
    Content()->addWidget(pageOf);

    UseButtons(true, true);
    // The print connection draws TotalsDocumentPage of this same report, not a fresh computation.
    ConnectReportPrint(this, session(), results::TotalsDocumentPage(report));
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_45); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_30_3); });
  }

 private:
  void AddRow(QGridLayout* grid, int row, size_t box, const results::TotalsChangePage& report) {
    // The labels keep their numbers: the land-use rows are 4 and 5.
    const int labelIndex = box < 3 ? static_cast<int>(box) : static_cast<int>(box) + 1;
    auto* label = MakeLabel(QString::fromStdString(results::TotalsRowLabels()[box]), "paragraph", this);
    label->setObjectName(QString("Label3(%1)").arg(labelIndex));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    // The value boxes are named by box index directly, txtReport(0) to txtReport(4), unlike the
    // labels.
    grid->addWidget(MakeValueBox(report.boxes[box], QString("txtReport(%1)").arg(box), this), row, 1, Qt::AlignRight);
    grid->addWidget(MakeLabel("%", "paragraph", this), row, 2);
    // Both blocks of rows line their boxes up under each other.
    grid->setColumnMinimumWidth(0, 470);
    grid->setColumnMinimumWidth(1, 230);
    grid->setColumnStretch(0, 1);
  }
};

}  // namespace

// Returns a new page, whose constructor has already computed the report and built every widget.
Page* CreateTotalsChangePage(AppServices& app) { return new TotalsChangePage(app); }

}  // namespace forecast::pages
