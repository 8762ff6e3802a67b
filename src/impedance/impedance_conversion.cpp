/*
 * Converts the working DATA\IMPD.TXT with the external converter and checks the result against the
 * planner's entries. ConvertAndCheck goes in a fixed order. The data folder must exist and the
 * file's line count must equal the zone count squared. Old statistics and binary are removed, and
 * the converter runs hidden in the data folder. WaitForStatistics then polls until a non-empty
 * statistics file appears. The parsed statistics go to session.impdCheckValues, and their
 * comparison with the stored entries sets session.impedanceDiscrepancy, which the report pages
 * read.
 */
#include "impedance/impedance_conversion.h"

#include "impedance/control_values.h"
#include "impedance/converter_statistics.h"
#include "impedance/impedance_comparison.h"
#include "impedance/impedance_files.h"
#include "impedance/year_choice.h"
#include "inputs/region_limits.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <optional>
#include <thread>

namespace forecast::impedance {

namespace {

enum class WaitResult { Ready, Empty, Missing };

WaitResult WaitForStatistics(const std::filesystem::path& file, const StatisticsWait& wait) {
  // A clock supplied in wait.now replaces the steady clock, so the deadline can be driven from
  // outside.
  const auto now = [&] { return wait.now ? wait.now() : std::chrono::steady_clock::now(); };
  const auto deadline = now() + wait.limit;
  // With the default 5000 ms limit and 25 ms interval, the file is checked about 200 times. Events
  // are served before each check.
  for (;;) {
    if (wait.serveEvents) wait.serveEvents();
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      // A file of size 0 is not taken as ready; the wait goes on.
      if (std::filesystem::file_size(file, ec) > 0 && !ec) return WaitResult::Ready;
    }
    // Closing the page ends the wait before the deadline.
    if (wait.pageStillOpen && !wait.pageStillOpen()) break;
    if (now() >= deadline) break;
    std::this_thread::sleep_for(wait.pollInterval);
  }
  std::error_code ec;
  // Empty and Missing are told apart here, though ConvertAndCheck treats both as failure.
  return std::filesystem::is_regular_file(file, ec) ? WaitResult::Empty : WaitResult::Missing;
}

// Why DATA\IMPD.TXT cannot be the current forecast year's matrix of the
// region: its count of impedances is not the zone count squared. Nothing when it is.
std::optional<std::string> ImpedanceCountProblem(const ImpedanceSession& session) {
  const int zones = inputs::CheckedZoneCount(session.regionSettings);
  const auto lines = platform::ReadTextLines(WorkingImpedanceText(session.appFolder));
  if (!lines) return std::nullopt;  // the converter says the file cannot be read
  long long count = 0;
  // Each non-blank line counts as one impedance: 3 zones need 9 such lines, and 10 or 8 give the
  // message.
  for (const std::string& line : *lines) {
    if (!platform::Trim(line).empty()) ++count;
  }
  // Multiplied in long long, so a large zone count does not overflow int.
  const long long needed = static_cast<long long>(zones) * zones;
  if (count == needed) return std::nullopt;
  const int year = CurrentImpedanceYear(session);
  return "DATA/" + UserImpedanceFileName(year) + ", the impedances of " + std::to_string(year) + ", holds " +
         std::to_string(count) + " impedances, but the region's " + std::to_string(zones) + " zones need " +
         std::to_string(needed) + " (" + std::to_string(zones) + " x " + std::to_string(zones) +
         ", one from every zone to every zone). Please review the file with your Transportation Staff.";
}

}  // namespace

bool ConvertAndCheck(ImpedanceSession& session, platform::ProcessRunner& processes, const StatisticsWait& wait) {
  const auto folder = DataFolder(session.appFolder);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw forecast::Failure(kUnreadableMessage, "VORAN");

  if (const std::optional<std::string> problem = ImpedanceCountProblem(session)) throw forecast::Failure(*problem, "VORAN");

  const auto statistics = ConverterStatisticsFile(session.appFolder);
  if (!platform::RemoveFileIfExists(statistics) ||
      !platform::RemoveFileIfExists(WorkingImpedanceBinary(session.appFolder))) {
    throw forecast::Failure(kConverterFailedMessage, kConverterFailedTitle);
  }

  const platform::ProgramRun run = processes.RunAndWait(folder, kConverterProgram, platform::WindowStyle::Hidden);
  if (!run.started) throw forecast::Failure(kConverterFailedMessage, kConverterFailedTitle);
  if (WaitForStatistics(statistics, wait) != WaitResult::Ready) {
    throw forecast::Failure(kConverterFailedMessage, kConverterFailedTitle);
  }

  // Cleared before the statistics are read, so a failure below leaves no discrepancy standing from
  // an earlier check.
  session.impedanceDiscrepancy = false;
  const auto lines = platform::ReadTextLines(statistics);
  if (!lines || lines->empty()) throw forecast::Failure(kUnreadableMessage, "VORAN");
  ImpedanceCheckValues found;
  // A parse Failure is replaced by the statistics message, so its line-number text is not shown.
  try {
    found = ParseConverterStatistics(*lines);
  } catch (const forecast::Failure&) {
    throw forecast::Failure(kStatisticsFailedMessage, kConverterFailedTitle);  // the planner is told the statistics are unusable
  }
  session.impdCheckValues = found;
  // Compared with the values stored for the current file in the session.
  session.impedanceDiscrepancy = CompareImpedance(StoredControlValues(session), found).Any();

  return session.impedanceDiscrepancy;
}

}  // namespace forecast::impedance
