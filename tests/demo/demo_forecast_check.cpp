// Runs the demo region's forecast through the models, period by period, and
// checks what a planner would look at: the land accounts balance in every
// zone, no zone both takes and gives back land of one use, and how the zones'
// changes spread around the region's.
//   demo_forecast_check [zones] [employment categories] [household categories]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo/demo_region.h"
#include "demo/demo_forecast.h"

namespace {

using namespace forecast;
using namespace forecast::models;

// atoi turns non-numeric text into 0 rather than keeping the default.
int Argument(int argc, char** argv, int index, int otherwise) { return index < argc ? std::atoi(argv[index]) : otherwise; }

// values is taken by copy, so sorting it leaves the caller's vector unchanged. The index is the
// nearest rank, round(p*(n-1)): for 21 values and p 0.05 this is round(1.0) = 1, the second
// smallest value. An empty list gives 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(std::round(p * static_cast<double>(values.size() - 1)))];
}

// Percentage changes of the zones that had something at the start.
struct Spread {
  // Regional percentage change.
  double region = 0;
  std::vector<double> zones;
  // Parallel to zones: numbers[i] is the zone number whose change is zones[i].
  std::vector<int> numbers;
};

// Counts the zones within 3 and within 10 percentage points of the regional change, and finds the
// zone farthest from it; extreme starts at index 0. With no zones, n is 1, so both shares print 0
// and the farthest zone prints as 0.
void PrintSpread(const char* what, const Spread& s) {
  size_t within3 = 0, within10 = 0, extreme = 0;
  for (size_t i = 0; i < s.zones.size(); ++i) {
    const double off = std::fabs(s.zones[i] - s.region);
    within3 += off <= 3;
    within10 += off <= 10;
    if (std::fabs(s.zones[i] - s.region) > std::fabs(s.zones[extreme] - s.region)) extreme = i;
  }
  const double n = static_cast<double>(std::max<size_t>(1, s.zones.size()));
  std::printf("    %-10s region %+6.1f%%  zones p5 %+6.1f%% median %+6.1f%% p95 %+6.1f%%  within 3 points %5.1f%%, 10 points %5.1f%%  farthest zone %d %+6.1f%%\n",
              what, s.region, Percentile(s.zones, 0.05), Percentile(s.zones, 0.5), Percentile(s.zones, 0.95), 100 * static_cast<double>(within3) / n,
              100 * static_cast<double>(within10) / n, s.zones.empty() ? 0 : s.numbers[extreme], s.zones.empty() ? 0.0 : s.zones[extreme]);
}

// Percentage change, or 0 when before is not positive: 200 to 230 gives +15.
double Change(double before, double after) { return before > 0 ? 100 * (after / before - 1) : 0; }

}  // namespace

