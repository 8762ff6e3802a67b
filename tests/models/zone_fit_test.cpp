// The fit of the zone K-factors to a region's base year: after it, one
// period with the regional totals held moves no zone, and the residual files
// written from it give ATRMODT.EXE's K-factors back.
#include <gtest/gtest.h>

#include <cmath>

#include "models/attractiveness_modification.h"
#include "models/household_allocation.h"
#include "models/zone_fit.h"
#include "test_region.h"

namespace forecast::models {
namespace {

HeldPeriod HeldPeriodOf(const testing::TestRegion& region) {
  HeldPeriod period;
  period.empal = ParseEmpalCard(testing::EmpalCardLines(region), "EMPAL.CRD");
  period.dram = ParseDramCard(testing::DramCardLines(region), "DRAM.CRD");
  // The households follow the population, so the held totals are the start's.
  period.dram.use.householdsFromJobs = false;
  period.employment = region.employment;
  period.households = region.households;
  period.impedance = region.impedance;
  HoldRegionalTotals(&period);
  return period;
}

KFactorTable Ones(const HeldPeriod& p, KFactorSide side) {
  return KFactorTable::Ones(side, p.employment.ZoneCount(),
                            side == KFactorSide::Employment ? p.employment.categoryCount : p.households.householdCategories);
}

TEST(ZoneFitTest, AFittedRegionStaysWhereItIsWhenTheTotalsHold) {
  const HeldPeriod period = HeldPeriodOf(testing::SyntheticRegion(36, 3, 3, 5));
  const HeldPeriodMoves unfitted = MeasureHeldPeriod(period, Ones(period, KFactorSide::Employment), Ones(period, KFactorSide::Households));
  ASSERT_GT(unfitted.Largest(), 0.05);  // the models do not hold the synthetic base year

  const ZoneFit fit = FitZoneFactors(period);
  const HeldPeriodMoves fitted = MeasureHeldPeriod(period, fit.employment, fit.households);
  EXPECT_LT(fitted.Largest(), kHeldMove);
  ASSERT_EQ(fit.categories.size(), 6u);
  for (const CategoryFit& c : fit.categories) {
    EXPECT_LT(c.largestMove, kFitTolerance) << (c.employment ? "employment " : "households ") << c.category;
    EXPECT_GT(c.iterations, 0);
  }
  // Without the existing stock, which would hide them, the households are held by the fit too.
  HeldPeriod withoutStock = period;
  const HouseholdAllocation placed = AllocateHouseholds({withoutStock.dram, withoutStock.employment, withoutStock.households,
                                                         withoutStock.impedance, fit.households, false});
  for (int z = 0; z < period.households.ZoneCount(); ++z) {
    const auto i = static_cast<size_t>(z);
    EXPECT_NEAR(placed.forecast.zones[i].HouseholdTotal() / period.households.zones[i].HouseholdTotal(), 1, 0.005) << "zone " << z + 1;
  }
}

TEST(ZoneFitTest, LimitsWidenWhereAZoneCannotBeHeldWithinThem) {
  testing::TestRegion region = testing::SyntheticRegion(25, 2, 2, 3);
  // A central zone, with the best access of the region, that holds almost none of the first category.
  const int centre = 12;
  region.employment.Jobs(centre, 0) = 1;
  const HeldPeriod period = HeldPeriodOf(region);
  const ZoneFit fit = FitZoneFactors(period);
  EXPECT_GT(fit.categories[0].limit, kHighestKFactor);
  EXPECT_LE(fit.categories[0].limit, kWidestKFactorLimit);
  EXPECT_LT(fit.employment.At(0, centre), 1 / kHighestKFactor);
  const HeldPeriodMoves fitted = MeasureHeldPeriod(period, fit.employment, fit.households);
  EXPECT_LT(fitted.employmentLargest[0], kHeldMove);
}

TEST(ZoneFitTest, ZonesThatKeepTheirTripsNeedFactorsBeyondAThousand) {
  // Large zones far apart: with Beta's decline most trips stay within their
  // zone, so a zone with many more jobs than its residents call for must draw
  // from zones whose own residents it barely reaches, and a zone with few
  // must send its residents away: held only by factors beyond 1024.
  testing::TestRegion region = testing::SyntheticRegion(25, 2, 2, 7);
  for (int i = 0; i < region.Zones(); ++i) {
    for (int j = 0; j < region.Zones(); ++j) {
      double& cost = region.impedance.values[static_cast<size_t>(i * region.Zones() + j)];
      cost = i == j ? 10 : cost * 15;
    }
  }
  const int centre = 12, corner = 0;
  // The second category serves the population, drawn from the zones' households.
  region.employment.Jobs(centre, 1) *= 12;
  region.employment.Jobs(corner, 1) = 5;
  for (int z : {centre, corner}) region.households.zones[static_cast<size_t>(z)].jobs[1] = region.employment.Jobs(z, 1);
  const HeldPeriod period = HeldPeriodOf(region);
  const ZoneFit fit = FitZoneFactors(period);
  const CategoryFit& jobs = fit.categories[1];
  EXPECT_GT(jobs.limit, 1024);
  EXPECT_LE(jobs.limit, kWidestKFactorLimit);
  EXPECT_TRUE(jobs.zonesAtLimits.empty());
  const HeldPeriodMoves fitted = MeasureHeldPeriod(period, fit.employment, fit.households);
  EXPECT_LT(fitted.Largest(), kHeldMove);
  for (const CategoryFit& c : fit.categories) EXPECT_LT(c.largestMove, kFitTolerance) << (c.employment ? "employment " : "households ") << c.category;
  // The limits are the smallest that hold the zones: as the attractiveness modification draws them from the residuals.
  std::vector<double> held;
  for (int z = 0; z < region.Zones(); ++z) held.push_back(fit.employment.At(1, z));
  EXPECT_EQ(KFactorLimit(held), jobs.limit);
}

TEST(ZoneFitTest, ResidualsGiveTheFittedFactorsBackThroughTheAttractivenessModification) {
  const std::vector<double> observed = {120, 0, 35.5, 4000};
  const std::vector<double> k = {0.5, 1.0 / 16, 3.25, 12};  // the limits of the category: 1/16 and 16
  for (double attenuation : {1.0, 0.5, 2.0}) {
    AtrmodCard card;
    card.zoneCount = 4;
    card.run = 1;
    card.categoryCount = 1;
    card.attenuation = attenuation;
    card.inputFiles = {1};
    const std::vector<std::string> lines = ResidualLines(FittedResiduals(observed, k, attenuation));
    const AttractivenessModification made =
        ModifyAttractiveness(card, [&](const std::string&) -> std::optional<std::vector<std::string>> { return lines; });
    EXPECT_EQ(made.categories[0].limit, 16);
    for (int z = 0; z < 4; ++z) EXPECT_NEAR(made.table.At(0, z) / k[static_cast<size_t>(z)], 1, 1e-12) << z << " at " << attenuation;
  }
}

}  // namespace
}  // namespace forecast::models
