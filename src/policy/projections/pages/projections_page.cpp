/*
 * Shows the current run's projections in a grid of line edits, one row per loaded period, and
 * writes them back to the run's projections table. The constructor loads the projections and
 * builds the grid. Save copies the boxes into projections_, checks them and saves them, and
 * finished_ makes it act once. Continue, Exit and closing the window all go through Save and stop
 * when it fails, while Back sets finished_ so the edits are dropped.
 */
#include "policy/projections/pages/projections_page.h"
#include "wizard/page_names.h"

#include "wizard/end_page_buttons.h"
#include "wizard/pages/page_helpers.h"
#include "platform/database.h"
#include "policy/projections/run_projections.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <array>

namespace forecast::pages {

namespace {

constexpr int kColumns = 11;  // year, eight categories, total employment, total population

class ProjectionsPage : public Page {
 public:
  explicit ProjectionsPage(AppServices& app) : Page(app, page_names::P7_8_4) {
    try {
      // When loading fails, projections_ stays empty, so the grid shows no period rows.
      projections_ = policy::LoadRunProjections(session());
    } catch (const std::exception& e) {
      app.messages.Show(std::string("The projections of this run cannot be shown: ") + e.what(), kVoranTitle);
      finished_ = true;  // nothing was shown, so nothing may be written back
    }
    Content()->addStretch(1);
    AddParagraph(WithValue("Enter your new Employment/ Population Projection values for:",
                           " " + QString::fromStdString(session().CurrentRunCode())))
        ->setProperty("control", "lblPolicy");
    AddParagraph("Please manually update changes in your employment categories to the Total Employment column.");
    Content()->addWidget(BuildGrid(), 0, Qt::AlignHCenter);
    Content()->addStretch(2);

    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] {
      // A failed save leaves the page open with the edits in place.
      if (!Save()) return;
      session().previousPageName = page_names::P7_8_4;
      this->app().navigator.ShowPage(page_names::P7_13);
    });
    connect(BackButton(), &QPushButton::clicked, this, [this] {
      finished_ = true;  // Back drops the edits
      // Back returns to the projections question unless the page was reached from P7_8_3, in which
      // case it goes to P7_6.
      this->app().navigator.ShowForm(session().previousPageName != page_names::P7_8_3 ? page_names::p7_26_1 : page_names::P7_6);
    });
    // Exit's default handler is replaced so that leaving first writes the edits, and a failing
    // write keeps the program where it is.
    disconnect(ExitButton(), nullptr, this, nullptr);
    connect(ExitButton(), &QPushButton::clicked, this, [this] {
      if (Save()) DefaultExit();
    });
  }

 protected:
  void showEvent(QShowEvent* event) override {
    // Closing the window writes the edits too; the page only sees that from its window.
    if (window() != this) window()->installEventFilter(this);
    Page::showEvent(event);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Edits that cannot be written keep the window open, so that they can be mended.
    if (event->type() == QEvent::Close && watched == window() && !Save()) {
      event->ignore();
      return true;
    }
    return Page::eventFilter(watched, event);
  }

 private:
  QWidget* BuildGrid() {
    auto* gridWidget = new QWidget(this);
    auto* grid = new QGridLayout(gridWidget);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);

    auto* periods = new QLabel("Forecast Time Periods", gridWidget);
    periods->setObjectName("subtitle");
    periods->setWordWrap(true);
    periods->setAlignment(Qt::AlignCenter);
    // The periods heading spans both heading rows in column 0, and the categories heading spans
    // the category columns of row 0.
    grid->addWidget(periods, 0, 0, 2, 1, Qt::AlignBottom);
    auto* categories = new QLabel("Employment Category", gridWidget);
    categories->setObjectName("subtitle");
    categories->setAlignment(Qt::AlignCenter);
    grid->addWidget(categories, 0, 1, 1, kMaxCategories);

    const auto& region = session().regionSettings;
    // Headings go in row 1: columns 1 to kMaxCategories hold categories, followed by Total
    // Employment and Total population. Names are read at index c, so empCategoryNames counts from
    // 1 here. For example, c = 3 gives the heading named txtReport2.
    for (int c = 1; c <= kMaxCategories + 2; ++c) {
      QString text;
      int index = c - 1;
      if (c <= kMaxCategories) {
        if (c <= region.empCategoryCount) text = QString::fromStdString(region.empCategoryNames[static_cast<size_t>(c)]);
      } else if (c == kMaxCategories + 1) {
        text = "Total Employment";
        index = 8;
      } else {
        text = "Total population";
        index = 69;
      }
      auto* heading = new QLabel(text, gridWidget);
      // Columns of categories the region does not have stay out of sight, rather than show a 0.
      heading->setVisible(c > kMaxCategories || c <= region.empCategoryCount);
      heading->setObjectName(QString("txtReport%1").arg(index));
      heading->setWordWrap(true);
      heading->setAlignment(Qt::AlignCenter);
      heading->setFixedWidth(92);
      heading->setMinimumHeight(44);
      heading->setStyleSheet("background: #e4e8ee; border: 1px solid #c5ccd6; font-weight: 600; padding: 2px;");
      grid->addWidget(heading, 1, c);
    }

