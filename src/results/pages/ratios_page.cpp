/*
 * Builds page 3 of the three-page report. It shows two regional ratios in a grid of label,
 * computed value and a fixed expected range, then the warning comments, all taken from
 * results::ComputeRatiosPage once at construction. Print prints the same content as a document
 * page, and Back and Continue step to P7_30_2 and P7_30_4.
 */
#include "results/pages/report_parts.h"
#include "wizard/page_names.h"
#include "results/pages/results_pages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace forecast::pages {

namespace {

// P7_30_3, page 3 of 3: population per household and per employee, with warnings.
class RatiosPage : public Page {
 public:
  explicit RatiosPage(AppServices& app) : Page(app, page_names::P7_30_3) {
    // Computed only here, so the page shows the session as it stood when the page was created.
    const results::RatiosPage report = results::ComputeRatiosPage(session());
    AddTitle(kReportTitle);
    Content()->addWidget(MakePeriodCaption(report.periodCaption, "lblForcstPd", this));
    AddParagraph("REGIONAL RATIOS")->setObjectName("subtitle");
    AddParagraph(
        "The following two ratios, calculated from QEST variables, are indicators of your region's socioeconomic "
        "structure.");

    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(36);
    auto* computation = MakeLabel("Computation \nfrom QEST", "caption", this);
    auto* range = MakeLabel("Expected Value \nRange", "caption", this);
    computation->setAlignment(Qt::AlignCenter);
    range->setAlignment(Qt::AlignCenter);
    grid->addWidget(computation, 0, 1);
    grid->addWidget(range, 0, 2);
    // The loop reads two entries from both RatioRowLabels() and report.ratios, so each must hold
    // at least two. The object names carry the index, as in Label3(0) and txtReport(1).
    for (size_t i = 0; i < 2; ++i) {
      auto* label = MakeLabel(QString::fromStdString(results::RatioRowLabels()[i]), "paragraph", this);
      label->setObjectName(QString("Label3(%1)").arg(i));
      grid->addWidget(label, static_cast<int>(i) + 1, 0);
      grid->addWidget(MakeValueBox(report.ratios[i], QString("txtReport(%1)").arg(i), this), static_cast<int>(i) + 1, 1);
      auto* expected = MakeLabel("1.00 - 3.00", "paragraph", this);
      expected->setAlignment(Qt::AlignCenter);
      grid->addWidget(expected, static_cast<int>(i) + 1, 2);
    }
    // Column 0, the labels, takes all spare width, so the value and range columns keep their own
    // size.
    grid->setColumnStretch(0, 1);
    // Two rows of three columns: kept together in a centred block so the eye can follow each row.
    auto* block = new QWidget(this);
    block->setMaximumWidth(look::kReadableWidth);
    auto* blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->addWidget(frame);
    MakeCommentList(report.comments, " Comments for Computations Appearing in Red Type", "List1", this, blockLayout);
    auto* blockRow = new QHBoxLayout;
    blockRow->addStretch(1);
    // Stretch factors 1, 100 and 1 let the block take nearly the whole row up to
    // look::kReadableWidth, with equal space on either side beyond that.
    blockRow->addWidget(block, 100);
    blockRow->addStretch(1);
    Content()->addLayout(blockRow);
    Content()->addStretch(1);
    auto* pageOf = MakeLabel("Page 3 of 3", "pageOf", this);
    pageOf->setAlignment(Qt::AlignRight);
    Content()->addWidget(pageOf);

    UseButtons(true, true);
    ConnectReportPrint(this, session(), results::RatiosDocumentPage(report));
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_30_2); });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_30_4); });
  }
};

}  // namespace

Page* CreateRatiosPage(AppServices& app) { return new RatiosPage(app); }

}  // namespace forecast::pages
