/*
 * Builds the constraint question pages P7_5 and P7_5_1 to P7_5_4 from one static table. Each page
 * is a Yes/No choice kept in session().constraintAnswers, indexed by type. P7_5 (type 0) either
 * starts the type pages, or clears every type and goes to P7_3. Each type page either clears its
 * type and moves on, or opens the year dialog for its type and moves on only when that dialog
 * continues. After the last type, ReviewConstraints walks the yearly summaries. Answers are saved
 * on Back and on Continue, so the choice shows again on return.
 */
#include "wizard/end_page_buttons.h"
#include "wizard/page_names.h"
#include "inputs/constraint_selection.h"
#include "policy/pages/constraint_dialogs.h"
#include "policy/pages/constraint_help_pages.h"
#include "policy/pages/constraint_pages.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

namespace forecast::pages {

namespace {

using policy::PageResult;

enum class Preselected { None, Yes, No };
// These are the stored answer codes. Any other value in constraintAnswers counts as not yet
// answered, and Answer falls back to the selection or the preselection.
constexpr std::int8_t kAnsweredYes = 1;
constexpr std::int8_t kAnsweredNo = 2;

// help is the form that every link of the page opens; back is the page that Back shows; links
// become link lines under the question.
struct QuestionContent {
  const char* form;
  int type;  // 0 for P7_5, which asks whether to constrain at all
  const char* heading;
  const char* question;
  Preselected preselected;
  std::vector<const char*> links;
  const char* help;
  const char* back;
};

const std::vector<QuestionContent>& Questions() {
  static const std::vector<QuestionContent> kQuestions = {
      {page_names::P7_5, 0, "Forecasting Constraints",
       "Using your agency's local planning knowledge, do you wish to impose employment and/or household location "
       "constraints during this model forecast? ",
       Preselected::No, {"location constraints"}, page_names::P7_5a, page_names::P7_13},
      {page_names::P7_5_1, 1, "Employees and/or Households Constrained by Type and Zone",
       "Do you wish to set an Absolute Employees and/or Households zonal constraint(s) to this model forecast?",
       Preselected::None, {"Absolute Employees", "and/or Households"}, page_names::P7_5_1A, page_names::P7_5},
      {page_names::P7_5_2, 2, "Total Employees and/or Households Constrained by Type and Zone",
       "Do you have any Total Constraints to add to this model forecast?", Preselected::None, {"Total Constraints"},
       page_names::P7_5_2A, page_names::P7_5_1},
      {page_names::P7_5_3, 3, "Maximum Employees and/or Households Set by Type and Zone",
       "Do you have any Maximum Category constraints to add to this model forecast?", Preselected::None,
       {"Maximum Category"}, page_names::P7_5_3A, page_names::P7_5_2},
      {page_names::P7_5_4, 4, "Minimum Employees and/or Households Set by Type and Zone",
       "Do you have any Minimum Category Constraints to add to this model forecast?", Preselected::None,
       {"Minimum Category"}, page_names::P7_5_4A, page_names::P7_5_3},
  };
  return kQuestions;
}

class ConstraintQuestionPage : public Page {
 public:
  ConstraintQuestionPage(AppServices& app, const QuestionContent& content) : Page(app, content.form), content_(content) {
    setWindowTitle("VORAN");
    Content()->addStretch(1);
    AddTitle(content.heading);
    AddParagraph(content.question);
    const std::string help = content.help;
    for (const char* link : content.links) AddLink(link, [this, help] { OpenConstraintHelp(this, help); });
    if (content.type == 0) {
      AddLink("Forecasting with Attractiveness Adjustments", [this] { OpenConstraintHelp(this, page_names::P7_5b); });
    }

    auto* options = new QHBoxLayout();
    yes_ = new QRadioButton("Yes", this);
    yes_->setObjectName("optAdd0");
    no_ = new QRadioButton("No", this);
    no_->setObjectName("optAdd1");
    auto* group = new QButtonGroup(this);
    group->addButton(yes_);
    group->addButton(no_);
    // With Preselected::None neither button is checked, so Continue refuses until the planner
    // picks one.
    const Preselected shown = Answer();
    yes_->setChecked(shown == Preselected::Yes);
    no_->setChecked(shown == Preselected::No);
    options->addStretch(1);
    options->addWidget(yes_);
    options->addSpacing(48);
    options->addWidget(no_);
    options->addStretch(1);
    Content()->addLayout(options);
    Content()->addStretch(2);

    UseButtons(true, true);
    connect(BackButton(), &QPushButton::clicked, this, [this] {
      KeepAnswer();
      this->app().navigator.ShowPage(content_.back);
    });
    connect(ContinueButton(), &QPushButton::clicked, this, [this] { Continue(); });
  }

