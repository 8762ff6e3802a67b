#pragma once

#include "inputs/forecast_inputs.h"
#include "platform/failure.h"

#include <string>
#include <string_view>

namespace forecast::policy {

inline constexpr const char* kMorePeriodsMessage =
    "Sorry. You have just entered a greater number of forecast time periods than you had originally indicated. "
    "Please enter either the same number forecast time periods or fewer forecast time periods. ";
inline constexpr const char* kNoPeriodsTypedMessage =
    "You must enter a value for your new time periods. If you have arrived here by accident, please use the BACK "
    "button. ";
// The same for a terminal, where there is no BACK button.
inline constexpr const char* kNoPeriodsGivenMessage =
    "You must give a value for the new time periods: --periods N, from 1 to the baseline's number of periods, or "
    "leave --periods out to keep them all. ";
inline constexpr const char* kZeroPeriodsMessage =
    "A forecast needs at least one forecast time period. Please enter a number from 1 to the number of periods "
    "shown before.";

// The current run's forecast years one after another, each in six characters: "2005  2010  2015  ".
std::string TimePeriodsCaption(const ForecastInputs& session);

// What the period-count box allows while it is typed in: whether Continue is
// enabled and the message to show, if any.
struct TypedPeriodCount {
  bool continueEnabled = false;
  std::string message;
};
TypedPeriodCount CheckTypedPeriodCount(std::string_view text, int runPeriods);

// A period count refused by Continue, with one of the messages above.
class PeriodCountRefusal : public Failure {
 public:
  enum class Reason { NoneTyped, MoreThanRun, Zero };
  PeriodCountRefusal(Reason reason, const std::string& message) : Failure(message), reason_(reason) {}
  Reason WhyRefused() const { return reason_; }

 private:
  Reason reason_;
};

// The test of Continue: the number typed when it may be used, else a PeriodCountRefusal.
int PeriodCountToUse(std::string_view text, int runPeriods);

// Gives the current run `periods` forecast periods: its runtype row and its
// run projections table (cut to the two heading rows and that many periods)
// change in one transaction, then the session's count and forecast years
// follow the table. A Failure with the reason, and nothing changed, when it cannot.
void SetRunPeriodCount(ForecastInputs& session, int periods);

// Reads the forecast years of a run from its run projections table (F1 of the
// rows after the two headings) into the session.
void ReadRunForecastYears(ForecastInputs& session, int run);

}  // namespace forecast::policy
