/*
 * Drives the results pages of the wizard through a real WizardWindow built from the registered end
 * and results page factories, with recorded messages, a fake process runner, a fixed clock and a
 * recording printer standing in for the outside world. Each test starts from the fixture's demo
 * region with three forecast periods, shows a form by name, clicks named buttons and then checks
 * which form is current, what the controls hold and which messages appeared. Form and Child always
 * look at the page shown at that moment. Two tests read PDFs back with Poppler and compare their
 * text with the figures on screen or in the review document.
 */
#include "wizard/pages/end_pages.h"
#include "wizard/pages/wizard_window.h"
#include "wizard/pages/page_printer.h"
#include "results/review_report.h"
#include "results/forecast_loaders.h"
#include "results/pages/report_pdf.h"
#include "results/pages/results_pages.h"
#include "results/review_document.h"
#include "results/review_selection.h"
#include "results/results_flow.h"
#include "results_fixture.h"
#include "support/fakes.h"
#include "support/recording_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <poppler-qt6.h>
#include <iterator>
#include <QRegularExpression>

#include <fstream>

namespace forecast::pages {
namespace {

class ResultsPagesTest : public ::testing::Test {
 protected:
  // Both page sets are registered before the window is built from the factories. Services are set
  // afterwards because AppServices holds a reference to the window itself, so it can only be made
  // once the window exists.
  void SetUp() override {
    RegisterEndPages(factories);
    RegisterResultsPages(factories);
    window = std::make_unique<WizardWindow>(factories);
    services = std::make_unique<AppServices>(AppServices{demo.session, messages, processes, clock, *window});
    window->SetServices(services.get());
    window->resize(1280, 800);
  }
  // The asserts stop only this helper, not the calling test, but they record a failure at the
  // click instead of letting a missing or disabled button pass unnoticed. processEvents then runs
  // any pending events, so work the click set off is finished before the test looks at the current
  // form.
  void Click(const char* button) {
    auto* target = window->CurrentPage()->findChild<QPushButton*>(button);
    ASSERT_NE(target, nullptr) << button;
    ASSERT_TRUE(target->isEnabled()) << button;
    QTest::mouseClick(target, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Each call looks at the page shown now, so a result must not be kept across a Continue or GO
  // that changes the page.
  QString Form() const { return window->CurrentPage()->FormName(); }
  template <typename T>
  T* Child(const QString& name) const {
    return window->CurrentPage()->findChild<T*>(name);
  }

  // Three periods: the region carries baseline forecast files for each of them, and those are what
  // Continue on p7_9 loads.
  testing::ForecastedRegion demo{3};
  platform::RecordingMessages messages;
  testing::FakeProcessRunner processes;
  platform::FixedClock clock{{2026, 12, 10}};
  PageFactories factories;
  std::unique_ptr<WizardWindow> window;
  std::unique_ptr<AppServices> services;
  testing::RecordingPrinter printer;
};

// The whole path: load the forecast, choose a run and a period, step through the three report
// pages and come back to the selection with the choice still in place.
TEST_F(ResultsPagesTest, FromTheFinishedForecastThroughTheThreeReportPages) {
  window->ShowForm("p7_9");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "p7_30_4");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(Child<QPushButton>("cmdGO")->isEnabled());

  auto* runs = Child<QComboBox>("Combo2");
  // One blank entry comes first, then one entry per run.
  ASSERT_EQ(runs->count(), 2);
  EXPECT_EQ(runs->itemText(1), "BL: Baseline forecast");
  runs->setCurrentIndex(1);
  auto* periods = Child<QComboBox>("Combo1");
  ASSERT_EQ(periods->count(), 3);
  EXPECT_EQ(periods->itemText(1), "2005-2010");
  periods->setCurrentIndex(1);
  Click("cmdGO");
  ASSERT_EQ(Form(), "P7_45");
  // The session counts periods from one and the combo from zero, so combo index 1 is period 2.
  EXPECT_EQ(demo.session.currentPeriodIndex, 2);
  EXPECT_EQ(Child<QLineEdit>("txtReport(1)")->text(), "Retail");
  EXPECT_FALSE(Child<QLineEdit>("txtReport(13)")->isVisibleTo(window->CurrentPage()));  // category 6 of five
  // Period 2 is compared with period 1: the growth factors are 1.08 and 1.04, so the change is
  // 1.08 / 1.04 - 1, about 3.846 per cent.
  EXPECT_NEAR(Child<QLineEdit>("txtReport(8)")->text().toDouble(), (1.08 / 1.04 - 1) * 100, 0.01);
  EXPECT_EQ(Child<QLabel>("lblForcstPd(0)")->text(), "2005-2010");
  Click("cmdPrint");
  // The printer records the form name of each page it printed.
  EXPECT_EQ(printer.documents, QStringList{"P7_45"});

  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_30_2");
  EXPECT_EQ(Child<QListWidget>("List2")->count(), 0);
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_30_3");
  EXPECT_NE(Child<QLineEdit>("txtReport(0)")->text(), "0");
  Click("cmdContinue");
  EXPECT_EQ(Form(), "p7_30_4");
  // The choice stays as it was: the next period is one step away.
  EXPECT_EQ(Child<QComboBox>("Combo2")->currentIndex(), 1);
  EXPECT_EQ(Child<QComboBox>("Combo1")->currentIndex(), 1);
  // GO is enabled on return because a run and a period are still chosen.
  EXPECT_TRUE(Child<QPushButton>("cmdGO")->isEnabled());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ResultsPagesTest, TheFinishedPageNamesThePolicyRunItForecast) {
  // True when any label on the current page has exactly this text.
  const auto shows = [&](const QString& text) {
    for (const QLabel* label : window->CurrentPage()->findChildren<QLabel*>()) {
      if (label->text() == text) return true;
    }
    return false;
  };
  window->ShowForm("p7_9");
  EXPECT_TRUE(shows("Your baseline forecast data is ready for review in Analysis of Spatial Patterns."));
  // Run 2 becomes a policy run with the code FG. The form is shown again so that its label is
  // rebuilt from the changed session.
  demo.session.runTypeCount = 2;
  demo.session.runTypeCodes[2] = "FG";
  demo.session.currentRunIndex = 2;
  window->ShowForm("p7_9");
  EXPECT_TRUE(shows("The forecast data of policy run FG is ready for review in Analysis of Spatial Patterns."));
}

TEST_F(ResultsPagesTest, ABlankRunChoiceAndAnUnfinishedRunAreRefused) {
  window->ShowForm("p7_30_4");
  auto* runs = Child<QComboBox>("Combo2");
  // The index is moved away and back because a combo that is set to its current index emits no
  // change signal, so the blank choice would never be checked.
  runs->setCurrentIndex(1);
  runs->setCurrentIndex(0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Your selection is not a valid option. Please select another forecast run.");
  EXPECT_FALSE(Child<QPushButton>("cmdGO")->isEnabled());
  runs->setCurrentIndex(1);
  Click("cmdGO");  // no result database yet
  EXPECT_EQ(Form(), "p7_30_4");
  // rfind with a start of 0 tests for a prefix: the message must begin with the not-completed text
  // followed by a blank line.
  EXPECT_EQ(messages.shown.back().text.rfind(std::string(results::kRunNotCompletedMessage) + "\n\n", 0),
            0u);  // then why, and the command that mends it
  EXPECT_FALSE(Child<QPushButton>("cmdGO")->isEnabled());
}

TEST_F(ResultsPagesTest, ChoosingARunWithoutForecastPeriodsSaysItIsNotCompleted) {
  // A policy run that was named but never given its periods.
  demo.session.runTypeCount = 2;
  demo.session.runTypeCodes[2] = "P1";
  demo.session.runTypeDescriptions[2] = "new policy";
  demo.session.runTypePeriodCounts[2] = 0;
  window->ShowForm("p7_30_4");
  auto* runs = Child<QComboBox>("Combo2");
  // Choosing a run with zero periods is refused at once, with no GO click, and the period combo is
  // disabled as well.
  runs->setCurrentIndex(2);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text.rfind(std::string(results::kRunNotCompletedMessage) + "\n\n", 0),
            0u);  // then why, and the command that mends it
  EXPECT_EQ(messages.shown[0].title, "VORAN");
  EXPECT_FALSE(Child<QPushButton>("cmdGO")->isEnabled());
  EXPECT_FALSE(Child<QComboBox>("Combo1")->isEnabled());
  // Another run is chosen: GO again.
  runs->setCurrentIndex(1);
  // Choosing a valid run adds no message and enables GO again.
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(Child<QPushButton>("cmdGO")->isEnabled());
}

TEST_F(ResultsPagesTest, AFailedLoadSendsTheUserToRerunTheForecast) {
  // Removing period 2's employment file makes the load behind Continue fail. Two messages follow
  // in order, the load failure naming the missing file and then the forecast failure, before the
  // window moves to p7_1.
  std::filesystem::remove(demo.ForecastFile("DRMFCST", 2));
  window->ShowForm("p7_9");
  Click("cmdContinue");
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, std::string(results::kLoadFailedMessage) + "\n\nThe forecast file " +
                                        demo.ForecastFile("DRMFCST", 2).string() + " is missing.");
  EXPECT_EQ(messages.shown[1].text, results::kForecastFailedMessage);
  EXPECT_EQ(Form(), "p7_1");  // the rerun page where the program has it, the welcome page here
}

TEST_F(ResultsPagesTest, AReportPageWithoutResultsReturnsToTheSelection) {
  // The run and period are set directly, but no results were loaded, so the report page refuses to
  // show and hands back to the selection page.
  demo.session.reviewRunIndex = 1;
  demo.session.currentPeriodIndex = 1;
  window->ShowForm("P7_45");
  EXPECT_EQ(Form(), "p7_30_4");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "You have not completed this policy run. Please pick another policy run.");
}

TEST_F(ResultsPagesTest, ContinueFollowsTheMapItSwitch) {
  // Stand-ins for the pages Continue leads to, so that the target shows.
  for (const char* form : {"p7_8_1", "mapit_7_1"}) {
    // These are added after the window was built, so the test relies on the window looking up
    // factories when a form is shown.
    factories.Add(form, [form](AppServices& app) { return new Page(app, form); });
  }
  struct Case {
    const char* what;
    std::vector<std::string> mapitLines;  // none: no switch file
    const char* shown;
  };
  // Only an exact "True" turns the switch on. Lower case does not count, and a missing file means
  // off.
  const Case cases[] = {
      {"no switch file", {}, "p7_8_1"},
      {"switched off", {"Map it: False"}, "p7_8_1"},
      {"switched on", {"Map it: True"}, "mapit_7_1"},
      {"on in lower case is not on", {"Map it: true"}, "p7_8_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case removes the file first so that it cannot see the one before it. Removing a file
    // that is not there returns false and does not throw.
    std::filesystem::remove(demo.region.Path() / "VORAN_SYS" / "mapit.txt");
    if (!c.mapitLines.empty()) demo.region.WriteLines("\\VORAN_SYS\\mapit.txt", c.mapitLines);
    window->ShowForm("p7_30_4");
    Click("cmdContinue");
    EXPECT_EQ(Form(), c.shown);
  }
}

// The text of a PDF file, page by page, with every run of white space made one blank.
std::vector<QString> PdfText(const QByteArray& bytes) {
  // An empty list means the bytes could not be loaded as a PDF, so callers assert that the list is
  // not empty.
  std::vector<QString> pages;
  std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
  if (!document) return pages;
  // A null rectangle takes the whole page's text. simplified trims the text and joins line breaks,
  // so text wrapped in the PDF still matches.
  for (int i = 0; i < document->numPages(); ++i) pages.push_back(document->page(i)->text(QRectF()).simplified());
  return pages;
}

// Expected strings get the same white-space treatment as the PDF text, so both sides compare
// alike.
QString Simplified(const std::string& text) { return QString::fromStdString(text).simplified(); }

// Print on the second report page must write that page of the report as a PDF, not a picture of
// the screen.
TEST_F(ResultsPagesTest, PrintOnAReportPagePrintsItsPartOfTheReportAsText) {
  window->ShowForm("p7_9");
  Click("cmdContinue");
  Child<QComboBox>("Combo2")->setCurrentIndex(1);
  Child<QComboBox>("Combo1")->setCurrentIndex(1);
  Click("cmdGO");
  Click("cmdContinue");
  ASSERT_EQ(Form(), "P7_30_2");
  Click("cmdPrint");
  ASSERT_EQ(printer.documents, QStringList{"P7_30_2"});
  EXPECT_TRUE(printer.reports.isEmpty()) << "no picture of the screen";
  const std::vector<QString> sheets = PdfText(printer.pdfs.at(0));
  ASSERT_FALSE(sheets.empty());
  // The subject names the region, the run code and the chosen period's caption. It must appear on
  // every sheet.
  const QString subject = Simplified("Region: " + demo.session.regionSettings.regionName + " Baseline Run: BL Forecast Time Periods: 2005-2010");
  for (const QString& sheet : sheets) EXPECT_TRUE(sheet.contains(subject)) << sheet.toStdString();
  const QString text = sheets[0];
  EXPECT_TRUE(text.contains("Page 2 of 3"));
  for (int box = 0; box < 5; ++box) {
    const QString figure = Child<QLineEdit>(QString("txtReport(%1)").arg(box))->text();
    // Each box is expected as its row label, its figure and a percent sign, with the labels in the
    // same order as the boxes.
    EXPECT_TRUE(text.contains(Simplified(results::TotalsRowLabels()[static_cast<size_t>(box)]) + " " + figure + " %"))
        << box << ": " << figure.toStdString() << "\n" << text.toStdString();
  }
  auto* zones = Child<QListWidget>("List3");
  for (int i = 0; i < zones->count(); ++i) EXPECT_TRUE(text.contains(zones->item(i)->text().simplified())) << i;
}

// A lead line plus 300 zone lines, far more than one sheet holds, force the zone list onto
// continuation sheets on both A4 and Letter paper.
TEST_F(ResultsPagesTest, TheWholeZoneListRunsOnOverAsManySheetsAsItNeeds) {
  window->ShowForm("p7_9");
  Click("cmdContinue");
  demo.session.reviewRunIndex = 1;
  demo.session.currentPeriodIndex = 1;
  // Period labels must be set first, since the category page takes its caption from them.
  results::SetPeriodLabels(demo.session, 1);
  results::CategoryChangePage page1;
  ASSERT_NO_THROW(results::ComputeCategoryChangePage(demo.session, &page1));
  results::TotalsChangePage page2 = results::ComputeTotalsChangePage(demo.session);
  page2.zoneChanges = {"300 of 300 zones changed: the lead line."};
  for (int z = 1; z <= 300; ++z) {
    page2.zoneChanges.push_back("Zone " + std::to_string(z) + ": households +" + std::to_string(40 + z) +
                                ".0% (100 to 200); likely cause: no input of the zone changed: the models' allocation moved it.");
  }
  const results::ReviewDocument document =
      results::BuildReviewDocument(demo.session, page1, page2, results::ComputeRatiosPage(demo.session));
  for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
    SCOPED_TRACE(static_cast<int>(paper));
    const std::filesystem::path file = demo.region.Path() / "review.pdf";
    ASSERT_TRUE(WriteReportPdf(document, QString::fromStdString(file.string()), QPageSize(paper)));
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(QString::fromStdString(file.string()));
    ASSERT_TRUE(pdf);
    // More than five sheets shows that the list ran on past the three report pages.
    ASSERT_GT(pdf->numPages(), 5);
    // Sheets of the paper, turned sideways.
    const QSizeF sheet = pdf->page(0)->pageSizeF();
    // The sheet is landscape: its width equals the paper's height, and its height the paper's
    // width, within a point.
    EXPECT_NEAR(sheet.width(), QPageSize(paper).sizePoints().height(), 1);
    EXPECT_NEAR(sheet.height(), QPageSize(paper).sizePoints().width(), 1);
    QString all;
    const QString subject = Simplified(results::DocumentSubject(document));
    for (int i = 0; i < pdf->numPages(); ++i) {
      const QString text = pdf->page(i)->text(QRectF()).simplified();
      EXPECT_TRUE(text.contains(subject)) << i;
      // The pages are joined with a blank so that the last word of one page does not run into the
      // first word of the next.
      all += text + " ";
    }
    for (const std::string& line : page2.zoneChanges) EXPECT_TRUE(all.contains(Simplified(line))) << line;
    // A sheet that carries on the list of page 2 is headed as a continuation.
    EXPECT_TRUE(all.contains("Page 2 of 3, continued"));
    EXPECT_TRUE(all.contains("Page 3 of 3"));
  }
}

}  // namespace
}  // namespace forecast::pages
