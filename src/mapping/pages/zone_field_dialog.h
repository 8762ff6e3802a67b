#pragma once

#include "platform/messages.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;

namespace forecast::mapping {

// Asks which field of the zone layer holds the zone number: the fields in
// their order, the suggested one (the field holding the zone numbers)
// preselected. Without one nothing is preselected, since any other field
// would be a guess, and the dialog says so. OK with an empty choice says so
// and stays open.
class ZoneFieldDialog : public QDialog {
 public:
  ZoneFieldDialog(const std::vector<std::string>& fields, platform::MessageSink& messages, QWidget* parent = nullptr,
                  const std::string& suggested = "");
  std::string Chosen() const { return chosen_; }
  QComboBox* FieldList() const { return list_; }

 private:
  void Choose();
  platform::MessageSink& messages_;
  QComboBox* list_;
  std::string chosen_;
};

}  // namespace forecast::mapping
