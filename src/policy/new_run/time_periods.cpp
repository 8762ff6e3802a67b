/*
 * Handles the new run's period count. CheckTypedPeriodCount runs while the box is typed in, and
 * PeriodCountToUse runs when Continue is pressed. SetRunPeriodCount writes the chosen count to the
 * current run's runtype row and cuts its projections table to match in one transaction. After the
 * commit it updates the session and rereads the forecast years from the table through
 * ReadRunForecastYears.
 */
#include "policy/new_run/time_periods.h"

#include "inputs/card_text.h"
#include "platform/database.h"
#include "policy/projections/run_projections.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace forecast::policy {

using platform::Value;

namespace {

// Projections tables start with two heading rows; period p is the row after them, at zero-based
// index 1 + p.
constexpr int kHeadingRows = 2;

// The typed number, or -1 when it is not a plain number; huge numbers stay huge.
long long TypedNumber(std::string_view text) {
  // from_chars takes no blanks or "+": "12" gives 12, while " 5", "+5", "12a" and "-3" give -1. A
  // 20-digit number gives the maximum, so it is refused as too many rather than as nothing typed.
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) return std::numeric_limits<long long>::max();
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return -1;
  return value;
}

}  // namespace

std::string TimePeriodsCaption(const ForecastInputs& session) {
  std::string caption;
  const int run = session.currentRunIndex;
  // Each year is padded to six characters, e.g. 2005 becomes "2005  ".
  for (int p = 1; p <= session.PeriodCount(run); ++p) caption += inputs::PadRight(std::to_string(session.ForecastYear(run, p)), 6);
  return caption;
}

TypedPeriodCount CheckTypedPeriodCount(std::string_view text, int runPeriods) {
  // Empty or non-numeric text disables Continue without a message.
  if (text.empty()) return {};
  const long long number = TypedNumber(text);
  if (number < 0) return {};
  if (number > runPeriods) return {false, kMorePeriodsMessage};
  // "0" enables Continue here; PeriodCountToUse then refuses it.
  return {true, {}};
}

int PeriodCountToUse(std::string_view text, int runPeriods) {
  using Reason = PeriodCountRefusal::Reason;
  // The tests run in order: nothing usable typed, more than the run has, then zero.
  const long long number = text.empty() ? -1 : TypedNumber(text);
  if (number < 0) throw PeriodCountRefusal(Reason::NoneTyped, kNoPeriodsTypedMessage);
  if (number > runPeriods) throw PeriodCountRefusal(Reason::MoreThanRun, kMorePeriodsMessage);
  if (number == 0) throw PeriodCountRefusal(Reason::Zero, kZeroPeriodsMessage);
  return static_cast<int>(number);
}

void SetRunPeriodCount(ForecastInputs& session, int periods) {
  const int run = session.currentRunIndex;
  // Nothing is written when there is no database or no current run.
  if (!session.inputDatabase || run < 1 || run > session.runTypeCount) throw Failure("No forecast run is current.");
  const size_t slot = static_cast<size_t>(run);
  platform::Database& db = *session.inputDatabase;
  {
    platform::Transaction transaction(db);
    auto runs = db.OpenRecordset("runtype");
    if (!runs->FindFirst("ID", Value(run))) throw platform::DatabaseError("The table runtype has no row with ID = " + std::to_string(run) + ".");
    runs->Edit();
    // The whole row is rewritten from the session's arrays, so code, description and current mark
    // take the session's values along with the new count.
    runs->SetField("run_type", Value(session.runTypeCodes[slot]));
    runs->SetField("run_type_desc", Value(session.runTypeDescriptions[slot]));
    runs->SetField("run_type_num_fcst_yrs", Value(periods));
    runs->SetField("yn_current_run", Value(session.runTypeIsCurrent[slot]));
    runs->Update();
    auto table = db.OpenRecordset(ProjectionsTableName(session.runTypeCodes[slot]));
    // Last rows are deleted until only headings plus `periods` rows remain. For example, a table
    // with 2 + 6 rows cut to 4 periods loses two rows.
    while (table->RecordCount() > periods + kHeadingRows) {
      table->MoveLast();
      table->Delete();
    }
    // The session is changed only after the commit, so a throw above leaves it as it was.
    transaction.Commit();
  }
  session.runTypePeriodCounts[slot] = static_cast<std::int16_t>(periods);
  ReadRunForecastYears(session, run);
}

void ReadRunForecastYears(ForecastInputs& session, int run) {
  if (!session.inputDatabase || run < 1 || run > kMaxRuns) return;
  try {
  auto table = session.inputDatabase->OpenRecordset(ProjectionsTableName(session.runTypeCodes[static_cast<size_t>(run)]));
  auto& years = session.forecastYears[static_cast<size_t>(run)];
  // The count is capped at kMaxPeriods. A table with fewer than two rows gives a negative count,
  // so no year is read.
  const int available = std::min(table->RecordCount() - kHeadingRows, kMaxPeriods);
  for (int p = 1; p <= available; ++p) {
    table->MoveFirst();
    // Each period moves from the first record by an offset, so p = 1 lands on zero-based row 2.
    table->Move(kHeadingRows + p - 1);
    const double year = std::trunc(table->Field("F1").ToDouble());
    // A truncated year outside 0 to 9999 is stored as 0. Slots beyond the rows read keep their old
    // values.
    years[static_cast<size_t>(p)] = year >= 0 && year <= 9999 ? static_cast<std::int16_t>(year) : std::int16_t{0};
  }
  } catch (const platform::DatabaseError&) {
    // Without its table the run keeps the years it had.
  }
}

}  // namespace forecast::policy
