#pragma once
// Reading lines 2 to 6 of the EMPAL and DRAM cards.

#include <string>
#include <utility>
#include <vector>

#include "models/card_reader.h"

namespace forecast::models {

// Lines 2 to 6 of the EMPAL and DRAM cards: title, run line, the category
// names of both kinds and the years of the period.
struct CardPreamble {
  std::string title;
  std::string runLine;
  std::vector<std::string> employmentNames;
  std::vector<std::string> householdNames;
  int startYear = 0;
  int endYear = 0;
};

CardPreamble ReadCardPreamble(CardReader& reader, int employmentCategories, int householdCategories);

// The next 5-character header field as a zone count (at least 1).
int ReadZoneCount(CardLine& header);
// The next 5-character header field as a count of "employment" or "household" categories (1 to 8).
int ReadCategoryCount(CardLine& header, const std::string& kind);

// Which category count the header line of a card gives first.
enum class FirstCount { Employment, Households };

// The header line of an EMPAL or DRAM card, read past the zone count and the
// two category counts into the card; the rest of the line is the card's own.
template <class Card>
CardLine ReadCardHeader(CardReader& reader, Card& card, FirstCount first) {
  CardLine header = reader.Next("the header line");
  card.zoneCount = ReadZoneCount(header);
  if (first == FirstCount::Employment) {
    card.employmentCategories = ReadCategoryCount(header, "employment");
    card.householdCategories = ReadCategoryCount(header, "household");
  } else {
    card.householdCategories = ReadCategoryCount(header, "household");
    card.employmentCategories = ReadCategoryCount(header, "employment");
  }
  return header;
}

}  // namespace forecast::models
