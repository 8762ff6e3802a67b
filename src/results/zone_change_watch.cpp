/*
 * Finds the zones whose households or jobs changed over one forecast period by more than
 * kLargeZoneChangePercent points away from the region's own percentage change, and names a likely
 * cause for each. ReadPeriodZoneFacts gathers per-zone totals, vacant land, travel-time change and
 * constrained zones from the period's model files. LargeZoneChanges turns those facts into a lead
 * line followed by one line per flagged zone and measure. Causes are inferred only from those
 * facts: a constraint, changed travel times or vacant land running out, and otherwise the models'
 * own allocation.
 */
#include "results/zone_change_watch.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "inputs/data_file_catalogue.h"
#include "models/dram_card_reader.h"
#include "models/empal_card_reader.h"
#include "models/employment_table.h"
#include "models/household_table.h"
#include "models/impedance_matrix.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text_file.h"

namespace forecast::results {

namespace {

// Vacant land counts as run out below this many acres.
constexpr double kNoVacantLand = 0.05;
// Travel times count as changed when one moved by more than this share.
constexpr double kChangedImpedance = 0.01;

// Rounds to no decimals; used for the before and after counts of a zone line.
std::string Whole(double value) { return platform::FormatFixedHalfEven(value, 0); }

std::string Causes(const PeriodZoneFacts& facts, size_t i, bool households) {
  std::vector<std::string> causes;
  const int zone = facts.zones[i];
  // Households are checked against the zones constrained in the DRAM card, jobs against those in
  // the EMPAL card.
  const std::set<int>& constrained = households ? facts.householdConstraintZones : facts.jobConstraintZones;
  if (constrained.count(zone) > 0) causes.push_back("a constraint on the zone");
  // impedanceChange is empty for a first period, so the bounds test drops the travel-time cause
  // there; a value of 0.03 shows as "by up to 3%".
  if (i < facts.impedanceChange.size() && facts.impedanceChange[i] > kChangedImpedance) {
    causes.push_back("its travel times changed (by up to " + platform::FormatFixedHalfEven(100 * facts.impedanceChange[i], 0) + "%)");
  }
  // Only a zone that started with at least 0.05 acres and fell below that counts; a zone already
  // short at the start is not said to have run out.
  if (facts.vacantBefore[i] >= kNoVacantLand && facts.vacantAfter[i] < kNoVacantLand) causes.push_back("its vacant land ran out");
  if (causes.empty()) return "no input of the zone changed: the models' allocation moved it";
  std::string text;
  // Joined as "a, b and c" without a capital, since the text follows "likely cause: ".
  for (size_t k = 0; k < causes.size(); ++k) text += (k == 0 ? "" : k + 1 == causes.size() ? " and " : ", ") + causes[k];
  return text;
}

double Sum(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) sum += value;
  return sum;
}

// The percentage change from before to after; nothing when there is no base to measure it against.
std::optional<double> PercentChange(double before, double after) {
  // A zero, negative or NaN base gives nothing, so a zone growing from 0 is never listed; 200 to
  // 250 gives 25.
  if (!(before > 0) || !std::isfinite(after)) return std::nullopt;
  const double percent = 100 * (after / before - 1);
  // A ratio large enough to overflow to infinity is also dropped.
  return std::isfinite(percent) ? std::optional<double>(percent) : std::nullopt;
}

// One decimal, with a plus sign for growth; a negative value carries its own minus and zero has no
// sign.
std::string Signed(double percent) { return (percent > 0 ? "+" : "") + platform::FormatFixedHalfEven(percent, 1) + "%"; }

// A zone's line when its change departs from the region's by more than the threshold.
bool Watch(const PeriodZoneFacts& facts, size_t i, bool households, std::optional<double> region, std::vector<std::string>* lines) {
  const double before = households ? facts.householdsBefore[i] : facts.jobsBefore[i];
  const double after = households ? facts.householdsAfter[i] : facts.jobsAfter[i];
  const std::optional<double> percent = PercentChange(before, after);
  if (!percent || !region) return false;
  // The zone is compared with the region's change, not with zero: with the region at +10, a zone
  // at +35 is 25 points off and is listed when 25 exceeds kLargeZoneChangePercent. The negated
  // test also rejects NaN.
  if (!(std::fabs(*percent - *region) > kLargeZoneChangePercent)) return false;
  lines->push_back("Zone " + std::to_string(facts.zones[i]) + ": " + (households ? "households " : "jobs ") + Signed(*percent) + " (" +
                   Whole(before) + " to " + Whole(after) + "); likely cause: " + Causes(facts, i, households) + ".");
  return true;
}

std::vector<double> HouseholdTotals(const models::HouseholdTable& table) {
  std::vector<double> totals;
  for (const models::ZoneHouseholds& zone : table.zones) totals.push_back(zone.HouseholdTotal());
  return totals;
}

std::vector<double> Vacant(const models::HouseholdTable& table) {
  std::vector<double> acres;
  for (const models::ZoneHouseholds& zone : table.zones) acres.push_back(zone.land.vacant);
  return acres;
}

std::vector<double> JobTotals(const models::EmploymentTable& table) {
  std::vector<double> totals;
  // These totals are paired with the household zones by position; ReadPeriodZoneFacts only checks
  // that the counts agree.
  for (int z = 0; z < table.ZoneCount(); ++z) totals.push_back(table.ZoneTotal(z));
  return totals;
}

std::vector<double> ImpedanceChange(const models::ImpedanceMatrix& before, const models::ImpedanceMatrix& after) {
  const int zones = after.zoneCount;
  std::vector<double> change(static_cast<size_t>(zones), 0.0);
  // When the two matrices differ in size, every zone gets no change.
  if (before.zoneCount != zones) return change;
  for (int i = 0; i < zones; ++i) {
    for (int j = 0; j < zones; ++j) {
      const double was = before.At(i, j), now = after.At(i, j);
      // The diagonal and non-positive old times are skipped. Each remaining pair charges its
      // relative change to both zones, so a zone keeps the largest change among trips from or to
      // it; a time going from 10 to 12 gives 0.2.
      if (i == j || !(was > 0)) continue;
      const double relative = std::fabs(now / was - 1);
      change[static_cast<size_t>(i)] = std::max(change[static_cast<size_t>(i)], relative);
      change[static_cast<size_t>(j)] = std::max(change[static_cast<size_t>(j)], relative);
    }
  }
  return change;
}

template <typename Card>
std::set<int> ConstrainedZones(const Card& card) {
  std::set<int> zones;
  // A zone named in several constraints appears once.
  for (const models::LocationConstraint& constraint : card.constraints) zones.insert(constraint.zone);
  return zones;
}

}  // namespace

