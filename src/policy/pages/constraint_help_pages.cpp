/*
 * Holds the text of the constraint help pages in one static table and shows it in two ways.
 * Registered as wizard pages, each entry becomes a ConstraintHelpPage whose OK shows the form
 * named in okShows. Opened through OpenConstraintHelp, the same entry fills an ExplanationDialog
 * over the widget that asked for it. Links inside an entry open another entry by form name, over
 * the current page or dialog, so help can be followed from one topic to the next. The printable
 * flag decides whether a print button is added.
 */
#include "policy/pages/constraint_help_pages.h"
#include "wizard/page_names.h"

#include "wizard/pages/explanation_dialog.h"
#include "wizard/pages/page_printer.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace forecast::pages {

namespace {

// A link line: the text shown and the form name of the help entry it opens, which FindHelp looks
// up.
struct HelpLink {
  const char* text;
  const char* form;
};

// One help page. form is both its registry name and its lookup key; okShows is the form that OK
// shows when the page is in the wizard; paragraphs come first in order, then links; printable adds
// a print button.
struct HelpContent {
  const char* form;
  const char* heading;
  std::vector<const char*> paragraphs;
  std::vector<HelpLink> links;
  const char* okShows;
  bool printable;
};

const std::vector<HelpContent>& HelpPages() {
  // A function-local static, so the table is built once on first use and lasts for the rest of the
  // program. Factories and pages keep references to its entries, which stay at fixed addresses
  // because the vector is const.
  static const std::vector<HelpContent> kPages = {
      {page_names::P7_5a,
       "Constraints",
       {"VORAN is capable of imposing four types of constraint on your model forecasts.  Constraints are used to "
        "control the number of employees and/or households that will locate in a specific zone(s).     "},
       {{"Type I: Set Employees and/or Households by Type and Zone", page_names::P7_5a_1},
        {"Type II: Set Total Employees and/or Households by Type and Zone", page_names::P7_5a_2},
        {"Type III: Maximum Employees and/or Households Set by Type and Zone", page_names::P7_5a_3},
        {"Type IV: Minimum Employees and/or Households Set by Type and Zone", page_names::P7_5a_4}},
       page_names::P7_5,
       false},
      {page_names::P7_5a_1,
       "Set Employees and/or Households by Type and Zone",
       {"A Type I constraint fixes the number of employees or households of one category in one zone for a forecast "
        "year. The model places exactly that number there and shares the rest of the region's growth among the other "
        "zones.",
        "Each row names the zone, the category (type) and the number."},
       {},
       page_names::P7_5a,
       true},
      {page_names::P7_5a_2,
       "Set Total Employees and/or Households by Type and Zone",
       {"A Type II constraint fixes the total number of employees or households of all categories in one zone. When "
        "one category of the zone also has a Type I constraint, the other categories are scaled so that the total is "
        "met.",
        "Each row names the zone and the total; there is no category."},
       {},
       page_names::P7_5a,
       true},
      {page_names::P7_5a_3,
       "Maximum Employees and/or Households Set by Type and Zone",
       {"A Type III constraint is a ceiling. It acts only when the forecast of the category in the zone would be "
        "higher than the number given; the excess goes to the other zones.",
        "Each row names the zone, the category (type) and the largest number allowed."},
       {},
       page_names::P7_5a,
       true},
      {page_names::P7_5a_4,
       "Minimum Employees and/or Households Set by Type and Zone",
       {"A Type IV constraint is a floor. It acts only when the forecast of the category in the zone would be lower "
        "than the number given; the zone then receives at least that number.",
        "Each row names the zone, the category (type) and the smallest number allowed."},
       {},
       page_names::P7_5a,
       true},
      {page_names::P7_5_1A,
       "An Example of Constraining Employees and/or Households by Type and Zone",
       {"A plant with 450 basic jobs opens in zone 3 in 2010. Answer Yes, check Employment Constraint for Year 2010 "
        "and enter one row: zone 3, type 1 (basic employment), value 450.",
        "The 2010 forecast then holds exactly 450 basic employees in zone 3."},
       {},
       page_names::P7_5_1,
       true},
      {page_names::P7_5_2A,
       "An Example of Constraining Total Employees and/or Households by Type and Zone",
       {"The plan for zone 9 allows 2,500 households in all by 2005. Answer Yes, check Household Constraint for Year "
        "2005 and enter one row: zone 9, value 2500. The grid shows no type column, since the total covers every "
        "household category."},
       {},
       page_names::P7_5_2,
       true},
      {page_names::P7_5_3A,
       "An Example of Setting Maximum Employees and/or Households by Type and Zone",
       {"Zoning limits retail in zone 5 to 800 employees. Answer Yes, check Employment Constraint for each year in "
        "which the limit holds and enter zone 5, type 2 (retail), value 800.",
        "For the later years the copy button brings the rows of the previous period forward."},
       {},
       page_names::P7_5_3,
       true},
      {page_names::P7_5_4A,
       "An Example of Setting Minimum Employees and/or Households by Type and Zone",
       {"A new residence hall keeps at least 40 student households in zone 2 from 2015. Answer Yes, check Household "
        "Constraint for Year 2015 and enter zone 2, type 6 (student households), value 40.",
        "If the model forecasts more than 40, the forecast stands; if fewer, zone 2 receives 40."},
       {},
       page_names::P7_5_4,
       true},
      {page_names::P7_5b,
       "Forecasting with Attractiveness Adjustments",
       {"Besides constraints, the forecast can make zones more or less attractive with K-factors, which carry into "
        "the forecast what the calibration of the region left unexplained: for each zone and category, K = (observed / "
        "estimated) raised to ATTEN_FACTOR, from the calibration's residuals, kept within 1/4 and 4 unless a zone needs more.",
        "The adjustment is made when you press GO on the File Check page, for employment and for households, as the "
        "tables EMP_ATRMOD and RES_ATRMOD of the region's input database set it: ATRMOD_RUN 0 leaves it out, "
        "ATTEN_FACTOR weakens or strengthens it, and INPUT_FILE1 to INPUT_FILE8 choose the categories it applies to.",
        "Unlike a constraint, a K-factor sets no number: the models still share the region's growth among the zones."},
       {},
       page_names::P7_5,
       false},
  };
  return kPages;
}

// A linear search that compares form names without regard to case, so a name asked for in other
// capitals still finds its entry. An unknown name gives null.
const HelpContent* FindHelp(const std::string& form) {
  for (const HelpContent& page : HelpPages()) {
    if (QString(page.form).compare(QString::fromStdString(form), Qt::CaseInsensitive) == 0) return &page;
  }
  return nullptr;
}

class ConstraintHelpPage : public Page {
 public:
  // Only okShows is kept, copied into a string; the rest of the content is read while building the
  // page.
  ConstraintHelpPage(AppServices& app, const HelpContent& content) : Page(app, content.form), okShows_(content.okShows) {
    // The look of every explanation: "HELP" at the top right, OK in place of Continue, no Exit.
    SetHeading("HELP", Qt::AlignRight | Qt::AlignVCenter);
    Content()->addStretch(1);
    AddTitle(content.heading);
    for (const char* paragraph : content.paragraphs) AddParagraph(paragraph);
    for (const HelpLink& link : content.links) {
      const std::string form = link.form;
      // Each link opens its target as a dialog over this page instead of navigating away, so the
      // wizard stays where it is.
      AddLink(link.text, [this, form] { OpenConstraintHelp(this, form); });
    }
    Content()->addStretch(2);
    UseButtons(false, true);
    ExitButton()->hide();
    ContinueButton()->setText("OK");
    ContinueButton()->setObjectName("cmdOK");
    if (content.printable) {
      connect(AddPrintButton(), &QPushButton::clicked, this, [this] { printing::ActivePagePrinter().PrintHelpPage(this); });
    }
    // OK navigates by form name to the page this help explains.
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { this->app().navigator.ShowForm(okShows_); });
  }

