// Reading lines 2 to 6 of the EMPAL and DRAM cards.
#include "models/card_preamble.h"

#include "models/binary_file_format.h"
#include "platform/text.h"

namespace forecast::models {

namespace {
// Each name takes 8 columns of the same line, read left to right; for 3 categories the names come
// from columns 1–8, 9–16 and 17–24, blanks trimmed.
std::vector<std::string> ReadNames(CardLine line, int count) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(line.Text(8));
  return names;
}
}  // namespace

// Takes the next five lines in fixed order: title, run line, employment names, household names,
// years. If the card ends early, Next throws and names the line it expected. The category counts
// must come from the header, which is read first.
CardPreamble ReadCardPreamble(CardReader& reader, int employmentCategories, int householdCategories) {
  CardPreamble preamble;
  preamble.title = platform::Trim(reader.Next("the title line").FullText());
  preamble.runLine = platform::Trim(reader.Next("the run line").FullText());
  preamble.employmentNames = ReadNames(reader.Next("the employment category names"), employmentCategories);
  preamble.householdNames = ReadNames(reader.Next("the household category names"), householdCategories);
  CardLine years = reader.Next("the years line");
  preamble.startYear = years.Integer(10, "the start year of the period");
  preamble.endYear = years.Integer(10, "the end year of the period");
  // Equal years are refused as well, so a period of zero length never gets past this point.
  if (preamble.endYear <= preamble.startYear) throw years.Error("the period must end after it starts");
  return preamble;
}

// Integer already refuses blanks, fractions and magnitudes over 1e9, so only the range is left to
// check; the check comes before any storage is sized by the count.
int ReadZoneCount(CardLine& header) {
  const int zones = header.Integer(5, "the zone count");
  // Refused before anything is sized by it.
  if (zones < 1 || zones > static_cast<int>(kMaxZones)) {
    throw header.Error("the zone count must be 1 to " + std::to_string(kMaxZones) + ", not " + std::to_string(zones));
  }
  return zones;
}

int ReadCategoryCount(CardLine& header, const std::string& kind) {
  const int count = header.Integer(5, "the " + kind + " category count");
  // The upper limit 8 equals kMaxCategories, the bound that binary file headers are held to.
  if (count < 1 || count > 8) throw header.Error("the number of " + kind + " categories must be 1 to 8, not " + std::to_string(count));
  return count;
}

}  // namespace forecast::models
