#pragma once
// The header switches of a card, as written and as numbers.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "models/card_reader.h"

namespace forecast::models {

// One header switch of a card, as written and as a number where it is one.
struct CardSwitch {
  std::string name;
  std::string text;             // blanks trimmed; empty for a blank field
  std::optional<double> value;  // nothing for a blank or non-numeric field
};

class CardSwitches {
 public:
  // Reads the next fields of the header, one per name with its width.
  void Read(CardLine& header, const std::vector<std::pair<std::string, size_t>>& fields);

  // The switch's number; the fallback when it is blank, not a number or not read.
  double Value(const std::string& name, double fallback) const;
  // "NAME value" pairs in card order, for the report.
  std::string Text() const;
  // One warning per switch of these names that is written but is not a
  // number: the programs take it as blank.
  std::vector<std::string> UnreadableSwitchWarnings(const std::vector<std::string>& names, const std::string& cardName) const;
  // One warning per switch that these programs have no use for and that is
  // set to something other than one of its neutral values.
  std::vector<std::string> UnusedSwitchWarnings(const std::vector<std::pair<std::string, std::vector<double>>>& neutral,
                                                const std::string& cardName) const;

 private:
  const CardSwitch* Find(const std::string& name) const;
  std::vector<CardSwitch> switches_;
};

}  // namespace forecast::models
