// The header switches of a card, as written and as numbers.
#include "models/card_switches.h"

#include <algorithm>

#include "platform/number_text.h"

namespace forecast::models {

// Fields are taken in the given order from the header's current position. Each switch keeps its
// text even when it is not a number, so the report and the warnings can quote what the card says.
void CardSwitches::Read(CardLine& header, const std::vector<std::pair<std::string, size_t>>& fields) {
  for (const auto& [name, width] : fields) {
    CardSwitch s;
    s.name = name;
    s.text = header.Text(width);
    s.value = platform::ParseNumber(s.text);
    switches_.push_back(std::move(s));
  }
}

// Linear search; if a name was read twice, the first is found.
const CardSwitch* CardSwitches::Find(const std::string& name) const {
  for (const CardSwitch& s : switches_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Blank, non-numeric and unread switches all give the fallback; UnreadableSwitchWarnings is what
// tells the non-numeric case apart.
double CardSwitches::Value(const std::string& name, double fallback) const {
  const CardSwitch* s = Find(name);
  return s != nullptr && s->value ? *s->value : fallback;
}

std::string CardSwitches::Text() const {
  std::string text;
  // Pairs are joined with ", ", and a blank field is shown as "(blank)".
  for (const CardSwitch& s : switches_) text += (text.empty() ? "" : ", ") + s.name + " " + (s.text.empty() ? "(blank)" : s.text);
  return text;
}

std::vector<std::string> CardSwitches::UnreadableSwitchWarnings(const std::vector<std::string>& names, const std::string& cardName) const {
  std::vector<std::string> warnings;
  for (const std::string& name : names) {
    const CardSwitch* s = Find(name);
    // Only text that was written but failed to parse warns. A blank field is silent, and so is a
    // name that was never read.
    if (s != nullptr && !s->text.empty() && !s->value) {
      warnings.push_back(cardName + " sets " + name + " to " + s->text + ", which is not a number; it is taken as blank.");
    }
  }
  return warnings;
}

std::vector<std::string> CardSwitches::UnusedSwitchWarnings(const std::vector<std::pair<std::string, std::vector<double>>>& neutral,
                                                            const std::string& cardName) const {
  std::vector<std::string> warnings;
  for (const auto& [name, values] : neutral) {
    const CardSwitch* s = Find(name);
    // An unread or blank switch needs no warning.
    if (s == nullptr || s->text.empty()) continue;
    // Uses exact equality with the listed values. Non-numeric text is never neutral, so it warns
    // here as well.
    const bool isNeutral = s->value && std::find(values.begin(), values.end(), *s->value) != values.end();
    if (isNeutral) continue;
    std::string allowed;
    // Neutral values are listed in their given order, joined with " or ".
    for (double v : values) allowed += (allowed.empty() ? "" : " or ") + platform::FormatShortestPlain(v);
    warnings.push_back(cardName + " sets " + name + " to " + s->text + ", which these models have no use for; it is left out of the forecast (" +
                       allowed + " leaves it out without this warning).");
  }
  return warnings;
}

}  // namespace forecast::models
