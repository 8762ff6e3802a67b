#include <gtest/gtest.h>

#include "models/zone_development.h"

namespace forecast::models {
namespace {

struct SharingCase {
  const char* what;
  double available, residentialWanted, jobsWanted, residentialHeld, jobLandHeld;
  double residential, jobs;
};

TEST(VacantLandSharingTest, HouseholdsAndJobsEachHaveTheirPart) {
  const std::vector<SharingCase> cases = {
      {"both fit", 100, 30, 50, 300, 100, 30, 50},
      // Parts 75 : 25 by the land held; both press for more.
      {"both short", 100, 90, 90, 300, 100, 75, 25},
      // Jobs want less than their part: the households take the rest.
      {"jobs leave some of their part", 100, 90, 10, 300, 100, 90, 10},
      // Households want nothing: jobs may take all, none are locked out.
      {"households want none", 100, 0, 150, 300, 100, 0, 100},
      {"households want little", 100, 5, 150, 300, 100, 5, 95},
      // A zone with no developed land divides as the two ask.
      {"nothing held", 60, 40, 80, 0, 0, 20, 40},
      {"no land left", 0, 10, 10, 5, 5, 0, 0},
  };
  for (const SharingCase& c : cases) {
    const LandShares got = ShareVacantLand(c.available, c.residentialWanted, c.jobsWanted, c.residentialHeld, c.jobLandHeld);
    EXPECT_NEAR(got.residential, c.residential, 1e-9) << c.what;
    EXPECT_NEAR(got.jobs, c.jobs, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace forecast::models
