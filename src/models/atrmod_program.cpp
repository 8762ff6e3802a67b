// ATRMODT, the attractiveness-modification program.
#include "models/atrmod_program.h"

#include "models/model_file_names.h"
#include "models/model_files.h"
#include "models/model_program.h"
#include "models/report_lines.h"
#include "models/residual_file.h"
#include "models/result_sense.h"
#include "platform/app_path.h"
#include "platform/number_text.h"

namespace forecast::models {

// Builds the report lines: the card's settings, the formula and the rule for the limit, one row
// per category summary, and the output file named for the card's side.
std::vector<std::string> AtrmodReport(const AtrmodCard& card, const AttractivenessModification& result) {
  ReportLines report;
  const bool employment = card.side == KFactorSide::Employment;
  report.Line(std::string("ATRMOD attractiveness modification, ") + (employment ? "employment" : "households"));
  report.Line("Zones: " + std::to_string(card.zoneCount) + "   Categories: " + std::to_string(card.categoryCount));
  report.Line("ATRMOD_RUN " + std::to_string(card.run) + "   RES_4_DRAM " + std::to_string(static_cast<int>(card.side)) +
              "   ATTEN_FACTOR " + platform::FormatShortestPlain(card.attenuation) + "   RES_SOURCE " + card.residualSource + " and MOD_PROCEDURE " +
              card.procedure + " (recorded, not used)");
  report.Line("K = (observed / estimated) ^ ATTEN_FACTOR, kept within 1/L and L; 1 where the estimate is 0 or the zone is not in the file.");
  report.Line("L is " + platform::FormatShortestPlain(kHighestKFactor) + ", or the smallest of 16, 64, 256, ... (powers of 4) up to " +
              platform::FormatShortestPlain(kWidestKFactorLimit) + " that holds every zone observed above 0.");
  report.Heading("K-factors by category");
  const std::vector<size_t> widths = {10, 30, 8, 8, 8, 10, 10};
  report.Row({"Category", "Residual file", "Zones", "Bounded", "L", "Smallest", "Largest"}, widths);
  // Row k is category k+1. A category skipped because ATRMOD_RUN or its INPUT_FILE is 0 still gets
  // a row, showing 0 zones, limit 4 and factors of 1.
  for (size_t k = 0; k < result.categories.size(); ++k) {
    const KFactorCategorySummary& s = result.categories[k];
    report.Row({std::to_string(k + 1), s.source, std::to_string(s.zonesRead), std::to_string(s.zonesBounded), platform::FormatShortestPlain(s.limit), platform::FormatFixedHalfEven(s.smallest, 4),
                platform::FormatFixedHalfEven(s.largest, 4)},
               widths);
  }
  report.Heading("Output");
  report.Line(std::string(KFactorFileName(card.side)) + ": K-factors of " + std::to_string(card.categoryCount) + " categories in " +
              std::to_string(card.zoneCount) + " zones.");
  return report.Lines();
}

void RunAtrmodProgram(const std::filesystem::path& folder) {
  // The card says which side's file is the output; the other side's file stays.
  std::vector<std::string> outputs = {names::kAtrmodReport};
  RunModelStep(folder, outputs, [&] {
    const std::vector<std::string> cardLines = ReadInputLines(folder, names::kAtrmodCard);
    const AtrmodCard card = ParseAtrmodCard(cardLines, names::kAtrmodCard);
    const std::string output = KFactorFileName(card.side);
    // The old output of this side is removed first, so a run that fails leaves no earlier K-factor
    // file of this side behind.
    RemoveOutput(folder, output);
    // Finite but huge inputs are named before they are used; each residual
    // file is checked as it is read.
    InputExtremes inputs;
    inputs.AddCardLines(names::kAtrmodCard, cardLines);
    RequireSensibleInputs(inputs);
    // ModifyAttractiveness calls this for each residual file it needs. A missing file gives
    // nothing, so the caller can try its fallback name. A file that is found is parsed here so
    // that its numbers join inputs and are checked at once.
    const auto lookup = [&](const std::string& name) -> std::optional<std::vector<std::string>> {
      if (!platform::FindChild(folder, name)) return std::nullopt;
      std::vector<std::string> lines = ReadInputLines(folder, name);
      inputs.Add(ParseResidualLines(lines, name), name);
      RequireSensibleInputs(inputs);
      return lines;
    };
    try {
      const AttractivenessModification result = ModifyAttractiveness(card, lookup);
      // The table is checked against the extremes of everything read, so a result beyond sense is
      // refused before it is written.
      RequireSensible(result.table, output, inputs);
      WriteKFactorTable(folder / output, result.table);
      WriteOutputLines(folder / names::kAtrmodReport, AtrmodReport(card, result));
    } catch (...) {
      RemoveOutput(folder, output);
      throw;
    }
  });
}

}  // namespace forecast::models
