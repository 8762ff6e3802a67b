// A report page printed to a PDF file and drawn back to pixels: the page's
// content only, whole, and within the chosen margins.
#include "wizard/pages/wizard_window.h"
#include "session/startup.h"
#include "impedance/control_values.h"
#include "impedance/pages/impedance_pages.h"
#include "impedance/pages/impedance_report_view.h"
#include "wizard/pages/page_printer.h"
#include "support/fakes.h"
#include "support/layout_checks.h"
#include "support/region_fixture.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace forecast::pages {
namespace {

constexpr const char* kLongAverage = "36.33759930555556";

ImpedanceControlValues LongValues() {
  ImpedanceControlValues values;
  values.average = kLongAverage;
  values.smallest = "0.0000125";
  values.largest = "1234567.891011";
  for (size_t k = 0; k < 16; ++k) {
    // Block values are fields of ten characters in the impedance file.
    values.top[k] = k == 5 ? "1234.56789" : std::to_string(10 + k);
    values.bottom[k] = k == 15 ? "98765.4321" : std::to_string(90 + k);
  }
  return values;
}

// The colour of a pixel that is no ink on paper.
bool IsPaper(QRgb pixel) { return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250; }

class PrintedPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qApp->setStyleSheet(ApplicationStyleSheet());
    ASSERT_NO_THROW(RunStartup(app.session, region.Path()));
    RegisterImpedancePages(factories);
    window = std::make_unique<WizardWindow>(factories);
    services = std::make_unique<AppServices>(
        AppServices{app.session, app.messages, app.processes, app.clock, *window});
    window->SetServices(services.get());
  }
  void TearDown() override { qApp->setStyleSheet(QString()); }

  testing::DemoRegionFolder region;
  testing::FakeApp app;
  PageFactories factories;
  std::unique_ptr<WizardWindow> window;
  std::unique_ptr<AppServices> services;
  testing::TempDir folder;
};

TEST_F(PrintedPageTest, LongImpedanceNumbersShowWholeOnScreen) {
  impedance::ImpedanceReport report = impedance::EntryReport(LongValues());
  for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
    QWidget host;
    host.setGeometry(QRect(QPoint(0, 0), size));
    auto* layout = new QVBoxLayout(&host);
    auto* view = new ImpedanceReportView(report, &host);
    layout->addWidget(view, 0, Qt::AlignCenter);
    host.show();
    QCoreApplication::processEvents();
    auto* average = view->findChild<QLineEdit*>("txt_empl0");
    ASSERT_NE(average, nullptr);
    EXPECT_EQ(average->text(), kLongAverage);
    EXPECT_EQ(average->cursorPosition(), 0);  // read from its first digit
    EXPECT_TRUE(testing::LayoutProblems(&host).isEmpty()) << testing::LayoutProblems(&host).join("\n").toStdString();
  }
}

TEST_F(PrintedPageTest, AReportPagePrintsWithinTheMarginsWithoutItsButtons) {
  // The first impedance file of the run, for 2010, with long values entered.
  app.session.currentPeriodIndex = 1;
  app.session.impedanceFileCount = 1;
  app.session.impedanceYears[1][static_cast<size_t>(app.session.currentRunIndex)] = 2010;
  ASSERT_FALSE(impedance::StoreControlValues(app.session, LongValues()).has_value());
  struct Case {
    QSize screen;
    QPageLayout::Orientation orientation;
    QMarginsF marginsMm;
  };
  const std::vector<Case> cases = {
      {{1280, 800}, QPageLayout::Landscape, {10, 10, 10, 10}},
      {{1920, 1080}, QPageLayout::Portrait, {30, 20, 15, 40}},
      {{1920, 1080}, QPageLayout::Landscape, {40, 35, 5, 25}},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index);
    window->setGeometry(QRect(QPoint(0, 0), c.screen));
    window->show();
    window->ShowForm("P7_20");
    ASSERT_EQ(window->CurrentPage()->FormName(), "P7_20");
    QCoreApplication::processEvents();

    const QString file = QString::fromStdString((folder.Path() / ("page" + std::to_string(index++) + ".pdf")).string());
    {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(file);
      printer.setPageOrientation(c.orientation);
      printer.setPageMargins(c.marginsMm, QPageLayout::Millimeter);
      printing::RenderWidget(window->CurrentPage(), printer);
    }

    // On screen, as it goes to paper: every number whole.
    EXPECT_EQ(window->CurrentPage()->findChild<QLineEdit*>("txt_empl0")->text(), kLongAverage);
    EXPECT_TRUE(testing::LayoutProblems(window.get()).isEmpty())
        << testing::LayoutProblems(window.get()).join("\n").toStdString();

    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(file);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 1);
    std::unique_ptr<Poppler::Page> page = document->page(0);

    // Drawn back at 72 dots an inch, one pixel a point; millimetres to points.
    const QImage image = page->renderToImage(72, 72);
    ASSERT_FALSE(image.isNull());
    if (!qEnvironmentVariable("FORECAST_SCREENSHOTS").isEmpty()) {
      image.save(qEnvironmentVariable("FORECAST_SCREENSHOTS") + QString("/printed%1.png").arg(index - 1));
    }
    const double point = 72.0 / 25.4;
    const QRect inside(QPoint(static_cast<int>(c.marginsMm.left() * point) - 1,
                              static_cast<int>(c.marginsMm.top() * point) - 1),
                       QPoint(image.width() - static_cast<int>(c.marginsMm.right() * point),
                              image.height() - static_cast<int>(c.marginsMm.bottom() * point)));
    const QColor bar(0xe4, 0xe8, 0xee);  // the button bar's colour
    int inkOutside = 0;
    int barPixels = 0;
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        if (IsPaper(pixel)) continue;
        if (!inside.contains(x, y)) ++inkOutside;
        if (QColor(pixel) == bar) ++barPixels;
        ink |= QRect(x, y, 1, 1);
      }
    }
    EXPECT_EQ(inkOutside, 0);
    EXPECT_EQ(barPixels, 0) << "the button bar is printed";
    // The page, wider than the paper's room, fills it from margin to margin.
    EXPECT_LE(ink.left(), inside.left() + 3);
    EXPECT_GE(ink.right(), inside.right() - 3);
    EXPECT_GT(ink.height(), inside.height() / 4);
  }
}

}  // namespace
}  // namespace forecast::pages

namespace forecast::printing {
namespace {

// Printed to a PDF file for want of a printer, a page never replaces a file
// of the region, whatever name leads to it.
TEST(PrintToPdf, TheRegionsOwnFilesAreRefused) {
  testing::TempDir region;
  testing::TempDir elsewhere;
  std::filesystem::create_directories(region.Path() / "VORAN_SYS");
  const std::filesystem::path input = region.Path() / "VORAN_SYS" / "BL_FORCST_IN.mdb";
  std::ofstream(input) << "the region's inputs";
  std::filesystem::create_symlink(input, elsewhere.Path() / "inputs.pdf");
  SetRegionOfPrintedFiles(region.Path());
  EXPECT_THROW(RequireWritablePdf(input), Failure);
  EXPECT_THROW(RequireWritablePdf(elsewhere.Path() / "inputs.pdf"), Failure);
  EXPECT_NO_THROW(RequireWritablePdf(elsewhere.Path() / "review.pdf"));
  SetRegionOfPrintedFiles({});
  EXPECT_NO_THROW(RequireWritablePdf(input));
}

}  // namespace
}  // namespace forecast::printing
