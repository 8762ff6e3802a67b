#pragma once

#include "inputs/forecast_inputs.h"

#include <filesystem>

namespace forecast::impedance {

// While forecast-year impedance files are checked they stand in DATA\IMPD.TXT
// and DATA\IMPD.BIN; the base-year files wait in IMPD_ORIG.TXT and
// IMPD_ORIG.BIN. A record beside them (IMPD_ORIG.SUM) holds the backups'
// checksums and whether they are out ("open") or back in place ("closed"), so
// that a forecast year's file is never taken for the base year.
std::filesystem::path BaseYearBackupRecord(const std::filesystem::path& appFolder);

// Backs up the base-year files at the start of a chain, once: while a chain
// left unfinished has its backups out and they verify, they are kept as they
// are. False when the base year cannot be told or copied.
bool BackUpBaseYearImpedance(const ForecastInputs& session);

// Puts the backed-up base-year files back at the end of a chain, only when they
// verify against their record; nothing to do when no backup is out. False
// when a backup does not verify or cannot be copied.
bool RestoreBaseYearImpedance(const std::filesystem::path& appFolder);

}  // namespace forecast::impedance
