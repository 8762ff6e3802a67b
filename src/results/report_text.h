#pragma once

#include "platform/failure.h"
#include "platform/messages.h"
#include "session/review_state.h"
#include "results/review_report.h"

#include <string>
#include <vector>

namespace forecast::results {

// A run or period asked for that the region does not have.
class NoSuchReview : public Failure {
 public:
  using Failure::Failure;
};

// Chooses a run and one of its periods for review, as GO on the selection
// page does. NoSuchReview when there is no such run or period; the review's
// Failure (why, and the command that mends it) when the run's results are not current.
void ChooseReviewByCode(ReviewSession& session, const std::string& runCode, int period);

// The three report pages as plain text, with the pages' captions, numbers,
// number texts and warning lines in the pages' order.
std::vector<std::string> ReportText(const ReviewSession& session, const CategoryChangePage& page1,
                                    const TotalsChangePage& page2, const RatiosPage& page3);

}  // namespace forecast::results
