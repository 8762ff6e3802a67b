/*
 * Computes the three review pages for the chosen run and period. ComputeCategoryChangePage sums
 * every zone's EMP and HH rows in the run's result database for the period and the one before. It
 * stores the regional totals in session.reviewTotals and fills page 1's per-category changes.
 * ComputeTotalsChangePage and ComputeRatiosPage read only those stored totals and the base-year
 * totals. They therefore show whatever the last ComputeCategoryChangePage left there, and must be
 * called after it. Each page flags values beyond fixed bounds and collects the warning lines to
 * show with them.
 */
#include "results/review_report.h"

#include "inputs/data_file_catalogue.h"
#include "inputs/region_fit_record.h"
#include "models/allocation_report.h"
#include "models/dram_program.h"

#include "platform/database.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "results/result_files.h"
#include "results/zone_change_watch.h"

#include <cmath>
#include <optional>

namespace forecast::results {

using platform::Database;

namespace {

struct EmploymentSums {
  // Employment categories accumulate as double; the employment total and every household sum
  // accumulate as float.
  std::array<double, 9> categories{};
  float total = 0;
};

struct HouseholdSums {
  std::array<float, 9> categories{};
  float households = 0;
  float population = 0;
  float vacant = 0;
  float developed = 0;
};

// Opens a result table at zone 1; the rows from there on are read in stored order.
std::unique_ptr<platform::Recordset> OpenAtZoneOne(Database& db, const std::string& table) {
  // FindFirst only positions the set on zone 1; the rows after it are taken in stored order, not
  // by zone number.
  auto set = db.OpenRecordset(table);
  if (!set->FindFirst("Zone", platform::Value(1))) throw Failure("no zone 1 in " + table);
  return set;
}

int ZoneCount(const ReviewSession& session) {
  // The zone count is the leading number of the settings text.
  return static_cast<int>(platform::LeadingNumber(session.regionSettings.zoneCount));
}

// Hands the row of every zone to add, from zone 1 on in stored order.
template <typename AddRow>
void ForEachZoneRow(Database& db, const ReviewSession& session, const std::string& table, const AddRow& add) {
  auto set = OpenAtZoneOne(db, table);
  const int zones = ZoneCount(session);
  // Exactly `zones` rows are read: extra rows are ignored, and a table that ends early throws.
  // With 3 zones and 2 rows, the end is reached after the second row, while row 2 is still owed.
  for (int row = 0; row < zones; ++row) {
    add(*set);
    set->MoveNext();
    if (row + 1 < zones && set->AtEnd()) throw Failure("fewer rows than zones in " + set->TableName());
  }
}

// Adds a row's category fields; categories 5 to 8 count only when named.
template <typename Number>
void AddCategories(std::array<Number, 9>& sums, platform::Recordset& set, const std::array<std::string, 9>& names) {
  for (size_t k = 1; k <= 8; ++k) {
    const std::string field = platform::Trim(names[k]);
    // Categories 1 to 4 are read whatever their name; 5 to 8 with a blank name are skipped and
    // their sums stay zero.
    if (k > 4 && field.empty()) continue;
    sums[k] += static_cast<Number>(set.Field(field).ToDouble());
  }
}

EmploymentSums ReadEmployment(Database& db, const ReviewSession& session, const std::string& table) {
  EmploymentSums sums;
  ForEachZoneRow(db, session, table, [&](platform::Recordset& set) {
    AddCategories(sums.categories, set, session.regionSettings.empCategoryNames);
    sums.total += static_cast<float>(set.Field("TOT_EMP").ToDouble());
  });
  return sums;
}

HouseholdSums ReadHouseholds(Database& db, const ReviewSession& session, const std::string& table) {
  HouseholdSums sums;
  ForEachZoneRow(db, session, table, [&](platform::Recordset& set) {
    AddCategories(sums.categories, set, session.regionSettings.hhCategoryNames);
    sums.households += static_cast<float>(set.Field("TOTAL_HHS").ToDouble());
    sums.population += static_cast<float>(set.Field("TOTAL_POPN").ToDouble());
    sums.vacant += static_cast<float>(set.Field("Vacant").ToDouble());
    // Developed land in each zone is the sum of its four developed-use fields.
    sums.developed += static_cast<float>(set.Field("Residential").ToDouble() + set.Field("Commercial").ToDouble() +
                                         set.Field("Basic").ToDouble() + set.Field("Streets").ToDouble());
  });
  return sums;
}

ReportBox Box(std::string text) {
  ReportBox box;
  // The value is the leading number of the text, so the flag tests compare the number the page
  // shows: "23.5" gives 23.5.
  box.value = platform::LeadingNumber(text);
  box.text = std::move(text);
  return box;
}

// A hidden box keeps value 0 and has no text.
ReportBox HiddenZero() {
  ReportBox box;
  box.visible = false;
  return box;
}

// The household model's warnings of categories that moved far from their
// demand, from the report it filed for the period; none when it is missing.
void AddCategoryWarnings(const ReviewSession& session, const std::string& runCode, int year, CategoryChangePage* page) {
  const auto lines = platform::ReadTextLines(inputs::PerPeriodPath(session.appFolder, inputs::files::kPeriodDramOut, year, runCode));
  if (!lines) return;
  const std::string prefix = models::kReportWarningPrefix;
  for (const std::string& line : *lines) {
    // rfind at position 0 tests that the line starts with the prefix.
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string warning = line.substr(prefix.size());
    const int category = models::CategoryOfDepartureWarning(warning);
    // Warnings outside categories 1 to 8 are dropped; each kept one also turns that household box
    // red.
    if (category < 1 || category > 8) continue;
    page->comments.push_back(warning);
    page->households[static_cast<size_t>(category)].flagged = true;
  }
}

std::string PeriodCaption(const ReviewSession& session) {
  const int period = session.currentPeriodIndex;
  // A period index outside 1 to kMaxPeriods gives an empty caption.
  return period >= 1 && period <= kMaxPeriods ? session.periodLabels[static_cast<size_t>(period)] : std::string();
}

}  // namespace

const std::array<std::string, 5>& TotalsRowLabels() {
  static const std::array<std::string, 5> labels = {
      "Regional Percentage Change in Total Households", "Regional Percentage Change in Total Employment",
      "Regional Percentage Change in Population", "Regional Percentage Change in Developed Land",
      "Regional Percentage Change in Vacant Land"};
  return labels;
}

const std::array<std::string, 2>& RatioRowLabels() {
  static const std::array<std::string, 2> labels = {"Population per Household:", "Population per Employee:"};
  return labels;
}

namespace {

// The not-completed message; when the database exists but cannot be read, the
// message that says so, followed by the real cause.
Failure RunNotCompleted(const std::string& cause) {
  if (cause.empty()) return Failure(kRunNotCompletedMessage);
  // The run may well be complete: what stands in the way is said, not that it was never finished.
  return Failure(std::string(kResultsUnreadableMessage) + "\n\n" + cause);
}

}  // namespace

void ComputeCategoryChangePage(ReviewSession& session, CategoryChangePage* page) {
  *page = CategoryChangePage{};
  page->periodCaption = PeriodCaption(session);
  const auto& settings = session.regionSettings;
  for (size_t k = 1; k <= 8; ++k) {
    if (static_cast<int>(k) <= settings.empCategoryCount) page->employmentHeadings[k] = settings.empCategoryNames[k];
    if (static_cast<int>(k) <= settings.hhCategoryCount) page->householdHeadings[k] = settings.hhCategoryNames[k];
  }
  session.reviewTotals = ReviewTotals{};
  ReviewTotals& totals = session.reviewTotals;
  const int run = session.reviewRunIndex;
  const int period = session.currentPeriodIndex;
  // A run or period index out of range is reported as a run not completed.
  if (run < 1 || run > kMaxRuns || period < 1 || period > kMaxPeriods) throw RunNotCompleted("");
  const std::string runCode = session.runTypeCodes[static_cast<size_t>(run)];
  // The first period compares against the base-year totals held in the session; y0 stays 0 and no
  // earlier table is read.
  const bool first = period == 1;
  const int y1 = session.ForecastYear(run, period);
  const int y0 = first ? 0 : session.ForecastYear(run, period - 1);
  try {
    const auto file = ResultDatabasePath(session.appFolder, runCode);
    auto db = Database::Open(file, Database::Mode::ReadOnly);
    EmploymentSums previousJobs;
    if (!first) {
      previousJobs = ReadEmployment(*db, session, ResultTableName("EMP", y0, runCode));
      totals.previousEmployment = previousJobs.total;
    }
    const EmploymentSums jobs = ReadEmployment(*db, session, ResultTableName("EMP", y1, runCode));
    totals.employment = jobs.total;
    for (size_t k = 1; k <= 8; ++k) {
      const double base = first ? static_cast<double>(session.baseEmploymentTotals.categories[k]) : previousJobs.categories[k];
      page->employment[k] =
          base != 0 ? Box(platform::FormatGeneral(platform::RoundHalfEven((jobs.categories[k] - base) / base * 100.0, 3))) : HiddenZero();
    }

    HouseholdSums previousHouseholds;
    if (!first) {
      previousHouseholds = ReadHouseholds(*db, session, ResultTableName("HH", y0, runCode));
      totals.previousPopulation = previousHouseholds.population;
      totals.previousHouseholds = previousHouseholds.households;
      totals.previousVacantLand = previousHouseholds.vacant;
      totals.previousDevelopedLand = previousHouseholds.developed;
    }
    const HouseholdSums households = ReadHouseholds(*db, session, ResultTableName("HH", y1, runCode));
    totals.population = households.population;
    totals.households = households.households;
    totals.vacantLand = households.vacant;
    totals.developedLand = households.developed;
    for (size_t k = 1; k <= 8; ++k) {
      const float base = first ? session.baseHouseholdTotals.categories[k] : previousHouseholds.categories[k];
      if (base == 0) {
        page->households[k] = HiddenZero();
        continue;
      }
      // The household change is computed in float, then rounded as a double to 3 decimals.
      const float change = (households.categories[k] - base) / base * 100.0f;
      page->households[k] = Box(platform::FormatGeneral(platform::RoundHalfEven(static_cast<double>(change), 3)));
    }
  } catch (const platform::DatabaseError& e) {
    // A database that cannot be opened or read gives the unreadable-results message with the
    // described cause.
    throw RunNotCompleted(platform::DescribeFault(e.Fault()));
  } catch (const Failure&) {
    // A table, field or zone row missing: the run's own results are not all there.
    // Anything else is no fault of the run and goes on to the guard with its cause.
    throw RunNotCompleted("");
  }
  // The household model's warnings are added only after every sum succeeded; a missing report file
  // adds none.
  AddCategoryWarnings(session, runCode, y1, page);
}

TotalsChangePage ComputeTotalsChangePage(const ReviewSession& session) {
  TotalsChangePage page;
  page.periodCaption = PeriodCaption(session);
  const ReviewTotals& t = session.reviewTotals;
  const bool first = session.currentPeriodIndex == 1;
  // The order of values and bases matches TotalsRowLabels() and the boxes.
  const float values[5] = {t.households, t.employment, t.population, t.developedLand, t.vacantLand};
  const float bases[5] = {
      first ? session.baseHouseholdTotals.total : t.previousHouseholds,
      first ? session.baseEmploymentTotals.total : t.previousEmployment,
      first ? session.baseHouseholdTotals.population : t.previousPopulation,
      first ? session.baseLandUseTotals.developed : t.previousDevelopedLand,
      first ? session.baseLandUseTotals.Vacant() : t.previousVacantLand,
  };
  for (size_t i = 0; i < 5; ++i) {
    // Unlike page 1, the change is not rounded, and a zero base shows "0" instead of hiding the
    // box. For example, 1000 households before and 1250 now gives 25.
    page.boxes[i] = bases[i] != 0 ? Box(platform::FormatGeneral((values[i] - bases[i]) * 100.0f / bases[i])) : Box("0");
    // The first three rows' comments go to the upper list, the land-use rows' to the lower.
    std::vector<std::string>& comments = i < 3 ? page.upperComments : page.lowerComments;
    const std::string& label = TotalsRowLabels()[i];
    // Exactly 20 or exactly -10 is not flagged; only changes above 20 or below -10 are.
    if (page.boxes[i].value > 20) {
      comments.push_back(label + ": Unusually large percentage increase.");
      page.boxes[i].flagged = true;
    } else if (page.boxes[i].value < -10) {
      comments.push_back(label + ": Unusually large percentage decrease.");
      page.boxes[i].flagged = true;
    }
  }
  const int run = session.reviewRunIndex;
  const int period = session.currentPeriodIndex;
  // The zone facts and fit notes are read only for a valid run and period; otherwise both lists
  // stay empty.
  if (run >= 1 && run <= kMaxRuns && period >= 1 && period <= kMaxPeriods) {
    const std::optional<PeriodZoneFacts> facts =
        ReadPeriodZoneFacts(session.appFolder, session.runTypeCodes[static_cast<size_t>(run)], session.ForecastYear(run, period),
                            period > 1 ? session.ForecastYear(run, period - 1) : 0);
    const std::string& runCode = session.runTypeCodes[static_cast<size_t>(run)];
    const std::string fitWarning = inputs::RecordedRegionFitWarning(session.appFolder, runCode);
    if (!fitWarning.empty()) page.regionFitNotes = platform::Split(fitWarning, '\n');
    // LargeZoneChanges is told whether the fit warning was recorded.
    if (facts) page.zoneChanges = LargeZoneChanges(*facts, !fitWarning.empty());
  }
  return page;
}

RatiosPage ComputeRatiosPage(const ReviewSession& session) {
  RatiosPage page;
  const ReviewTotals& t = session.reviewTotals;
  // A zero divisor gives a ratio of 0, which the loop below then flags as too low.
  const float perHousehold = t.households != 0 ? t.population / t.households : 0.0f;
  const float perEmployee = t.employment != 0 ? t.population / t.employment : 0.0f;
  page.ratios[0] = Box(platform::FormatGeneral(perHousehold));
  page.ratios[1] = Box(platform::FormatGeneral(perEmployee));
  page.periodCaption = PeriodCaption(session);
  const char* high[2] = {" Warning! Population per Household may be too high.",
                         " Warning! Population per Employee may be too high."};
  const char* low[2] = {" Population per Household may be too low.", " Population per Employee may be too low."};
  const float basePerHousehold =
      session.baseHouseholdTotals.total != 0 ? session.baseHouseholdTotals.population / session.baseHouseholdTotals.total : 0.0f;
  if (basePerHousehold > 0 && perHousehold > 0) {
    // Watched against the base year, so that a slow drift over many periods shows too.
    const double drift = static_cast<double>(perHousehold / basePerHousehold) - 1;
    if (std::fabs(drift) > kPersonsPerHouseholdDrift) {
      page.comments.push_back("Population per Household has moved " + platform::FormatGeneral(platform::RoundHalfEven(100 * drift, 1)) + " % since the base year (" +
                              platform::FormatGeneral(platform::RoundHalfEven(static_cast<double>(basePerHousehold), 2)) + " to " +
                              platform::FormatGeneral(platform::RoundHalfEven(static_cast<double>(perHousehold), 2)) + ").");
    }
  }
  // The TRIP_GEN note is added whenever the parameter's leading number is 1, before the range
  // warnings.
  if (platform::LeadingNumber(session.dramCardParameters.Get("TRIP_GEN")) == 1) {
    page.comments.push_back("The households follow the jobs (TRIP_GEN 1): the population projection sets only the " +
                            std::string("persons per household."));
  }
  for (size_t i = 0; i < 2; ++i) {
    // Both bounds are exclusive: a ratio of exactly 3 or exactly 1 is not flagged.
    if (page.ratios[i].value > 3) {
      page.comments.push_back(RatioRowLabels()[i] + high[i]);
      page.ratios[i].flagged = true;
    } else if (page.ratios[i].value < 1) {
      page.comments.push_back(RatioRowLabels()[i] + low[i]);
      page.ratios[i].flagged = true;
    }
  }
  return page;
}

}  // namespace forecast::results
