#pragma once

#include "core/pages/wizard_window.h"

namespace forecast::pages {

// The MAP IT page mapit_7_1 and its flow to the map window.
void RegisterMappingPages(PageFactories& factories);

}  // namespace forecast::pages
