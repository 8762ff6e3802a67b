#pragma once

#include "session/review_state.h"

#include <array>
#include <string>
#include <vector>

namespace forecast::results {

// One shown number of the report.
struct ReportBox {
  std::string text = "0";
  double value = 0;      // the number as shown, read back from the text
  bool visible = true;
  bool flagged = false;  // shown in dark red
};

// Page 1: regional percentage change per category.
struct CategoryChangePage {
  std::string periodCaption;
  std::array<std::string, 9> employmentHeadings;  // 1-based; "" where hidden
  std::array<std::string, 9> householdHeadings;
  std::array<ReportBox, 9> employment;  // 1-based
  std::array<ReportBox, 9> households;
  // The household model's warnings of categories that moved far from their
  // demand in the period; their boxes are flagged.
  std::vector<std::string> comments;
};

// Page 2: regional percentage change of totals and land, with warnings.
struct TotalsChangePage {
  std::string periodCaption;
  std::array<ReportBox, 5> boxes;  // households, employment, population, developed land, vacant land
  std::vector<std::string> upperComments;
  std::vector<std::string> lowerComments;
  // The zones whose households or jobs changed by more than 20 percent in the
  // period, with the change and its likely cause.
  std::vector<std::string> zoneChanges;
  // The file check's warning that the models do not hold the region's base
  // year, line by line; empty when they do.
  std::vector<std::string> regionFitNotes;
};

// Page 3: two regional ratios, with warnings.
struct RatiosPage {
  std::string periodCaption;
  std::array<ReportBox, 2> ratios;  // population per household, population per employee
  std::vector<std::string> comments;
};

// The row labels of pages 2 and 3.
const std::array<std::string, 5>& TotalsRowLabels();
const std::array<std::string, 2>& RatioRowLabels();

// Population per household that moves by more than this share from the
// base year's is named on page 3.
inline constexpr double kPersonsPerHouseholdDrift = 0.05;

inline constexpr const char* kRunNotCompletedMessage =
    "You have not completed this policy run. Please pick another policy run.";

// Reads the result tables of the review run for the current period, leaves
// the regional sums in the session's review totals and computes page 1.
// The headings and caption are filled in any case; a Failure saying
// kRunNotCompletedMessage when the run's database, a table, a field or enough
// zone rows are missing. When the database exists but cannot be read (another
// program holds it, the disk failed), the Failure says kResultsUnreadableMessage
// followed by the cause in words.
void ComputeCategoryChangePage(ReviewSession& session, CategoryChangePage* page);
inline constexpr const char* kResultsUnreadableMessage =
    "The results of this policy run cannot be read at the moment. Please try again later.";
// Pages 2 and 3 compute from the review totals and the base-year totals;
// page 2 adds the zones that changed most, from the period's filed files.
TotalsChangePage ComputeTotalsChangePage(const ReviewSession& session);
RatiosPage ComputeRatiosPage(const ReviewSession& session);

}  // namespace forecast::results