    // Boxes are made for every period up to kMaxShownPeriods and hidden past the loaded lines, so
    // boxes_ never holds a null pointer. Period 2, category 3 gives txtReport22, its Total
    // Employment box txtReport58 and its population box txtReport64.
    for (int p = 1; p <= policy::kMaxShownPeriods; ++p) {
      auto& line = boxes_[static_cast<size_t>(p - 1)];
      const bool shown = p <= static_cast<int>(projections_.lines.size());
      // Rows past the loaded lines get empty values.
      const policy::ProjectionLine values = shown ? projections_.lines[static_cast<size_t>(p - 1)] : policy::ProjectionLine{};
      line[0] = Box(gridWidget, QString("txtFcst%1").arg(p - 1), values.year, 6);
      for (int c = 1; c <= kMaxCategories; ++c) {
        line[static_cast<size_t>(c)] = Box(gridWidget, QString("txtReport%1").arg(8 + p + 6 * (c - 1)),
                                           values.employment[static_cast<size_t>(c - 1)], 8);
      }
      line[9] = Box(gridWidget, QString("txtReport%1").arg(56 + p), values.totalEmployment, 8);
      line[10] = Box(gridWidget, QString("txtReport%1").arg(62 + p), values.population, 8);
      for (int column = 0; column < kColumns; ++column) {
        QLineEdit* box = line[static_cast<size_t>(column)];
        // A year box is shown only when it holds a year, as the table gives it.
        const bool category = column >= 1 && column <= kMaxCategories;
        // A box shows only on a loaded period, a year box only when it has text, and a category
        // box only up to the region's category count. Period p sits in grid row p + 1, under the
        // two heading rows.
        box->setVisible(shown && (column != 0 || !values.year.empty()) &&
                        (!category || column <= region.empCategoryCount));
        grid->addWidget(box, p + 1, column);
      }
    }
    return gridWidget;
  }

  static QLineEdit* Box(QWidget* parent, const QString& name, const std::string& text, int maxLength) {
    auto* box = new QLineEdit(QString::fromStdString(text), parent);
    box->setObjectName(name);
    // Year boxes take at most 6 characters, and the other boxes at most 8.
    box->setMaxLength(maxLength);
    box->setFixedWidth(92);
    box->setAlignment(Qt::AlignRight);
    return box;
  }

  // Writes the boxes back once; false, after telling the user, when that failed.
  bool Save() {
    if (finished_) return true;
    // Only loaded lines are copied back. Each has its row in boxes_, since loading keeps at most
    // kMaxShownPeriods lines.
    for (size_t p = 0; p < projections_.lines.size(); ++p) {
      auto& line = projections_.lines[p];
      const auto& row = boxes_[p];
      line.year = row[0]->text().toStdString();
      for (size_t c = 1; c <= kMaxCategories; ++c) line.employment[c - 1] = row[c]->text().toStdString();
      line.totalEmployment = row[9]->text().toStdString();
      line.population = row[10]->text().toStdString();
    }
    // Checking comes first, so values that fail it are never written. Either failing step leaves
    // finished_ false, so a later Continue, Exit or close tries again.
    if (!platform::ShowingFailure(app().messages, [this] { policy::CheckRunProjections(session(), projections_); })) {
      return false;
    }
    if (!platform::ShowingFailure(app().messages, [this] { policy::SaveRunProjections(session(), projections_); })) {
      return false;
    }
    finished_ = true;
    return true;
  }

  policy::RunProjections projections_;
  // Indexed [period - 1][column]: column 0 is the year, 1 to kMaxCategories the categories, 9 the
  // total employment and 10 the population.
  std::array<std::array<QLineEdit*, kColumns>, policy::kMaxShownPeriods> boxes_{};
  bool finished_ = false;  // written back, or dropped by Back
};

}  // namespace

// The caller receives the page as a plain Page.
Page* NewProjectionsPage(AppServices& app) { return new ProjectionsPage(app); }

}  // namespace forecast::pages
