/*
 * Fills the one table of page factories that the wizard window builds its pages from. It hands the
 * table to each feature's registration function in turn: end, policy input, impedance, constraint,
 * run, results, new-run and mapping pages.
 */
#include "app/all_pages.h"

#include "impedance/pages/impedance_pages.h"
#include "mapping/pages/mapit_page.h"
#include "policy/new_run/pages/new_run_pages.h"
#include "policy/pages/constraint_pages.h"
#include "policy/projections/pages/policy_input_pages.h"
#include "results/pages/results_pages.h"
#include "runs/pages/run_pages.h"
#include "wizard/pages/end_pages.h"

namespace forecast {

void RegisterAllPages(pages::PageFactories& factories) {
  pages::RegisterEndPages(factories);
  pages::RegisterPolicyInputPages(factories);
  pages::RegisterImpedancePages(factories);
  pages::RegisterConstraintPages(factories);
  pages::RegisterRunPages(factories);
  pages::RegisterResultsPages(factories);
  pages::RegisterNewRunPages(factories);
  pages::RegisterMappingPages(factories);
}

}  // namespace forecast
