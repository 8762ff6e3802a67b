#pragma once

#include "wizard/pages/wizard_window.h"

namespace forecast::pages {

// What to do after a forecast (p7_8_1), the rerun pages p7_8_1a and p7_8_1c,
// the naming of a new run (P7_8_1b), what changes for the run (p7_8_3) and the
// forecast time periods (p7_6, p7_6a).
void RegisterNewRunPages(PageFactories& factories);

}  // namespace forecast::pages
