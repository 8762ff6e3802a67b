#pragma once

// The region's first period with its regional totals held at the base year,
// read into memory for fitting and measuring the models.

#include "session/session_state.h"
#include "models/atrmod_card_reader.h"
#include "models/zone_fit.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace forecast::runs {

// The cards of the current run's first period as the wizard would write them
// (without writing them), held at the base year's totals; the base-year data
// of CALIB\DATA and the base-year impedances (DATA\IMPD_ORIG.BIN while the
// impedance pages hold it aside, else DATA\IMPD.BIN). Throws a Failure naming
// what cannot be read.
models::HeldPeriod LoadHeldPeriod(SessionState& session, platform::MessageSink& messages, const platform::Clock& clock);

// The ATRMOD card of a side ("EMP" or "RES") as the file check writes it.
models::AtrmodCard AtrmodCardOf(const SessionState& session, std::string_view side);

}  // namespace forecast::runs
