#pragma once
// Constraint types chosen in words, as batch's --constraints and a sweep's members file give them.

#include <string>
#include <vector>

namespace forecast {

// A constraint type chosen for a group and a forecast year.
struct ConstraintChoice {
  int type = 0;       // 1..4
  std::string group;  // "Employee" or "Household"
  int year = 0;
};

// "1:Employee:2010,3:Household:2015"; a Failure naming a bad item.
std::vector<ConstraintChoice> ParseConstraintList(const std::string& text);

}  // namespace forecast