int main(int argc, char** argv) {
  inputs::DemoRegionOptions options;
  options.zones = Argument(argc, argv, 1, options.zones);
  options.employmentCategories = Argument(argc, argv, 2, options.employmentCategories);
  options.householdCategories = Argument(argc, argv, 3, options.householdCategories);
  // false runs the full forecast. The call with true further down holds the base year's totals and
  // impedances, as its printed line says.
  const inputs::DemoRegion region = inputs::BuildDemoRegion(options);
  const DemoForecast forecast = RunDemoForecast(region, false);
  // The counts come from the first period. The loops index every period's tables with them.
  const int zones = forecast.employment.front().ZoneCount();
  const int ne = forecast.employment.front().categoryCount;

  std::printf("Demo region, %d zones, %d employment and %d household categories: each period against the one before\n", zones, ne,
              forecast.households.front().householdCategories);
  bool balanced = true;
  int reused = 0;
  double worstLoss = 0;
  // Compares each period with the one before, starting at 1. The households vector is indexed with
  // the same p as employment.
  for (size_t p = 1; p < forecast.employment.size(); ++p) {
    const EmploymentTable& jobsBefore = forecast.employment[p - 1];
    const EmploymentTable& jobsAfter = forecast.employment[p];
    const HouseholdTable& before = forecast.households[p - 1];
    const HouseholdTable& after = forecast.households[p];
    Spread hh, emp;
    double hhBefore = 0, hhAfter = 0, empBefore = 0, empAfter = 0, worstBalance = 0, developedBefore = 0, developedAfter = 0;
    int takenWhereDeclining = 0;
    for (int z = 0; z < zones; ++z) {
      const ZoneHouseholds& a = before.zones[static_cast<size_t>(z)];
      const ZoneHouseholds& b = after.zones[static_cast<size_t>(z)];
      hhBefore += a.HouseholdTotal();
      hhAfter += b.HouseholdTotal();
      const double ja = jobsBefore.ZoneTotal(z), jb = jobsAfter.ZoneTotal(z);
      empBefore += ja;
      empAfter += jb;
      // Only zones that had households at the start enter the spread. A zone that goes from 0 to
      // some households is left out rather than divided by zero.
      if (a.HouseholdTotal() > 0) {
        hh.zones.push_back(Change(a.HouseholdTotal(), b.HouseholdTotal()));
        hh.numbers.push_back(a.number);
        // This is the largest drop over all zones and periods. Growth gives a negative value here
        // and never raises worstLoss above 0.
        worstLoss = std::max(worstLoss, -hh.zones.back());
      }
      if (ja > 0) {
        emp.zones.push_back(Change(ja, jb));
        emp.numbers.push_back(a.number);
      }
      // Two checks for each zone: usable land is unchanged between the periods, and total area
      // equals unusable plus usable. The run is reported as balanced only if the largest deviation
      // stays under 1e-6 acres.
      worstBalance = std::max({worstBalance, std::fabs(b.land.Usable() - a.land.Usable()),
                               std::fabs(b.land.totalArea - (b.land.unusable + b.land.Usable()))});
      developedBefore += a.land.Developed();
      developedAfter += b.land.Developed();
      // Compares the three developed uses. A zone where one use grows and another shrinks counts
      // in reused.
      const bool takes = b.land.residential > a.land.residential || b.land.commercial > a.land.commercial || b.land.basic > a.land.basic;
      const bool gives = b.land.residential < a.land.residential || b.land.commercial < a.land.commercial || b.land.basic < a.land.basic;
      // Land one use gives back and another takes in the same zone moves between them without passing through vacant.
      reused += takes && gives;
      // The 1e-9 margin keeps rounding noise in residential land from counting as land taken.
      takenWhereDeclining += b.HouseholdTotal() < a.HouseholdTotal() && b.land.residential > a.land.residential + 1e-9;
    }
    hh.region = Change(hhBefore, hhAfter);
    emp.region = Change(empBefore, empAfter);
    balanced = balanced && worstBalance < 1e-6;
    std::printf("  %d-%d\n", before.year, after.year);
    PrintSpread("households", hh);
    PrintSpread("jobs", emp);
    std::printf("    land: developed %+5.1f%%, largest imbalance %.2g acres; residential land taken where households fell: %d zones\n",
                Change(developedBefore, developedAfter), worstBalance, takenWhereDeclining);
  }
  std::printf("Land accounts %s in every zone and period; zone-periods where land one use gave back went to another: %d\n",
              balanced ? "balance" : "DO NOT balance", reused);
  std::printf("Largest loss of a zone's households in a period: %.1f%% (target: at most 15%% while the region grows)\n", worstLoss);
  // LargestZoneMove is a fraction; it is printed times 100, so 0.005 shows as 0.5%.
  const DemoForecast atRest = RunDemoForecast(region, true);
  double largestMove = 0;
  for (size_t p = 1; p < atRest.employment.size(); ++p) {
    largestMove = std::max(largestMove, LargestZoneMove(atRest.employment[p - 1], atRest.households[p - 1], atRest.employment[p],
                                                        atRest.households[p]));
  }
  std::printf("With the base year's totals and impedances held, the largest move of a zone in a period: %.3f%% (target: under 0.5%%)\n",
              100 * largestMove);
  // Only the land balance sets the exit status. The loss and at-rest targets are printed but not
  // enforced.
  return balanced ? 0 : 1;
}
