// Writing ATRMOD.CRD, the attractiveness-modification card.
#include "inputs/card_lines.h"
#include "inputs/card_text.h"
#include "inputs/data_file_catalogue.h"
#include "inputs/model_cards.h"

namespace forecast::inputs {

namespace {

// EMP and RES each get one line from that side's switches and category count; any other side gets
// no line. Every side ends with an empty line.
void AppendAtrmodCard(const ForecastInputs& session, std::string_view side, std::vector<std::string>& lines) {
    const bool employment = side == "EMP";
    if (employment || side == "RES") {
      const TextRecord& switches = employment ? session.empAtrmodParameters : session.resAtrmodParameters;
      const int categories = employment ? session.regionSettings.empCategoryCount : session.regionSettings.hhCategoryCount;
      // Fixed-width, right-aligned fields: zone count, five switches and the category count at 4
      // columns each, then the attenuation factor at 7; a zone count of 250 becomes " 250".
      std::string line = PadLeft(session.regionSettings.zoneCount, 4) + PadLeft(switches.Get("ATRMOD_RUN"), 4) +
                         PadLeft(switches.Get("RES_4_DRAM"), 4) + PadLeft(std::to_string(categories), 4) +
                         PadLeft(switches.Get("RES_SOURCE"), 4) + PadLeft(switches.Get("MOD_PROCEDURE"), 4) +
                         PadLeft(switches.Get("ATTEN_FACTOR"), 7);
      // The eight input-file switches take 4 columns each, except the eighth, which takes 5: 33
      // columns in all.
      for (int k = 1; k <= 8; ++k) line += PadLeft(switches.Get("INPUT_FILE" + std::to_string(k)), k < 8 ? 4 : 5);
      lines.push_back(line);
    }
    lines.emplace_back();
}

}  // namespace

void WriteAtrmodCard(CardContext& context, std::string_view side) {
  const ForecastInputs& session = context.session;
  const std::string what = "ATRMOD card for the side " + std::string(side);
  card::WriteCard(FilePath(session.appFolder, files::kAtrmodCard), what,
                  [&](std::vector<std::string>& lines) { AppendAtrmodCard(session, side, lines); });
}

// Returns the same lines the card would hold, without writing a file.
std::vector<std::string> AtrmodCardLines(const ForecastInputs& session, std::string_view side) {
  std::vector<std::string> lines;
  AppendAtrmodCard(session, side, lines);
  return lines;
}

}  // namespace forecast::inputs
