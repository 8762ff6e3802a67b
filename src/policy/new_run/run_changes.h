#pragma once

#include "session/app_services.h"

#include <array>
#include <string>

namespace forecast::policy {

// The boxes of "Do you wish to make any changes to the following?", by index.
enum ChangeBox {
  kProjectionsBox = 0,     // Employment/Household Projections
  kImpedanceBox = 1,       // Add or change a Future Year Impedance File
  kBaseImpedanceBox = 2,   // Change the Base Year Impedance File
  kZonalDataBox = 3,       // Change your WEFO zonal input data
  kNoChangeBox = 4,        // here by mistake
  kAlreadyChangedBox = 5,  // already made changes
};
using ChangeBoxes = std::array<bool, 6>;

inline constexpr const char* kNoChangeAndOtherMessage =
    "You have checked off 'No Change' and another option. Please fix this.";
inline constexpr const char* kNoBoxMessage = "You have not checked off an option. Please fix this.";
inline constexpr const char* kDataprepMissingMessage = "Dataprep.xls is not available at this time.";
inline constexpr const char* kNewImpdMessage = "Please insert your new IMPD.txt file in the C:\\VORAN\\DATA folder.";
inline constexpr const char* kZantMissingMessage =
    "voran_zant.exe is not available at this time, so the new base year impedance file cannot be processed now.";

// Which boxes may be checked for the current run: all for the baseline; for a
// rerun of a policy run not the base-year and zonal boxes; for a new run not
// those and not the already-changed box either.
ChangeBoxes EnabledChangeBoxes(const SessionState& session);

// The test of Continue: a Failure with the message when the checked boxes may
// not be confirmed.
void CheckChangeBoxes(const ChangeBoxes& checked);

// Where the confirmed choice leads.
enum class ChangeNext {
  WhatNext,            // p7_8_1, nothing done
  TimePeriods,         // p7_6
  TimePeriodsNoBack,   // p7_6 without its Back button
  PolicyInputs,        // P7_8_4
  ImpedanceFiles,      // p7_14
  ProgramEnds,         // handed over to another program
  Stay,                // a failure was shown; the page stays
};

// Carries out a confirmed choice: archives the old outputs of a rerun into
// the archive folder named for it, makes the run projections table when the
// run has none, deletes outputs the change makes stale and hands over to the
// workbook or the input-processing program where asked. Messages go to
// app.messages.
ChangeNext ConfirmChanges(AppServices& app, const ChangeBoxes& checked);

// Makes "Projections_" + code as a copy of Projections when the input database
// has none, reopens the input database so that its open tables see it, and
// reads the run's forecast years from it. A Failure with the reason when it
// cannot.
void EnsureRunProjectionsTable(SessionState& session, int run);

}  // namespace forecast::policy
