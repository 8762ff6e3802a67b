#pragma once

#include "results/review_state.h"
#include "platform/messages.h"
#include "results/review_report.h"

#include <string>
#include <vector>

namespace forecast::results {

// Chooses a run and one of its periods for review, as GO on the selection
// page does. A Failure with the message when there is no such run or period or
// the run has no result database.
void ChooseReviewByCode(ReviewSession& session, const std::string& runCode, int period);

// The three report pages as plain text, with the pages' captions, numbers,
// number texts and warning lines in the pages' order.
std::vector<std::string> ReportText(const ReviewSession& session, const CategoryChangePage& page1,
                                    const TotalsChangePage& page2, const RatiosPage& page3);

}  // namespace forecast::results
