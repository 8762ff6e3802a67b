// Reading DRAM.CRD, the household allocation card.
#include "models/dram_card_reader.h"

#include <algorithm>
#include <cmath>

#include "models/card_switches.h"
#include "platform/text.h"

namespace forecast::models {

namespace {

// The employment group lines are nine right-justified whole numbers of three
// characters each: a count and eight category numbers (00 for none).
bool IsGroupLine(const std::string* text) {
  if (text == nullptr) return false;
  // A null pointer, meaning there is no line left to peek at, is never a group line.
  const std::string line = text->substr(0, text->find_last_not_of(' ') + 1);
  if (line.size() != 27) return false;
  for (size_t start = 0; start < 27; start += 3) {
    const std::string field = platform::ColumnText(line, start, 3);
    // Each three-column field must give non-empty text made only of digits and minus signs, so a
    // blank field or a letter anywhere rejects the whole line.
    if (field.empty() || field.find_first_not_of("-0123456789") != std::string::npos) return false;
  }
  return true;
}

// The group size is read and discarded. Of the eight category numbers, only those from 1 to
// employmentCategories are kept, so 00 and out-of-range numbers drop silently. For example, "  3
// 1  4  7  0  0  0  0  0" with 5 employment categories gives {1, 4}.
std::vector<int> ReadGroup(CardLine line, int employmentCategories) {
  line.Integer(3, "the size of an employment group");
  std::vector<int> categories;
  for (int i = 0; i < 8; ++i) {
    const int category = line.Integer(3, "a category of an employment group");
    if (category >= 1 && category <= employmentCategories) categories.push_back(category);
  }
  return categories;
}

// Reads count fields of the given width and names each one "what k", with a 1-based k, for error
// messages. A count of zero or less gives an empty row.
std::vector<double> ReadRow(CardLine line, int count, size_t width, const std::string& what) {
  std::vector<double> values;
  for (int k = 1; k <= count; ++k) values.push_back(line.Number(width, what + " " + std::to_string(k)));
  return values;
}

}  // namespace

DramCard ParseDramCard(const std::vector<std::string>& lines, const std::string& fileName) {
  CardReader reader(fileName, lines);
  DramCard card;
  CardLine header = ReadCardHeader(reader, card, FirstCount::Households);
  CardSwitches switches;
  // The header is read in column order: TRIP_GEN, then the constraint code, then the remaining
  // switches. Moving one of these reads would shift every field after it.
  switches.Read(header, {{"TRIP_GEN", 5}});
  card.constraintCode = header.IntegerOr(5, "the constraint code", 0);
  switches.Read(header, {{"IFKK", 5}, {"IFLAND", 5}, {"KFAC_ATT", 5}, {"IEQSLN", 5}, {"LUIT", 5}, {"ITRHH", 5}, {"BET4", 7}, {"ILAGV", 4},
                         {"IEXTV", 4}, {"HHLEAVE", 6}});
  card.switches = switches.Text();
  // The second argument of Value is the value a blank field takes, and these match the defaults in
  // DramSwitches.
  card.use.householdsFromJobs = switches.Value("TRIP_GEN", 0) != 0;
  card.use.useKFactors = switches.Value("IFKK", 1) != 0;
  card.use.kFactorsInAttractiveness = switches.Value("KFAC_ATT", 1) != 0;
  card.use.landConsumption = switches.Value("IFLAND", 1) != 0;
  // LUIT is floored and then clamped to 1..10: 2.7 gives 2, 0 gives 1 and 15 gives 10.
  card.use.landUseIterations = static_cast<int>(std::clamp(std::floor(switches.Value("LUIT", 1)), 1.0, 10.0));
  card.use.servingJobsPower = switches.Value("BET4", 0);
  card.use.lagHouseholds = switches.Value("ILAGV", 1) != 0;
  // HHLEAVE is a share, so it is clamped to 0..1. A blank field gives kMostHouseholdsLeaving.
  card.use.mostLeaving = std::clamp(switches.Value("HHLEAVE", kMostHouseholdsLeaving), 0.0, 1.0);
  // Only the switches whose values are used are checked for readability. IEQSLN, ITRHH and IEXTV
  // are instead warned about when set to anything but 0.
  card.warnings = switches.UnreadableSwitchWarnings({"TRIP_GEN", "IFKK", "IFLAND", "KFAC_ATT", "LUIT", "BET4", "ILAGV", "HHLEAVE"}, fileName);
  for (const std::string& warning : switches.UnusedSwitchWarnings({{"IEQSLN", {0}}, {"ITRHH", {0}}, {"IEXTV", {0}}}, fileName)) {
    card.warnings.push_back(warning);
  }

  card.preamble = ReadCardPreamble(reader, card.employmentCategories, card.householdCategories);
  const int nh = card.householdCategories;
  const int ne = card.employmentCategories;

  for (int h = 1; h <= nh; ++h) {
    card.coefficients.push_back(ReadCoefficientLine<DramCoefficients>(
        reader, "household", h,
        {{&DramCoefficients::alpha, "Alpha", 15}, {&DramCoefficients::beta, "Beta", 10},
         {&DramCoefficients::vacDev, "VacDev", 10}, {&DramCoefficients::perDev, "PerDev", 10},
         {&DramCoefficients::resLand, "ResLand", 10}}));
  }
  // Each category's nh mix exponents may span two lines. HH1 to HH5 sit on the first line, with
  // HH1 15 columns wide and the rest 10. From HH6 on, a second line is read whose first field is
  // again 15 wide. With nh = 8, HH6 to HH8 fill the second line; with nh of 5 or less no second
  // line is read.
  for (int h = 1; h <= nh; ++h) {
    const std::string of = " of household category " + std::to_string(h);
    CardLine line = reader.Next("the household coefficients" + of);
    // The loop above pushed nh entries, so index h - 1 is always in range here.
    std::vector<double>& mix = card.coefficients[static_cast<size_t>(h - 1)].householdMix;
    for (int k = 1; k <= nh; ++k) {
      if (k == 6) line = reader.Next("the second line of household coefficients" + of);
      mix.push_back(line.Number(k == 1 || k == 6 ? 15 : 10, "HH" + std::to_string(k) + of));
    }
  }
  for (int h = 1; h <= nh; ++h) {
    CardLine line = reader.Next("LagHH of household category " + std::to_string(h));
    // A blank LagHH line is rejected outright instead of being read as zero.
    if (line.IsBlank()) throw line.Error("household category " + std::to_string(h) + " has no LagHH");
    card.coefficients[static_cast<size_t>(h - 1)].lagHH = line.Number(15, "LagHH of household category " + std::to_string(h));
  }
  // The calibration report holds 19 fields of 10 columns over three lines (7, 6 and 6). They are
  // kept as text, verbatim.
  for (int count : {7, 6, 6}) {
    CardLine line = reader.Next("the calibration report values");
    for (int i = 0; i < count; ++i) card.regressionValues.push_back(line.Text(10));
  }

  // The two group lines are optional and are recognised by layout alone, because Peek does not
  // consume the line. If the first one is present, the second must follow. Otherwise both groups
  // stay empty and hasGroups stays false.
  if (IsGroupLine(reader.Peek())) {
    card.firstGroup = ReadGroup(reader.Next("the first employment group"), ne);
    if (!IsGroupLine(reader.Peek())) {
      throw reader.Next("the second employment group").Error("the second employment group line is not in its layout");
    }
    card.secondGroup = ReadGroup(reader.Next("the second employment group"), ne);
    card.hasGroups = true;
  }

  card.unemploymentRates = ReadRow(reader.Next("the unemployment rates"), ne, 8, "the unemployment rate of employment category");
  card.workersPerHousehold = ReadRow(reader.Next("the workers per household"), nh, 8, "the workers per household of household category");
  for (int e = 1; e <= ne; ++e) {
    card.conversion.push_back(ReadRow(reader.Next("conversion row " + std::to_string(e)), nh, 8,
                                      "households per employee of category " + std::to_string(e) + ", household category"));
    // Zero conversion values are accepted; only negative ones stop the read.
    for (double value : card.conversion.back()) {
      if (value < 0) throw ModelInputError(fileName + ": conversion row " + std::to_string(e) + " holds a negative value.");
    }
  }
  CardLine commuting = reader.Next("the commuting line");
  // Blank commuting fields read as 0.
  card.netCommutationRate = commuting.NumberOr(10, "the net commutation rate", 0);
  card.rjpeOption = commuting.NumberOr(10, "the RJPE option", 0);
  CardLine population = reader.Next("the projected population");
  card.projectedPopulation = population.Number(15, "the projected population");
  // A projected population of zero or below is rejected.
  if (card.projectedPopulation <= 0) throw population.Error("the projected population must be above zero");

  // How many constraint blocks follow, and their layout, is set by the constraint code read from
  // the header, across nh household categories.
  card.constraints = ReadConstraintBlocks(reader, card.constraintCode, nh);
  return card;
}

}  // namespace forecast::models
