#pragma once
// The card writers' shared inputs and the cards they write for a run.

#include "inputs/forecast_inputs.h"
#include "platform/clock.h"
#include "platform/messages.h"

#include <string>
#include <string_view>
#include <vector>

namespace forecast::inputs {

// What the card writers read and whom they tell of an empty parameter table.
struct CardContext {
  ForecastInputs& session;
  platform::MessageSink& messages;
  const platform::Clock& clock;
};

// Each writer builds the whole card before it replaces the file. A failure
// (a missing table, column or projection row, too few rows in a regional
// table, a file that cannot be written) throws card::CardFailure under the
// title "VORAN", naming the table and the year; no card of that name is left
// behind, so the run can stop before the models read a broken card. A parameter table without rows is the one failure the models have
// always been run with: the database message is shown and an empty line
// stands in for the category.

// EMPAL yy run .CRD of the current run, for forecast year `year` of period `period`.
void WriteEmpalCard(CardContext& context, int year, int period);
// DRAM yy run .CRD of the current run. Also takes the regional commuting
// values into the session.
void WriteDramCard(CardContext& context, int year, int period);
// The lines those cards would hold, without writing them: for fitting and
// measuring the models in memory. Throw as the writers do.
std::vector<std::string> EmpalCardLines(CardContext& context, int year, int period);
std::vector<std::string> DramCardLines(CardContext& context, int year, int period);
std::vector<std::string> AtrmodCardLines(const ForecastInputs& session, std::string_view side);
// ATRMOD.CRD for the side "EMP" or "RES"; any other side gives only the empty line.
void WriteAtrmodCard(CardContext& context, std::string_view side);

inline constexpr const char* kDatabaseErrorMessage = "Database error. Please exit VORAN.";

}  // namespace forecast::inputs
