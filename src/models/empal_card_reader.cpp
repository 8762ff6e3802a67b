// Reading EMPAL.CRD, the employment allocation card.
#include "models/empal_card_reader.h"

#include "models/card_switches.h"

namespace forecast::models {

EmpalCard ParseEmpalCard(const std::vector<std::string>& lines, const std::string& fileName) {
  CardReader reader(fileName, lines);
  EmpalCard card;
  CardLine header = ReadCardHeader(reader, card, FirstCount::Employment);
  // Unlike the DRAM card, the constraint code comes straight after the header counts, before any
  // switch. Reading the switches first would shift every field.
  card.constraintCode = header.IntegerOr(5, "the constraint code", 0);
  CardSwitches switches;
  switches.Read(header, {{"IFKFAC", 5}, {"AKFAC", 5}, {"IEX", 4}, {"NVARX1", 4}, {"NVARX2", 4}, {"NDAT1", 4}, {"NDAT2", 4}, {"NDAT3", 4},
                         {"NDAT4", 4}, {"NDAT5", 4}, {"NDAT6", 4}, {"NDAT7", 4}, {"NDAT8", 4}});
  card.switches = switches.Text();
  // IFKFAC and AKFAC both take 1 when blank, so K-factors are used and enter unpowered by default.
  card.useKFactors = switches.Value("IFKFAC", 1) != 0;
  card.kFactorPower = switches.Value("AKFAC", 1);
  // The programs always read all their data: the data switches only matter when they ask for something else.
  std::vector<std::pair<std::string, std::vector<double>>> neutral = {{"IEX", {0}}, {"NVARX1", {0, 1}}, {"NVARX2", {0, 1}}};
  // NDAT1 to NDAT8 are neutral at 0 or 1; any other value draws a warning.
  for (int k = 1; k <= 8; ++k) neutral.push_back({"NDAT" + std::to_string(k), {0, 1}});
  // Only IFKFAC and AKFAC are checked for readability, because only their values are used.
  card.warnings = switches.UnreadableSwitchWarnings({"IFKFAC", "AKFAC"}, fileName);
  for (const std::string& warning : switches.UnusedSwitchWarnings(neutral, fileName)) card.warnings.push_back(warning);

  card.preamble = ReadCardPreamble(reader, card.employmentCategories, card.householdCategories);

  for (int k = 1; k <= card.employmentCategories; ++k) {
    card.coefficients.push_back(ReadCoefficientLine<EmpalCoefficients>(
        reader, "employment", k,
        {{&EmpalCoefficients::alpha, "Alpha", 8}, {&EmpalCoefficients::beta, "Beta", 8},
         {&EmpalCoefficients::emp, "Emp", 8}, {&EmpalCoefficients::land, "Land", 8},
         {&EmpalCoefficients::lambda, "Lambda", 8}}));
  }

  // All projections sit on one line in 10-column fields, one per employment category. Zero is
  // accepted; negative values stop the read.
  CardLine projections = reader.Next("the projection line");
  for (int k = 1; k <= card.employmentCategories; ++k) {
    const double jobs = projections.Number(10, "the projection of employment category " + std::to_string(k));
    if (jobs < 0) throw projections.Error("the projection of employment category " + std::to_string(k) + " is negative");
    card.projections.push_back(jobs);
  }

  // Constraint blocks follow the projections, their layout set by the constraint code, across the
  // employment categories.
  card.constraints = ReadConstraintBlocks(reader, card.constraintCode, card.employmentCategories);
  return card;
}

}  // namespace forecast::models
