// Constraint types named in words, as batch and a sweep's members file give them.
#include "inputs/constraint_list.h"

#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace forecast {

// Each comma-separated item is trimmed and split on colons into exactly three parts.
// "3:household:2015" gives type 3, group "Household" and year 2015. The first bad item throws, so
// a list is returned only when every item is valid.
std::vector<ConstraintChoice> ParseConstraintList(const std::string& text) {
  std::vector<ConstraintChoice> choices;
  for (const std::string& item : platform::Split(text, ',')) {
    const std::vector<std::string> parts = platform::Split(platform::Trim(item), ':');
    const auto type = parts.size() == 3 ? platform::ParseWholeNumber(parts[0], 1, 4) : std::nullopt;
    const auto year = parts.size() == 3 ? platform::ParseWholeNumber(parts[2], 1000, 9999) : std::nullopt;
    if (!type || !year) {
      throw Failure("--constraints takes TYPE:GROUP:YEAR items separated by commas, TYPE 1 to 4, not \"" + item + "\".");
    }
    // The group is stored in its canonical spelling whatever case was typed, so later text
    // comparisons match.
    ConstraintChoice choice{.type = *type, .year = *year};
    if (platform::EqualsNoCase(parts[1], "Employee")) {
      choice.group = "Employee";
    } else if (platform::EqualsNoCase(parts[1], "Household")) {
      choice.group = "Household";
    } else {
      throw Failure("The group of a constraint is Employee or Household, not \"" + parts[1] + "\".");
    }
    choices.push_back(choice);
  }
  return choices;
}

}  // namespace forecast
