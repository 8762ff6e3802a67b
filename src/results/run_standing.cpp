/*
 * Decides whether a run's results still match the inputs now in place, checking in a fixed order:
 * that the run index is valid, whether any period's inputs changed, whether each period was
 * forecast, whether the result database exists and is newer than each period's model outputs, and
 * finally whether every period's EMP and HH tables are present. The first problem found becomes
 * the state and a reason sentence. StandingExplanation then appends the batch command from
 * MendingCommand, with its arguments quoted for a shell. Exceptions thrown while opening or
 * querying the database become the Unreadable state.
 */
#include "results/run_standing.h"

#include "inputs/data_file_catalogue.h"
#include "inputs/period_inputs.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "results/result_files.h"

#include <cctype>
#include <optional>
#include <system_error>

namespace forecast::results {

namespace {

std::string PeriodWords(const ForecastInputs& session, int run, int period) {
  // Gives, for example, "period 2 (2010)" when the run's second forecast year is 2010.
  return "period " + std::to_string(period) + " (" + std::to_string(session.ForecastYear(run, period)) + ")";
}

// "a", "a and b", "a, b and c", with a capital first letter.
std::string Sentence(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    // Puts ", " between items and " and " before the last, so {"a","b","c"} gives "a, b and c"; a
    // single item gets no separator.
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  // Only the first byte is capitalised; an empty list gives an empty string.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

bool PeriodWasForecast(const ForecastInputs& session, const std::string& code, int year) {
  // A period counts as forecast only when both of its per-period model output files for that year
  // are usable.
  return platform::IsUsableFile(inputs::PerPeriodPath(session.appFolder, inputs::files::kPeriodEmpalOut, year, code)) &&
         platform::IsUsableFile(inputs::PerPeriodPath(session.appFolder, inputs::files::kPeriodDramOut, year, code));
}

// A path as a shell takes it: quoted when it holds anything but plain characters.
std::string ShellWord(const std::string& text) {
  // An empty string is never plain, so it is quoted as '' and still shows as an argument.
  const bool plain = !text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                             "0123456789/._-+:,@%") == std::string::npos;
  if (plain) return text;
  std::string quoted = "'";
  // Inside single quotes, a quote is written as close, escaped quote, reopen, so it's becomes
  // 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

RunStanding Standing(RunState state, std::string reason) { return RunStanding{state, std::move(reason)}; }

}  // namespace

RunStanding JudgeRun(const ForecastInputs& session, int run) {
  // An out-of-range index, including the blank entry 0, is judged NotForecast rather than treated
  // as an error.
  if (run < 1 || run > session.runTypeCount || run > kMaxRuns) {
    return Standing(RunState::NotForecast, "There is no such run.");
  }
  const std::string code = session.runTypeCodes[static_cast<size_t>(run)];
  const int periods = session.PeriodCount(run);
  if (periods < 1) return Standing(RunState::NotForecast, "Run " + code + " has no forecast periods.");

  // What the periods were forecast from comes first: it is what the planner changed.
  for (int p = 1; p <= periods; ++p) {
    // The first period with changed inputs decides the standing; later periods are not checked.
    const std::vector<std::string> changed = inputs::ChangedPeriodInputs(session, run, p);
    if (!changed.empty()) {
      return Standing(RunState::OutOfDate,
                      Sentence(changed) + " changed after " + PeriodWords(session, run, p) + " was forecast.");
    }
  }

  const std::filesystem::path database = ResultDatabasePath(session.appFolder, code);
  // A period never forecast is what stands in the way of results; a forecast not yet built is next.
  const auto firstUnforecast = [&]() -> std::optional<RunStanding> {
    for (int p = 1; p <= periods; ++p) {
      if (PeriodWasForecast(session, code, session.ForecastYear(run, p))) continue;
      return Standing(RunState::NotForecast, p == 1 ? "Run " + code + " has not been forecast."
                                                    : Sentence({PeriodWords(session, run, p)}) + " has not been forecast.");
    }
    return std::nullopt;
  };
  const auto neverBuilt = [&] {
    // When the database is missing, an unforecast period is reported ahead of the missing
    // database, since it has to be forecast first.
    return firstUnforecast().value_or(
        Standing(RunState::NotForecast, "Its results were never built into " + database.filename().string() + "."));
  };
  std::error_code ec;  // a name the file system refuses (too long, say) is a run not completed
  if (!std::filesystem::is_regular_file(database, ec)) return neverBuilt();
  const auto built = std::filesystem::last_write_time(database, ec);
  // A database whose write time cannot be read counts as never built.
  if (ec) return neverBuilt();
  // Outputs no longer on disk (moved aside by a rerun's archive) say nothing.
  for (int p = 1; p <= periods; ++p) {
    const int year = session.ForecastYear(run, p);
    for (const inputs::PerPeriodFile& output : {inputs::files::kPeriodEmpalOut, inputs::files::kPeriodDramOut}) {
      const auto written =
          std::filesystem::last_write_time(inputs::PerPeriodPath(session.appFolder, output, year, code), ec);
      // Each output's time is compared with the database's; ec is reset by every call, so a
      // missing output only skips its own comparison.
      if (!ec && written > built) {
        return Standing(RunState::OutOfDate, Sentence({PeriodWords(session, run, p)}) +
                                                 " was forecast again after its results were built.");
      }
    }
  }
  try {
    const auto db = platform::Database::Open(database, platform::Database::Mode::ReadOnly);
    for (int p = 1; p <= periods; ++p) {
      // Each period needs both an EMP and an HH table, named from its year and the run code. The
      // first one missing decides the standing, and an unforecast period is again preferred as the
      // cause.
      for (const char* kind : {"EMP", "HH"}) {
        if (!db->TableExists(ResultTableName(kind, session.ForecastYear(run, p), code))) {
          if (auto never = firstUnforecast()) return *never;
          return Standing(RunState::NotForecast, database.filename().string() + " holds no results of " +
                                                     PeriodWords(session, run, p) + ".");
        }
      }
    }
  } catch (const std::exception& e) {
    // Any exception raised while opening or querying the database becomes Unreadable with its
    // message. A database file that does not exist never reaches this point.
    return Standing(RunState::Unreadable, std::string("Its result database cannot be read: ") + e.what());
  }
  return Standing(RunState::Current, "");
}

std::string MendingCommand(const ForecastInputs& session, int run) {
  const std::string code =
      run >= 1 && run <= kMaxRuns ? session.runTypeCodes[static_cast<size_t>(run)] : std::string();
  return "forecast batch --project " + ShellWord(session.appFolder.string()) + " --run " + ShellWord(code);
}

std::string StandingExplanation(const ForecastInputs& session, int run, const RunStanding& standing) {
  switch (standing.state) {
    case RunState::Current:
      return "";
    case RunState::Unreadable:
      return standing.reason + " Close the program that holds it and try again.";
    case RunState::OutOfDate:
      return standing.reason + " Forecast it again: " + MendingCommand(session, run);
    case RunState::NotForecast:
      // NotForecast breaks out to the shared return after the switch.
      break;
  }
  return standing.reason + " Forecast it: " + MendingCommand(session, run);
}

const char* StateWord(RunState state) {
  switch (state) {
    case RunState::Current:
      return "complete";
    case RunState::OutOfDate:
      return "outdated";
    case RunState::Unreadable:
      return "unreadable";
    case RunState::NotForecast:
      break;
  }
  return "none";
}

}  // namespace forecast::results
