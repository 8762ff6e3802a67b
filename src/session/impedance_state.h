#pragma once

#include "inputs/forecast_inputs.h"

#include <array>
#include <cstdint>
#include <string>

namespace forecast {

// The control values of one forecast-year impedance file, kept as typed.
// Block value k stands in row k / 4, column k % 4 of its corner of the matrix.
struct ImpedanceControlValues {
  std::string average;
  std::string smallest;
  std::string largest;
  std::array<std::string, 16> top;
  std::array<std::string, 16> bottom;
};

// What the impedance converter reported about the file it converted, as texts.
struct ImpedanceCheckValues {
  std::string smallest;
  std::string largest;
  std::string average;
  std::array<std::array<std::string, 4>, 4> top;     // [row][column]
  std::array<std::array<std::string, 4>, 4> bottom;  // [row][column]
};

// Forecast-year impedance files of this session: the count chosen, the year
// of file f for run r as impedanceYears[f][r] (0 = none); the file being
// checked is the run table's currentPeriodIndex.
struct ImpedanceState {
  int impedanceFileCount = 0;
  std::array<std::array<std::int16_t, kMaxRuns + 1>, kMaxPeriods + 1> impedanceYears{};
  // Set on entering the chain, cleared once the base-year files are backed up.
  bool impedanceBackupPending = false;
  std::array<ImpedanceControlValues, 7> enteredImpedanceValues;  // per file 1..6
  ImpedanceCheckValues impdCheckValues;
  bool impedanceDiscrepancy = false;
  // The last answer to "Is your FY-ZANT Impedance data ready": Yes until one is given.
  bool impedanceDataReady = true;
};

// What the impedance logic works on: the forecast inputs and the impedance
// files. The inputs are a virtual base, shared with the other parts of the
// session that build on them.
struct ImpedanceSession : virtual ForecastInputs, ImpedanceState {
  // Never copied or moved, like the session that holds it: a defaulted
  // assignment would reach the shared inputs more than once.
  ImpedanceSession() = default;
  ImpedanceSession(const ImpedanceSession&) = delete;
  ImpedanceSession& operator=(const ImpedanceSession&) = delete;
};

}  // namespace forecast
