// The layout of a sweep folder and its facts file.
#include "sweeps/sweep_folder.h"

#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace forecast::sweeps {

namespace {
// Each key keeps its trailing ": ", so a line that starts with the key also has the separator, and
// the rest of the line is the value.
constexpr const char* kZones = "zones: ";
constexpr const char* kYears = "years: ";
constexpr const char* kZoneField = "zone field: ";
}  // namespace

std::filesystem::path TemplateRegion(const std::filesystem::path& sweep) { return sweep / "region"; }
std::filesystem::path MembersFile(const std::filesystem::path& sweep) { return sweep / "members.csv"; }
std::filesystem::path JobsFile(const std::filesystem::path& sweep) { return sweep / "jobs.txt"; }
std::filesystem::path SlurmScript(const std::filesystem::path& sweep) { return sweep / "sweep.sbatch"; }
std::filesystem::path SweepFacts(const std::filesystem::path& sweep) { return sweep / "sweep.txt"; }

std::filesystem::path MemberFolder(const std::filesystem::path& sweep, const std::string& code) {
  return sweep / "members" / code;
}
std::filesystem::path MemberRegion(const std::filesystem::path& sweep, const std::string& code) {
  return MemberFolder(sweep, code) / "region";
}
std::filesystem::path MemberLog(const std::filesystem::path& sweep, const std::string& code) {
  return MemberFolder(sweep, code) / "member.log";
}
std::filesystem::path MemberStarted(const std::filesystem::path& sweep, const std::string& code) {
  return MemberFolder(sweep, code) / "started.txt";
}
std::filesystem::path MemberComplete(const std::filesystem::path& sweep, const std::string& code) {
  return MemberFolder(sweep, code) / "complete.txt";
}
std::filesystem::path MemberLock(const std::filesystem::path& sweep, const std::string& code) {
  return MemberFolder(sweep, code) / "lock";
}

void WriteSweepFacts(const std::filesystem::path& sweep, const SweepFactsData& facts) {
  std::string years;
  // The years are joined by single blanks: {2020, 2030} gives "years: 2020 2030".
  for (const int year : facts.years) years += (years.empty() ? "" : " ") + std::to_string(year);
  // The file always holds three lines, in the order zones, years, zone field.
  if (!platform::WriteTextLines(SweepFacts(sweep), {kZones + std::to_string(facts.zones), kYears + years,
                                                    kZoneField + facts.zoneField})) {
    throw Failure("Cannot write " + SweepFacts(sweep).string() + ".");
  }
}

// Lines may come in any order, and unknown lines are skipped. If zones or zone field is repeated,
// the last one wins; repeated years lines add to one list.
SweepFactsData ReadSweepFacts(const std::filesystem::path& sweep) {
  const auto lines = platform::ReadTextLines(SweepFacts(sweep));
  const auto broken = [&] {
    return Failure(sweep.string() + " is not a planned sweep (its sweep.txt is missing or broken); make one with "
                                    "forecast sweep plan.");
  };
  // Fewer than three lines means the file was never fully written.
  if (!lines || lines->size() < 3) throw broken();
  SweepFactsData facts;
  for (const std::string& line : *lines) {
    const auto value = [&](const char* key) -> std::optional<std::string> {
      // rfind with position 0 only matches at the start, so this is a starts-with test.
      if (line.rfind(key, 0) != 0) return std::nullopt;
      return platform::Trim(line.substr(std::string(key).size()));
    };
    if (const auto zones = value(kZones)) {
      // A zone count that does not parse becomes 0, which the check below refuses. A year that
      // does not parse becomes 0 and is kept.
      facts.zones = static_cast<int>(platform::ParseNumber(*zones).value_or(0));
    } else if (const auto years = value(kYears)) {
      for (const std::string& year : platform::SplitWords(*years)) {
        facts.years.push_back(static_cast<int>(platform::ParseNumber(year).value_or(0)));
      }
    } else if (const auto field = value(kZoneField)) {
      facts.zoneField = *field;
    }
  }
  // At least one zone and one year are required; an empty zone field is allowed.
  if (facts.zones < 1 || facts.years.empty()) throw broken();
  return facts;
}

}  // namespace forecast::sweeps
