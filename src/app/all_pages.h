#pragma once
// Every page of the wizard, registered with the factories the window builds its pages from.

#include "wizard/pages/wizard_window.h"

namespace forecast {

void RegisterAllPages(pages::PageFactories& factories);

}  // namespace forecast
