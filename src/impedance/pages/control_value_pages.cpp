/*
 * Value entry and its printable report. ControlValuesPage fills its 35 boxes from the values
 * stored for the current file. On Continue it reads them back and lets StoreControlValues check
 * and store them. It moves on to EntryReportPage only when none is missing. EntryReportPage shows
 * the stored values as typed before the file check at P7_21.
 */
#include "wizard/end_page_buttons.h"
#include "wizard/page_names.h"
#include "impedance/control_values.h"
#include "impedance/impedance_report.h"
#include "impedance/pages/chain_registrations.h"
#include "impedance/pages/impedance_report_view.h"
#include "impedance/pages/impedance_captions.h"
#include "wizard/pages/page_helpers.h"
#include "impedance/year_choice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <array>

namespace forecast::pages {

namespace {

QLineEdit* ValueBox(QWidget* parent, const QString& name, const std::string& text, int width) {
  // The box starts with the stored text, so returning to the page shows what was entered before.
  auto* box = new QLineEdit(QString::fromStdString(text), parent);
  box->setObjectName(name);
  box->setFixedWidth(width);
  box->setAlignment(Qt::AlignRight);
  return box;
}

QLabel* Caption(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName("paragraph");
  label->setWordWrap(true);
  return label;
}

// The control values of the file being checked, typed from the travel model.
class ControlValuesPage : public Page {
 public:
  explicit ControlValuesPage(AppServices& app) : Page(app, page_names::P7_19) {
    SetPageHeading(this, kImpedanceHeading);
    // Read once at construction, so the boxes show what StoreControlValues last kept for this
    // file.
    const ImpedanceControlValues stored = impedance::StoredControlValues(session());
    auto* year = AddParagraph(WithValue("Please enter the following values for your impedance file dated ",
                                        QString::number(impedance::CurrentImpedanceYear(session()))));
    year->setProperty("control", "lblYear");

    auto* values = new QWidget(this);
    auto* valueGrid = new QGridLayout(values);
    // Pointers into stored, which lives until the constructor ends, long enough for ValueBox to
    // copy each text.
    const std::array<std::pair<const char*, const std::string*>, 3> single = {
        std::pair{"Average Zone-to-Zone Travel Impedance ", &stored.average},
        std::pair{"Smallest Zone-to-Zone Travel Impedance ", &stored.smallest},
        std::pair{"Largest Zone-to-Zone Travel Impedance ", &stored.largest}};
    for (size_t i = 0; i < single.size(); ++i) {
      auto* caption = Caption(values, single[i].first);
      caption->setWordWrap(false);
      valueGrid->addWidget(caption, static_cast<int>(i), 0, Qt::AlignRight);
      // boxes_ follow the order of single (0 average, 1 smallest, 2 largest), which Continue
      // relies on; they are named txtImp0 to txtImp2.
      boxes_[i] = ValueBox(values, QString("txtImp%1").arg(i), *single[i].second, 140);
      valueGrid->addWidget(boxes_[i], static_cast<int>(i), 1);
    }
    Content()->addWidget(values, 0, Qt::AlignHCenter);

    auto* blocks = new QWidget(this);
    auto* blockRow = new QHBoxLayout(blocks);
    blockRow->setSpacing(48);
    // Block fills top_ and bottom_ here, so every pointer Continue reads is set by the end of the
    // constructor.
    blockRow->addWidget(Block(blocks,
                              "Top 4X4 Travel Impedances: Enter the top left corner 4x4 of your travel impedance "
                              "table (matrix).",
                              "txtTopImp", stored.top, &top_));
    blockRow->addWidget(Block(blocks,
                              "Bottom 4X4 Travel Impedances: Enter the bottom right corner 4x4 of your travel "
                              "impedance table (matrix).",
                              "txtBottomImp", stored.bottom, &bottom_));
    Content()->addWidget(blocks, 0, Qt::AlignHCenter);
    Content()->addStretch(1);

    UseButtons(true, true);
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
    // Back leads to P7_18_1 without storing what was typed.
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_18_1); });
  }

 private:
  // A 4x4 grid of boxes; box k stands in row k / 4, column k % 4.
  QWidget* Block(QWidget* parent, const QString& caption, const QString& name, const std::array<std::string, 16>& texts,
                 std::array<QLineEdit*, 16>* boxes) {
    auto* block = new QWidget(parent);
    auto* layout = new QVBoxLayout(block);
    auto* label = Caption(block, caption);
    label->setMaximumWidth(440);
    layout->addWidget(label);
    auto* grid = new QGridLayout();
    for (size_t k = 0; k < 16; ++k) {
      (*boxes)[k] = ValueBox(block, QString("%1%2").arg(name).arg(k), texts[k], 96);
      EnterMovesToNextBox((*boxes)[k]);
      // Box k goes to row k / 4, column k % 4, with k appended to its name; txtTopImp5 stands at
      // row 1, column 1.
      grid->addWidget((*boxes)[k], static_cast<int>(k / 4), static_cast<int>(k % 4));
    }
    layout->addLayout(grid);
    return block;
  }

  void Continue() {
    // Text is taken as typed, spaces included; checking is left to StoreControlValues.
    ImpedanceControlValues values;
    values.average = boxes_[0]->text().toStdString();
    values.smallest = boxes_[1]->text().toStdString();
    values.largest = boxes_[2]->text().toStdString();
    for (size_t k = 0; k < 16; ++k) {
      values.top[k] = top_[k]->text().toStdString();
      values.bottom[k] = bottom_[k]->text().toStdString();
    }
    // A returned message names the first empty box; the page stays, and nothing is stored.
    if (const auto message = impedance::StoreControlValues(session(), values)) {
      app().messages.Show(*message, kVoranTitle);
      return;
    }
    app().navigator.ShowPage(page_names::P7_20);
  }

  // Null until the constructor creates the boxes, which are then owned by their Qt parent widgets.
  std::array<QLineEdit*, 3> boxes_{};
  std::array<QLineEdit*, 16> top_{};
  std::array<QLineEdit*, 16> bottom_{};
};

// The values as entered, for the user to print and keep.
class EntryReportPage : public Page {
 public:
  explicit EntryReportPage(AppServices& app) : Page(app, page_names::P7_20) {
    SetPageHeading(this, kImpedanceHeading);
    Content()->addStretch(1);
    AddTitle("Impedance Report");
    AddParagraph(WithValue("This report shows your FY-ZANT data inputs for ",
                           QString::number(impedance::CurrentImpedanceYear(session()))))
        ->setProperty("control", "lblYear");
    AddParagraph("Please print this for future reference.");
    // Shows the values Continue on P7_19 just stored, in list order, with no differences marked.
    Content()->addWidget(new ImpedanceReportView(impedance::EntryReport(impedance::StoredControlValues(session())), this),
                         0, Qt::AlignHCenter);
    Content()->addStretch(2);
    UseButtons(true, true);
    AddReportPrintButton(this);
    // Continue goes on to the file check at P7_21, and Back returns to editing the values.
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_21); });
    connect(BackButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowPage(page_names::P7_19); });
  }
};

}  // namespace

void RegisterControlValuePages(PageFactories& factories) {
  factories.Add(page_names::P7_19, [](AppServices& app) { return new ControlValuesPage(app); });
  factories.Add(page_names::P7_20, [](AppServices& app) { return new EntryReportPage(app); });
}

}  // namespace forecast::pages
