#pragma once

#include "wizard/pages/wizard_window.h"

#include <functional>
#include <string>

namespace forecast::pages {

// The file check P7_3 with its troubleshooting page P7_3a, and the forecast
// pages p7_4, p7_7 and P7_8.
void RegisterRunPages(PageFactories& factories);

// The question the file check asks when the models do not hold the region's
// base year: fit the region now? A yes-or-no message box unless set (tests).
using FitQuestion = std::function<bool(const std::string& text)>;
void SetFitQuestion(FitQuestion ask);

}  // namespace forecast::pages
