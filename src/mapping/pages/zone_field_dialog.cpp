/*
 * Asks for the zone layer's field that holds the zone numbers by listing the offered fields, in
 * their order, in one combo box. The suggested field is preselected by exact text. When there is
 * no suggestion, or it is not in the list, nothing is selected and a note under the list says so.
 * OK goes through Choose, which keeps the dialog open on an empty choice. Otherwise Choose stores
 * the text and accepts. The caller reads Chosen() after exec(); it stays empty after Cancel.
 */
#include "mapping/pages/zone_field_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forecast::mapping {

ZoneFieldDialog::ZoneFieldDialog(const std::vector<std::string>& fields, platform::MessageSink& messages,
                                 QWidget* parent, const std::string& suggested)
    : QDialog(parent), messages_(messages) {
  setObjectName("SelectZoneForm");
  setWindowTitle("VORAN: zone field of Zone.shp");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(14);
  auto* question = new QLabel("Select the shapefile field that contains the zone number", this);
  question->setObjectName("paragraph");
  layout->addWidget(question);
  list_ = new QComboBox(this);
  list_->setObjectName("FieldName");
  for (const std::string& field : fields) list_->addItem(QString::fromStdString(field));
  // An empty suggestion skips the search; findText gives -1 when the suggestion is not among the
  // fields, and index -1 leaves the box with no current item, so its text is empty.
  const int suggestedIndex = suggested.empty() ? -1 : list_->findText(QString::fromStdString(suggested), Qt::MatchExactly);
  list_->setCurrentIndex(suggestedIndex);
  layout->addWidget(list_);
  if (suggestedIndex < 0) {
    auto* note = new QLabel("No field holds every zone number of the region: choose the field that should.", this);
    note->setObjectName("paragraph");
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("cmdOkayButton");
  ok->setDefault(true);
  buttons->addWidget(ok);
  // Cancel (or Escape) gives the map up for now; it is no error.
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // OK is routed through Choose rather than straight to accept, so an empty selection cannot close
  // the dialog.
  connect(ok, &QPushButton::clicked, this, [this] { Choose(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ZoneFieldDialog::Choose() {
  const std::string text = list_->currentText().trimmed().toStdString();
  if (text.empty()) {
    messages_.Show("cmdOkayButton_Click: You must specify the shapefile field that contains zone names.", "");
    return;
  }
  // chosen_ is set only here, just before accept, so a rejected dialog always reports an empty
  // choice.
  chosen_ = text;
  accept();
}

}  // namespace forecast::mapping
