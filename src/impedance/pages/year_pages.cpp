/*
 * Builds the two pages that record how many future impedance files are wanted and for which years,
 * then registers them. The years page hands the raw box texts to ChooseImpedanceYears and routes
 * on the outcome kind. A message outcome shows the message. An off-grid outcome opens the date
 * explanation and returns to P7_15 once it is accepted. An accepted outcome goes to the names
 * page. The names page lists the chosen years and the file names expected in the region's data
 * folder. From there it continues to P7_17, or to P7_5 when no files were chosen.
 */
#include "wizard/end_page_buttons.h"
#include "wizard/page_names.h"
#include "impedance/impedance_files.h"
#include "impedance/pages/chain_registrations.h"
#include "impedance/pages/impedance_explanations.h"
#include "impedance/pages/impedance_captions.h"
#include "wizard/pages/page_helpers.h"
#include "impedance/year_choice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <array>

namespace forecast::pages {

namespace {

// The box is 110 px wide, centred, and accepts digits only. The count box uses a maximum length of
// 2, so at most 99, and the year boxes use 4.
QLineEdit* NumberBox(QWidget* parent, const QString& name, int maxLength) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setMaxLength(maxLength);
  box->setFixedWidth(110);
  box->setAlignment(Qt::AlignCenter);
  AcceptDigitsOnly(box);
  return box;
}

// How many impedance files, and for which years.
class ImpedanceYearsPage : public Page {
 public:
  explicit ImpedanceYearsPage(AppServices& app) : Page(app, page_names::p7_15) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("Travel Impedance Data");
    AddParagraph("Input the number of additional impedance files you wish to include in QEST.");
    count_ = NumberBox(this, "txtFileNum", 2);
    Content()->addWidget(count_, 0, Qt::AlignHCenter);
    Content()->addSpacing(16);
    AddParagraph("Please enter the year(s) your impedance file(s) represent. (e.g. 2010)");
    auto* row = new QWidget(this);
    auto* boxes = new QHBoxLayout(row);
    boxes->addStretch(1);
    // One year box is made for each of the kMaxImpedanceFiles slots, named txtImpFiles0 upward.
    for (size_t i = 0; i < years_.size(); ++i) {
      years_[i] = NumberBox(row, QString("txtImpFiles%1").arg(i), 4);
      boxes->addWidget(years_[i]);
    }
    boxes->addStretch(1);
    Content()->addWidget(row);
    Content()->addStretch(2);

    // A count of zero is left blank. Each year is fetched with a 1-based index, so slot 0 asks for
    // file 1, and a year of 0 leaves its box empty.
    if (session().impedanceFileCount != 0) count_->setText(QString::number(session().impedanceFileCount));
    for (size_t i = 0; i < years_.size(); ++i) {
      const int year = impedance::ImpedanceYear(session(), static_cast<int>(i) + 1);
      if (year != 0) years_[i]->setText(QString::number(year));
    }

    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_14); });
  }

 private:
  void Continue() {
    // Every box is passed along, even those past the entered count. Validating the count and the
    // years is left to ChooseImpedanceYears.
    std::array<std::string, impedance::kMaxImpedanceFiles> texts;
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = years_[i]->text().toStdString();
    const auto outcome = impedance::ChooseImpedanceYears(session(), count_->text().toStdString(), texts);
    switch (outcome.kind) {
      case impedance::YearChoiceOutcome::Kind::Message:
        app().messages.Show(outcome.message, kVoranTitle);
        break;
      case impedance::YearChoiceOutcome::Kind::OffGrid: {
        // The lambda captures the navigator by reference rather than this. It runs only when the
        // explanation is accepted.
        Navigator& navigator = app().navigator;
        OpenImpedanceExplanation(this, page_names::P7_15_1, [&navigator] { navigator.ShowPage(page_names::P7_15); });
        break;
      }
      case impedance::YearChoiceOutcome::Kind::Accepted:
        app().navigator.ShowPage(page_names::P7_16);
        break;
    }
  }

  QLineEdit* count_ = nullptr;
  // The pointers stay null until the constructor fills every slot.
  std::array<QLineEdit*, impedance::kMaxImpedanceFiles> years_{};
};

// The files chosen and the names they must have.
class ImpedanceFileNamesPage : public Page {
 public:
  explicit ImpedanceFileNamesPage(AppServices& app) : Page(app, page_names::p7_16) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("Travel Impedance Data");
    // The count and the years are read from the session once, while the page is built.
    const int count = session().impedanceFileCount;
    AddParagraph(WithValue("You have chosen to use ", QString::number(count),
                           " additional impedance files for the following years:"))
        ->setProperty("control", "lblZANT");
    QString years;
    auto* list = new QListWidget(this);
    list->setObjectName("List1");
    // The files are numbered from 1 to count, and each year is added with two leading spaces, so
    // years 2010 and 2015 give "  2010  2015".
    for (int f = 1; f <= count; ++f) {
      const int year = impedance::ImpedanceYear(session(), f);
      years += "  " + QString::number(year);
      list->addItem(QString::fromStdString(impedance::UserImpedanceFileName(year)));
    }
    auto* yearsLabel = AddParagraph(years);
    yearsLabel->setProperty("control", "lblFcstPds");
    yearsLabel->setStyleSheet("font-weight: 600;");
    AddParagraph("Before you continue you must place the respective impedance files in the region's DATA folder, " +
                 QString::fromStdString(impedance::DataFolder(session().appFolder).string()) +
                 ", with the following file naming structure:");
    // The height allows 30 px per file plus 12, with at least one row: a count of 0 gives 42 px
    // and a count of 3 gives 102 px.
    list->setFixedSize(240, 30 * std::max(count, 1) + 12);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    Content()->addWidget(list, 0, Qt::AlignHCenter);
    Content()->addStretch(2);
    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] {
      // With no file to check the chain has nothing to do: on to the constraints.
      if (session().impedanceFileCount == 0) {
        session().previousPageName = page_names::P7_13;
        this->app().navigator.ShowPage(page_names::P7_5);
        return;
      }
      this->app().navigator.ShowPage(page_names::P7_17);
    });
    // Back returns to the years page, which refills its boxes from the session.
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_15); });
  }
};

}  // namespace

// Each entry maps a page name to a lambda that builds the page from AppServices.
void RegisterYearPages(PageFactories& factories) {
  factories.Add(page_names::p7_15, [](AppServices& app) { return new ImpedanceYearsPage(app); });
  factories.Add(page_names::p7_16, [](AppServices& app) { return new ImpedanceFileNamesPage(app); });
}

}  // namespace forecast::pages
