/*
 * Registers five results pages with the factories by page name; the creators for p7_9 and p7_30_4
 * are declared here because the header does not list them.
 */
#include "results/pages/results_pages.h"
#include "wizard/page_names.h"

namespace forecast::pages {

Page* CreateForecastDonePage(AppServices& app);
Page* CreateReviewSelectionPage(AppServices& app);

void RegisterResultsPages(PageFactories& factories) {
  factories.Add(page_names::p7_9, CreateForecastDonePage);
  factories.Add(page_names::p7_30_4, CreateReviewSelectionPage);
  factories.Add(page_names::P7_45, CreateCategoryChangePage);
  factories.Add(page_names::P7_30_2, CreateTotalsChangePage);
  factories.Add(page_names::P7_30_3, CreateRatiosPage);
}

}  // namespace forecast::pages
