/*
 * Turns the session's current impedance year into the user's file caption as a QString, for the
 * impedance pages to display.
 */
#include "impedance/pages/impedance_captions.h"

#include "impedance/impedance_files.h"
#include "impedance/year_choice.h"

namespace forecast::pages {

QString CurrentFileCaption(const SessionState& session) {
  return QString::fromStdString(impedance::UserImpedanceFileCaption(impedance::CurrentImpedanceYear(session)));
}

}  // namespace forecast::pages
