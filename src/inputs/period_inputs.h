#pragma once

#include "inputs/forecast_inputs.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace forecast::inputs {

// Beside a finished period of run `run` (a position in the run list): the
// fingerprint of what it was forecast from.
std::filesystem::path PeriodInputsRecordPath(const ForecastInputs& session, int run, int year);

// A digest of what a period of run `run` is forecast from: its cards (but for
// the day they were written) and its data files; the first period's also of
// the base data.
std::string PeriodInputsFingerprint(const ForecastInputs& session, int run, int period);

// A digest of the database rows a period's cards are written from: the run's
// projection of its year and the constraints of that year. A change there
// counts even before the cards are written again. Nothing while the input
// database is not open.
std::optional<std::string> PeriodTablesFingerprint(const ForecastInputs& session, int run, int period);

// The record kept beside a finished period: the two digests above, a line
// each (the second only while the input database is open).
std::vector<std::string> PeriodInputsRecord(const ForecastInputs& session, int run, int period);

// True when the period was forecast (its record kept) from other inputs than
// those now in place.
bool PeriodInputsChanged(const ForecastInputs& session, int run, int period);

// How many periods of run `run`, from the first, have both their EMPAL and DRAM
// reports filed and were forecast from the inputs now in place: those periods
// are done and need no new run.
int FinishedPeriodsOfRun(const ForecastInputs& session, int run);

}  // namespace forecast::inputs