 private:
  // The answer given before in this session; else Yes when constraints of the
  // type are chosen; else the page's own preselection. The four type pages
  // preselect alike, nothing: each type is the planner's own choice.
  Preselected Answer() {
    // The type is used directly as the index: 0 for P7_5, and 1 upward for the type pages.
    const auto given = session().constraintAnswers[static_cast<size_t>(content_.type)];
    if (given == kAnsweredYes) return Preselected::Yes;
    if (given == kAnsweredNo) return Preselected::No;
    if (content_.type > 0 && policy::TypeHasSelection(session(), content_.type)) return Preselected::Yes;
    return content_.preselected;
  }

  // The answer as the planner leaves the page, by Continue or by Back.
  void KeepAnswer() {
    // Nothing is stored while no option is checked, so leaving by Back before answering keeps the
    // fallback rules of Answer.
    if (yes_->isChecked() || no_->isChecked()) {
      session().constraintAnswers[static_cast<size_t>(content_.type)] = yes_->isChecked() ? kAnsweredYes : kAnsweredNo;
    }
  }

  void Continue() {
    if (!yes_->isChecked() && !no_->isChecked()) {
      app().messages.Show("You have not chosen an option. Please fix this.", kVoranTitle);
      return;
    }
    KeepAnswer();
    if (content_.type == 0) {
      if (yes_->isChecked()) {
        app().navigator.ShowPage(page_names::P7_5_1);
      } else {
        // No on P7_5 clears the saved selection of every type from 1 to kConstraintTypeCount, so
        // no constraints remain chosen.
        for (int type = 1; type <= policy::kConstraintTypeCount; ++type) policy::ClearConstraintType(session(), type);
        app().navigator.ShowPage(page_names::P7_3);
      }
      return;
    }
    if (no_->isChecked()) {
      policy::ClearConstraintType(session(), content_.type);
      Next();
      return;
    }
    // The QPointer guards the callback: if this page has been deleted by the time the year dialog
    // closes, the result is ignored.
    QPointer<ConstraintQuestionPage> self(this);
    ShowConstraintYears(app(), content_.type, [self](PageResult result) {
      if (!self) return;
      switch (result) {
        case PageResult::Exit: self->DefaultExit(); return;
        // Back returns to the page before the year choice: this question, answered as it was.
        case PageResult::Back: return;
        case PageResult::Continue: self->Next(); return;
      }
    });
  }

  void Next() {
    // Questions() lists P7_5 at index 0 and type n at index n, so type + 1 is the next type's
    // page; for example, type 2 gives index 3, P7_5_3. The last type goes to the review instead.
    if (content_.type < policy::kConstraintTypeCount) {
      // P7_5_4 has no page name of its own in the registry: ask for the form.
      app().navigator.ShowForm(Questions()[static_cast<size_t>(content_.type + 1)].form);
      return;
    }
    QPointer<ConstraintQuestionPage> self(this);
    // Back on the first summary returns here; Exit leaves as this page's Exit does.
    ReviewConstraints(app(), [self](PageResult result) {
      if (self && result == PageResult::Exit) self->DefaultExit();
    });
  }

  // This is a reference into the static table, which lasts for the whole program.
  const QuestionContent& content_;
  QRadioButton* yes_ = nullptr;
  QRadioButton* no_ = nullptr;
};

}  // namespace

// Registers the five question pages, then the help pages, in the same factories.
void RegisterConstraintPages(PageFactories& factories) {
  for (const QuestionContent& content : Questions()) {
    factories.Add(content.form, [&content](AppServices& app) { return new ConstraintQuestionPage(app, content); });
  }
  RegisterConstraintHelpPages(factories);
}

}  // namespace forecast::pages