 private:
  std::string okShows_;
};

}  // namespace

// An unknown form name does nothing. Otherwise a new ExplanationDialog is filled from the entry
// and shown by OpenOverPage.
void OpenConstraintHelp(QWidget* over, const std::string& formName) {
  const HelpContent* content = FindHelp(formName);
  if (!content) return;
  auto* dialog = new ExplanationDialog(over, content->form, content->heading);
  for (const char* paragraph : content->paragraphs) dialog->AddParagraph(paragraph);
  for (const HelpLink& link : content->links) {
    const std::string form = link.form;
    // Nested links pass the dialog itself as the parent, so each help in a chain opens over the
    // one before it.
    dialog->AddLink(link.text, [dialog, form] { OpenConstraintHelp(dialog, form); });
  }
  if (content->printable) {
    QObject::connect(dialog->AddPrintButton(), &QPushButton::clicked, dialog,
                     [dialog] { printing::ActivePagePrinter().PrintHelpPage(dialog); });
  }
  dialog->OpenOverPage();
}

// Each factory captures a reference into the static table, which lasts as long as the program, so
// the reference stays valid whenever the page is built.
void RegisterConstraintHelpPages(PageFactories& factories) {
  for (const HelpContent& content : HelpPages()) {
    factories.Add(content.form, [&content](AppServices& app) { return new ConstraintHelpPage(app, content); });
  }
}

}  // namespace forecast::pages
