/*
 * Keeps one set of typed control values per file of the chain in session.enteredImpedanceValues,
 * in the slot given by currentPeriodIndex. StoreControlValues stores a set only when every box is
 * filled, and StoredControlValues reads the same slot back for the pages.
 */
#include "impedance/control_values.h"

#include "platform/text.h"

namespace forecast::impedance {

namespace {

// Whitespace-only text counts as blank, so "  " is reported as missing.
bool Blank(const std::string& text) { return platform::Trim(text).empty(); }

bool ValidFile(const ImpedanceSession& session) {
  // Slot 0 is never used: the chain's first file is index 1, so a vector of size 3 serves files 1
  // and 2.
  return session.currentPeriodIndex >= 1 &&
         session.currentPeriodIndex < static_cast<int>(session.enteredImpedanceValues.size());
}

}  // namespace

std::optional<std::string> FirstMissingControlValue(const ImpedanceControlValues& values) {
  if (Blank(values.average)) return "Please enter a value for Average Zone-to-Zone Travel Impedance.";
  if (Blank(values.smallest)) return "Please enter a value for Smallest Zone-to-Zone Travel Impedance.";
  if (Blank(values.largest)) return "Please enter a value for Largest Zone-to-Zone Travel Impedance.";
  for (size_t k = 0; k < 16; ++k) {
    if (Blank(values.top[k])) return "Please enter a value for Top 4x4 Zone-to-Zone Travel Impedance Matrix.";
    if (Blank(values.bottom[k])) return "Please enter a value for Bottom 4x4 Zone-to-Zone Travel Impedance Matrix.";
  }
  return std::nullopt;
}

std::optional<std::string> StoreControlValues(ImpedanceSession& session, const ImpedanceControlValues& values) {
  if (auto missing = FirstMissingControlValue(values)) return missing;
  // When the index has no slot, nothing is stored, yet no message is returned.
  if (ValidFile(session)) session.enteredImpedanceValues[static_cast<size_t>(session.currentPeriodIndex)] = values;
  return std::nullopt;
}

ImpedanceControlValues StoredControlValues(const ImpedanceSession& session) {
  // Outside that range a default set is returned, which the pages show as empty boxes.
  return ValidFile(session) ? session.enteredImpedanceValues[static_cast<size_t>(session.currentPeriodIndex)]
                            : ImpedanceControlValues{};
}

}  // namespace forecast::impedance
