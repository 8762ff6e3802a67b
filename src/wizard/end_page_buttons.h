#pragma once

#include "session/app_services.h"

#include <string_view>

namespace forecast {

// The Exit button of any page: store the page's two names and show the exit page.
void PressExit(AppServices& app, std::string_view formName);

// Welcome page p7_1.
void WelcomeContinue(AppServices& app);
void WelcomeBack(AppServices& app);
// Whether Back leads anywhere: to the projections page it came from, or to
// the calibration unit when that is installed.
bool WelcomeBackOffered(AppServices& app);

// Exit page P7_e.
// Whether Return can hand over: the data-entry unit is installed.
bool ExitReturnOffered(AppServices& app);
void ExitPageExit(AppServices& app);
void ExitPageReturn(AppServices& app);
void ExitPageBack(AppServices& app);

// End page P7_50.
void EndPageBack(AppServices& app);

inline constexpr const char* kSystemErrorMessage = "SYSTEM ERROR! Please exit VORAN.";
// Said on the page in place of a button whose program is missing.
inline constexpr const char* kCalibrationMissingText =
    "The calibration unit of VORAN (calib.exe) is not installed on this machine, so there is no way back to it.";
inline constexpr const char* kDataEntryMissingText =
    "The data-entry unit of VORAN (OMRI.exe) is not installed on this machine, so there is no return to it.";
inline constexpr const char* kVoranTitle = "VORAN";

}  // namespace forecast
