#pragma once

// Whether the models hold the region's base year: the file check's measure,
// one period with the regional totals held, and what the planner is told.

#include "session/session_state.h"
#include "models/zone_fit.h"
#include "platform/clock.h"
#include "platform/messages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace forecast::runs {

// A zone moving more than this in a period with the totals held is one the
// models do not hold: the planner is told.
inline constexpr double kUnheldMove = 0.05;

// The held period with the K-factors the attractiveness modification just
// made (ATRMOD\EKFAC.BIN, DKFAC.BIN). Nothing when the region cannot be read
// for it; the forecast then says what is wrong.
std::optional<models::HeldPeriodMoves> MeasureRegionFit(SessionState& session, platform::MessageSink& messages,
                                                        const platform::Clock& clock);

// The warning when a zone moves more than kUnheldMove, naming the worst
// zones and forecast calibrate; "" when the region is held.
std::string UnheldRegionWarning(const SessionState& session, const models::HeldPeriodMoves& moves);

}  // namespace forecast::runs
