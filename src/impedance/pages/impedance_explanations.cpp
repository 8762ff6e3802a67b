/*
 * Holds a fixed table of help texts keyed by form name and opens the matching one as an
 * ExplanationDialog over a page. A name with no entry opens nothing. Some entries get extras after
 * their paragraphs. Some get a link that opens a further explanation over the dialog itself, which
 * chains P7_17_1 to P7_17_1a and P7_17_2 to P7_17_2a. Some get matrix or file figures. Entries
 * marked printable gain a print button, and an optional callback runs when the dialog is accepted.
 */
#include "impedance/pages/impedance_explanations.h"
#include "wizard/page_names.h"

#include "wizard/pages/explanation_dialog.h"
#include "impedance/pages/impedance_figures.h"
#include "wizard/pages/page_printer.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace forecast::pages {

namespace {

// The form field is the lookup key, and the paragraphs are added in order. The three entries that
// set printable to false get no print button.
struct Explanation {
  const char* form;
  const char* title;
  std::vector<const char*> paragraphs;
  bool printable = true;
};

// The table is a function-local static, built on the first call and kept for the rest of the
// program, so the returned reference stays valid.
const std::vector<Explanation>& Explanations() {
  static const std::vector<Explanation> all = {
      {page_names::P7_13a, "Impedance Files",
       {"An Impedance file has two columns each containing 2 or 3 digit zonal impedance values.  When travel time is "
        "entered, the zonal impedances are read as tenths of minutes."}},
      {page_names::P7_15_1, "Travel Impedance Date Incompatible",
       {"Travel Impedance files must be matched to your five-year forecast time periods. Given that many location "
        "decisions are made based on planned travel networks,  a travel network expected for 2007 will  begin to "
        "affect 2005 location decisions. For any impedance file(s) dated between your forecast time periods, you "
        "should consider whether the date reflects the start or completion of the network construction.  Then "
        "re-assign the file to the appropriate forecast time period."},
       false},
      {page_names::P7_17_1, "Impedances",
       {"This term refers to the travel time, travel cost, or a composite of both, calculated by travel models to "
        "describe differences in zone-to-zone difficulty of interaction. Impedance files are typically built in your "
        "agency's travel model software.",
        "Any future year impedances must be consistent with the base year impedances."},
       false},
      {page_names::P7_17_1a, "Impedance Files",
       {"An Impedance file has ten column fields each containing 2 or 3 digit zonal impedance values.  When travel "
        "time is entered in each field, the zonal impedances are read as tenths of minutes."},
       false},
      {page_names::P7_17_2, "Steps for Preparation of Zone-to-Zone Travel Impedances",
       {"1.  Prepare a table with two 10 character column fields.  ",
        "2.  In the first field, you will enter an ID number for each impedance value.  ",
        "3. In the second field, you will enter one value of your region's zone-to-zone travel impedances.  Organize "
        "your data as if it has been read from a matrix, from left to right and top to bottom.  ",
        "4.  Save your document as a Text (.TXT or .ASC).  Name your file IMPD and include the last two digits of the "
        "forecast time period in your VORAN/DATA subdirectory.  (e.g. IMPD15.txt for 2015)"}},
      {page_names::P7_17_2a, "How to Organize Your Travel Impedance Data",
       {"Your travel impedances should be placed in Column 2 beginning with Zone 1 Impedances. A column width is "
        "ten-spaces.",
        "e.g.  The impedance from zone 1 to zone 1 is 4.40, the impedance from zone 1 to zone 2 is 12.70 . . .etc."}},
      {page_names::P7_30_1a, "Average Zone-to-Zone Impedance",
       {"Calculate the simple algebraic mean of your region's zone-to-zone travel impedances."}},
      {page_names::P7_30_1b, "Smallest Zone-to-Zone Impedance",
       {"Find the smallest zone-to-zone impedance value for your region."}},
      {page_names::P7_30_1c, "Largest Zone-to-Zone Impedance", {"Find the largest zone-to-zone impedance value for your region."}},
      {page_names::P7_30_1d, "Top 4x4 Impedance Values",
       {"Collect the 16 impedance values from the top left corner of your travel impedance table.  This corner of "
        "values is made up of 4 columns and 4 rows, as pictured below."}},
      {page_names::P7_30_1e, "Bottom 4x4 Impedance Values",
       {"Collect the 16 impedance values from the bottom right corner of your travel impedance table.  This corner "
        "of values is made up of 4 columns and 4 rows, as pictured below."}},
  };
  return all;
}

}  // namespace

void OpenImpedanceExplanation(QWidget* page, const std::string& formName, std::function<void()> afterOk) {
  const auto& all = Explanations();
  // A linear search compares the std::string against each const char* key, and the first match
  // wins.
  const auto it = std::find_if(all.begin(), all.end(), [&](const Explanation& e) { return formName == e.form; });
  // For an unknown name the function returns quietly: no dialog opens and afterOk never runs.
  if (it == all.end()) return;
  auto* dialog = new ExplanationDialog(page, it->form, it->title);
  for (const char* text : it->paragraphs) dialog->AddParagraph(text);

  // The link handlers pass the dialog itself as the parent page, so the nested explanation opens
  // over this dialog. They pass no afterOk.
  if (formName == page_names::P7_17_1) {
    dialog->AddLink("Impedance files", [dialog] { OpenImpedanceExplanation(dialog, page_names::P7_17_1a); });
  } else if (formName == page_names::P7_17_2) {
    dialog->AddLink("Organize", [dialog] { OpenImpedanceExplanation(dialog, page_names::P7_17_2a); });
  } else if (formName == page_names::P7_17_2a) {
    // The P7_17_2a entry shows the matrix and the impedance file figures side by side, 48 px
    // apart, inside one container widget.
    auto* pictures = new QWidget(dialog);
    auto* row = new QHBoxLayout(pictures);
    row->setSpacing(48);
    row->addWidget(new MatrixFigure(MatrixFigure::Corner::None, pictures));
    row->addWidget(new ImpedanceFileFigure(pictures));
    dialog->AddWidget(pictures);
  } else if (formName == page_names::P7_30_1d) {
    dialog->AddWidget(new MatrixFigure(MatrixFigure::Corner::TopLeft, dialog));
  } else if (formName == page_names::P7_30_1e) {
    dialog->AddWidget(new MatrixFigure(MatrixFigure::Corner::BottomRight, dialog));
  }
  if (it->printable) {
    QObject::connect(dialog->AddPrintButton(), &QPushButton::clicked, dialog,
                     [dialog] { printing::ActivePagePrinter().PrintHelpPage(dialog); });
  }
  // The callback is tied to accepted with page as its context. It runs only when the dialog is
  // accepted, not when it is rejected, and only while page still exists.
  if (afterOk) QObject::connect(dialog, &QDialog::accepted, page, std::move(afterOk));
  dialog->OpenOverPage();
}

}  // namespace forecast::pages