std::vector<std::string> LargeZoneChanges(const PeriodZoneFacts& facts, bool unheldRegion) {
  // The region's changes are summed from the same zone vectors, so each zone is measured against
  // totals taken from the same files.
  const std::optional<double> regionHouseholds = PercentChange(Sum(facts.householdsBefore), Sum(facts.householdsAfter));
  const std::optional<double> regionJobs = PercentChange(Sum(facts.jobsBefore), Sum(facts.jobsAfter));
  std::vector<std::string> lines;
  size_t zones = 0;
  for (size_t i = 0; i < facts.zones.size(); ++i) {
    // Both measures are checked for every zone, so one zone can add two lines but counts once in
    // zones.
    const bool households = Watch(facts, i, true, regionHouseholds, &lines);
    const bool jobs = Watch(facts, i, false, regionJobs, &lines);
    if (households || jobs) ++zones;
  }
  const std::string region = "the region's households " + (regionHouseholds ? Signed(*regionHouseholds) : "without a base") +
                             ", jobs " + (regionJobs ? Signed(*regionJobs) : "without a base");
  const std::string count = std::to_string(zones) + " of " + std::to_string(facts.zones.size()) + (facts.zones.size() == 1 ? " zone" : " zones");
  std::string lead;
  if (zones == 0) {
    lead = "No zone changed by more than 20 points more or less than the region (" + region + ").";
  } else if (lines.size() > kLongZoneList) {
    lead = count + " changed by more than 20 points more or less than the region (" + region +
           "): " + std::to_string(lines.size()) + " lines follow, in zone order; forecast report --pdf prints them all.";
  } else {
    lead = count + " changed by more than 20 points more or less than the region (" + region + "):";
  }
  // Hundreds of zones moving on their own, where the file check found that
  // the models do not hold the region's base year, have one cause to name.
  if (unheldRegion && zones >= kManyZoneChanges) {
    lead += " Most moved for no input of theirs: the models do not hold this region's base year, so they move its zones "
            "towards their own pattern. Fit them to the region with forecast calibrate and forecast again.";
  }
  // The lead always comes first, so the result is never empty, even when no zone is flagged.
  lines.insert(lines.begin(), lead);
  return lines;
}

