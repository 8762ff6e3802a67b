#pragma once
// What a finished period was forecast from, and whether the inputs in place still match.

// What a finished period was forecast from, kept beside it, and whether the
// inputs now in place still match: the one test of a period being out of date.

#include "inputs/forecast_inputs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::inputs {

// Beside a finished period of run `run` (a position in the run list): the
// record of what it was forecast from.
std::filesystem::path PeriodInputsRecordPath(const ForecastInputs& session, int run, int year);

// The record kept beside a finished period: one line per input, its name and
// a digest. The inputs are the two cards (but for the day they were written),
// the impedances, both K-factor files, for the first period the base data,
// and, while the input database is open, the run's projection of the year
// (for the baseline also that of the region's table Projections, of which every
// start that may forecast makes the baseline's table a copy) and the constraint
// rows its cards take in (those of the types its own cards put in force, so
// that another run's rows do not count).
std::vector<std::string> PeriodInputsRecord(const ForecastInputs& session, int run, int period);

// The inputs of the period that differ from those it was forecast from, in
// words ("the projections of 2010"); none when they match or when nothing was
// recorded (a forecast before records were kept stands). An input recorded
// without the database rows, or judged while the database is closed, is
// judged on its files alone.
std::vector<std::string> ChangedPeriodInputs(const ForecastInputs& session, int run, int period);

// True when ChangedPeriodInputs names anything.
bool PeriodInputsChanged(const ForecastInputs& session, int run, int period);

// How many periods of run `run`, from the first, have both their EMPAL and DRAM
// reports filed and were forecast from the inputs now in place: those periods
// are done and need no new run.
int FinishedPeriodsOfRun(const ForecastInputs& session, int run);

}  // namespace forecast::inputs
