/*
 * Judges whether the models hold the region's base year and words the result for the planner.
 * MeasureRegionFit loads one held period, reads the employment and household K-factor tables from
 * the ATRMOD folder and measures the zone moves; a Failure anywhere in that gives an empty result.
 * UnheldRegionWarning turns those moves into a message naming the worst zones and the calibrate
 * command, or "" when no move passes kUnheldMove.
 */
#include "runs/region_fit.h"

#include <cmath>

#include "inputs/data_file_catalogue.h"
#include "models/model_error.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "runs/held_period.h"

namespace forecast::runs {

namespace files = inputs::files;

std::optional<models::HeldPeriodMoves> MeasureRegionFit(SessionState& session, platform::MessageSink& messages,
                                                        const platform::Clock& clock) {
  try {
    const models::HeldPeriod period = LoadHeldPeriod(session, messages, clock);
    const std::filesystem::path atrmod = inputs::FolderPath(session.appFolder, inputs::ModelFolder::Atrmod);
    return models::MeasureHeldPeriod(period, models::ReadKFactorTable(atrmod, models::KFactorSide::Employment),
                                     models::ReadKFactorTable(atrmod, models::KFactorSide::Households));
  } catch (const Failure&) {
    // Only Failure is caught; any other exception still reaches the caller.
    return std::nullopt;
  }
}

std::string UnheldRegionWarning(const SessionState& session, const models::HeldPeriodMoves& moves) {
  // Written as a negated comparison, so a NaN largest move also gives no warning.
  if (!(moves.Largest() > kUnheldMove)) return "";
  // Counts the leading entries above the limit and stops at the first one that is not, so the
  // moves are taken as ordered largest first.
  size_t above = 0;
  while (above < moves.moves.size() && std::fabs(moves.moves[above].move) > kUnheldMove) ++above;
  std::string text = "The models do not hold this region's base year: one period with the regional totals held at the base year's moves " +
                     std::to_string(above) + " zone categories by more than " + platform::FormatShortestPlain(100 * kUnheldMove) +
                     "%, so a forecast moves them for no reason of its inputs. The largest moves:";
  for (size_t i = 0; i < moves.moves.size() && i < 5 && i < above; ++i) {
    const models::ZoneMove& m = moves.moves[i];
    const auto& names = m.employment ? session.regionSettings.empCategoryNames : session.regionSettings.hhCategoryNames;
    // The category is zero-based while the name lists are read one slot up: category 0 takes
    // names[1] and, when that is blank, shows as "category 1".
    const std::string name = platform::Trim(names[static_cast<size_t>(m.category + 1)]);
    text += "\nzone " + std::to_string(m.zone) + ", " + (m.employment ? "jobs" : "households") + " of " +
            (name.empty() ? "category " + std::to_string(m.category + 1) : name) + ": " + platform::FormatFixedHalfEven(m.start, 0) + " to " +
            platform::FormatFixedHalfEven(m.end, 0) + " (" + (m.move > 0 ? "+" : "") + platform::FormatFixedHalfEven(100 * m.move, 1) + "%)";
  }
  text += "\nFit the models to the region with forecast calibrate --project " + session.appFolder.string() + "; it keeps the region's own residual files.";
  return text;
}

}  // namespace forecast::runs