std::optional<PeriodZoneFacts> ReadPeriodZoneFacts(const std::filesystem::path& appFolder, const std::string& runCode, int year,
                                                   int previousYear) {
  const auto path = [&](const inputs::PerPeriodFile& file, int y) { return inputs::PerPeriodPath(appFolder, file, y, runCode); };
  try {
    const auto read = [&](const inputs::PerPeriodFile& file, int y) {
      const std::filesystem::path p = path(file, y);
      return std::pair{p.parent_path(), p.filename().string()};
    };
    // A period starts from the forecast of the period before; the first from the base year.
    const auto [startFolder, startName] =
        previousYear > 0 ? read(inputs::files::kPeriodDrmForecastBinary, previousYear) : read(inputs::files::kPeriodDrmDat, year);
    const auto [endFolder, endName] = read(inputs::files::kPeriodDrmForecastBinary, year);
    const auto [jobsFolder, jobsName] =
        previousYear > 0 ? read(inputs::files::kPeriodEmpForecastBinary, previousYear) : read(inputs::files::kPeriodDrmEmp, year);
    const auto [forecastFolder, forecastName] = read(inputs::files::kPeriodEmpForecastBinary, year);
    const models::HouseholdTable start = models::ReadHouseholdTable(startFolder, startName);
    const models::HouseholdTable end = models::ReadHouseholdTable(endFolder, endName);
    const models::EmploymentTable jobsStart = models::ReadEmploymentTable(jobsFolder, jobsName);
    const models::EmploymentTable jobsEnd = models::ReadEmploymentTable(forecastFolder, forecastName);
    // Facts are paired by position, so all four tables must have the same zone count; otherwise
    // the period gets no list.
    if (end.ZoneCount() != start.ZoneCount() || jobsStart.ZoneCount() != start.ZoneCount() || jobsEnd.ZoneCount() != start.ZoneCount()) {
      return std::nullopt;
    }
    PeriodZoneFacts facts;
    // Zone numbers come from the starting household table.
    for (const models::ZoneHouseholds& zone : start.zones) facts.zones.push_back(zone.number);
    facts.householdsBefore = HouseholdTotals(start);
    facts.householdsAfter = HouseholdTotals(end);
    facts.vacantBefore = Vacant(start);
    facts.vacantAfter = Vacant(end);
    facts.jobsBefore = JobTotals(jobsStart);
    facts.jobsAfter = JobTotals(jobsEnd);
    // Travel-time change is computed only when there is a previous period's working matrix, so the
    // first period's impedanceChange stays empty.
    if (previousYear > 0) {
      const auto [nowFolder, nowName] = read(inputs::files::kPeriodWorkingImpedance, year);
      const auto [wasFolder, wasName] = read(inputs::files::kPeriodWorkingImpedance, previousYear);
      facts.impedanceChange = ImpedanceChange(models::ReadImpedanceMatrix(wasFolder, wasName), models::ReadImpedanceMatrix(nowFolder, nowName));
    }
    // When no card lines are read, the constraint set stays empty instead of failing the period.
    if (const auto lines = platform::ReadTextLines(path(inputs::files::kDramCard, year))) {
      facts.householdConstraintZones = ConstrainedZones(models::ParseDramCard(*lines, "DRAM.CRD"));
    }
    if (const auto lines = platform::ReadTextLines(path(inputs::files::kEmpalCard, year))) {
      facts.jobConstraintZones = ConstrainedZones(models::ParseEmpalCard(*lines, "EMPAL.CRD"));
    }
    return facts;
  } catch (const Failure&) {
    // A file missing or unreadable: the period's list is left out. Anything
    // else is no fault of the files and goes on to the guard with its cause.
    return std::nullopt;
  }
}

}  // namespace forecast::results
