// Reading and checking the members file of a sweep.
#include "sweeps/sweep_members.h"

#include "impedance/impedance_files.h"
#include "impedance/year_choice.h"
#include "platform/csv.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "policy/new_run/run_naming.h"
#include "policy/run_years.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace forecast::sweeps {

namespace {

// Growth factors beyond this are typing errors, not scenarios.
constexpr double kMaxGrowthFactor = 100.0;

// row is the file's 1-based row. column is a column name, or a column number as text when a row
// has more cells than the header.
[[noreturn]] void Refuse(const std::string& fileName, int row, const std::string& column, const std::string& why) {
  throw Failure(fileName + ", row " + std::to_string(row) + ", column " + column + ": " + why);
}

// A list inside one cell: separated by semicolons, commas or blanks.
std::vector<std::string> CellItems(const std::string& cell) {
  // "1.1; 1.2,1.3" becomes {"1.1", "1.2", "1.3"}. A blank cell gives no items.
  std::string spaced = cell;
  std::replace(spaced.begin(), spaced.end(), ';', ' ');
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  return platform::SplitWords(spaced);
}

std::vector<double> ParseFactors(const std::string& cell, const std::string& fileName, int row, const char* column) {
  const std::vector<std::string> items = CellItems(cell);
  // An empty cell means one factor of 1, the baseline's own growth.
  if (items.empty()) return {1.0};
  std::vector<double> factors;
  for (const std::string& item : items) {
    const std::optional<double> factor = platform::ParseNumber(item);
    // The bounds 0 and 100 are themselves accepted. NaN and infinities are refused by the isfinite
    // test.
    if (!factor || !std::isfinite(*factor) || *factor < 0 || *factor > kMaxGrowthFactor) {
      Refuse(fileName, row, column, "\"" + item + "\" is not a growth factor (a number from 0 to 100, 1 for the baseline's growth).");
    }
    factors.push_back(*factor);
  }
  return factors;
}

std::vector<int> ParseYears(const std::string& cell, const std::string& fileName, int row) {
  std::vector<int> years;
  for (const std::string& item : CellItems(cell)) {
    const std::optional<double> year = platform::ParseNumber(item);
    // A year must be a whole number with four digits: 2010.5 and 210 are refused.
    if (!year || *year != std::floor(*year) || *year < 1000 || *year > 9999) {
      Refuse(fileName, row, kImpedanceYearsColumn, "\"" + item + "\" is not a year such as 2010.");
    }
    years.push_back(static_cast<int>(*year));
  }
  return years;
}

std::vector<ConstraintChoice> ParseConstraints(const std::string& cell, const std::string& fileName, int row) {
  std::string list;
  // The items are joined with commas because ParseConstraintList takes a comma list: "a; b"
  // becomes "a,b".
  for (const std::string& item : CellItems(cell)) list += (list.empty() ? "" : ",") + item;
  if (list.empty()) return {};
  try {
    return ParseConstraintList(list);
  } catch (const Failure& failure) {
    // Refuse never returns, so nothing follows the catch.
    Refuse(fileName, row, kConstraintsColumn, failure.what());
  }
}

// Joined with ", " for messages, as in "2020, 2030".
std::string YearList(const std::vector<int>& years) {
  std::string list;
  for (const int year : years) list += (list.empty() ? "" : ", ") + std::to_string(year);
  return list;
}

}  // namespace

namespace {

std::vector<SweepMember> MembersFromRows(const platform::CsvRows& rows, const std::string& fileName) {
  // With no rows at all, not even a header can be read.
  if (rows.empty()) throw Failure(fileName + " holds no members: it needs a header row and one row per member.");
  static const std::array<const char*, 6> kColumns = {kCodeColumn, kDescriptionColumn, kEmploymentGrowthColumn,
                                                      kPopulationGrowthColumn, kImpedanceYearsColumn,
                                                      kConstraintsColumn};
  // The key is the column's own spelling from kColumns, not the header's, so "CODE" and "code"
  // share one entry.
  std::map<std::string, size_t> at;  // column name to its index in a row
  for (size_t c = 0; c < rows[0].size(); ++c) {
    const std::string name = platform::Trim(rows[0][c]);
    const auto known = std::find_if(kColumns.begin(), kColumns.end(),
                                    [&](const char* column) { return platform::EqualsNoCase(column, name); });
    if (known == kColumns.end()) {
      throw Failure(fileName + ", row 1: \"" + name + "\" is not a column of a members file (" + kCodeColumn + ", " +
                    kDescriptionColumn + ", " + kEmploymentGrowthColumn + ", " + kPopulationGrowthColumn + ", " +
                    kImpedanceYearsColumn + ", " + kConstraintsColumn + ").");
    }
    // A column named twice in different cases is still a duplicate, since both map to the same
    // key.
    if (!at.emplace(*known, c).second) throw Failure(fileName + ", row 1: the column " + name + " is named twice.");
  }
  for (const char* required : {kCodeColumn, kDescriptionColumn}) {
    if (!at.count(required)) throw Failure(fileName + ", row 1: the header has no column " + required + ".");
  }
  // A header alone gives no members, so an empty member list is never returned.
  if (rows.size() == 1) throw Failure(fileName + " holds no members: there is no row after the header.");

  std::vector<SweepMember> members;
  for (size_t r = 1; r < rows.size(); ++r) {
    // The header is row 1, so rows[1] is file row 2.
    const int row = static_cast<int>(r) + 1;
    // Extra cells are refused, and the column reported is the first one past the header. With
    // three header columns, that is "4". Shorter rows are allowed.
    if (rows[r].size() > rows[0].size()) {
      Refuse(fileName, row, std::to_string(rows[0].size() + 1), "the row has more cells than the header has columns.");
    }
    const auto cell = [&](const char* column) -> std::string {
      const auto found = at.find(column);
      // Both an absent optional column and a short row read as an empty cell. Empty cells give the
      // defaults: factor 1, no impedance years, no constraints.
      if (found == at.end() || found->second >= rows[r].size()) return "";
      return platform::Trim(rows[r][found->second]);
    };
    SweepMember member;
    member.row = row;
    member.code = cell(kCodeColumn);
    member.description = cell(kDescriptionColumn);
    // A bad cell throws at once, so later rows are never read.
    member.employmentGrowth = ParseFactors(cell(kEmploymentGrowthColumn), fileName, row, kEmploymentGrowthColumn);
    member.populationGrowth = ParseFactors(cell(kPopulationGrowthColumn), fileName, row, kPopulationGrowthColumn);
    member.impedanceYears = ParseYears(cell(kImpedanceYearsColumn), fileName, row);
    member.constraints = ParseConstraints(cell(kConstraintsColumn), fileName, row);
    members.push_back(std::move(member));
  }
  return members;
}

}  // namespace

std::vector<SweepMember> ParseSweepMembers(std::string_view text, const std::string& fileName) {
  return MembersFromRows(platform::ParseCsv(text), fileName);
}

std::vector<SweepMember> ReadSweepMembers(const std::filesystem::path& file) {
  return MembersFromRows(platform::ReadCsvFile(file, kMaxMembersFileBytes), file.filename().string());
}

void CheckSweepMembers(const std::vector<SweepMember>& members, const ForecastInputs& region,
                       const std::string& fileName) {
  // The baseline's years set the period count. A per-period factor list must be exactly that long.
  const std::vector<int> years = policy::BaselineYears(region);
  const int periods = static_cast<int>(years.size());
  std::map<std::string, int> codes;  // upper-case code to its row
  for (const SweepMember& member : members) {
    try {
      // Code and description are checked together. Below, the refusal's reason picks which column
      // to blame.
      policy::CheckNewRunName(region, member.code, member.description);
    } catch (const policy::RunNameRefusal& refusal) {
      // A refused character counts as the description's fault only when the code itself holds no
      // refused character.
      const bool description = refusal.WhyRefused() == policy::RunNameRefusal::Reason::NoDescription ||
                               refusal.WhyRefused() == policy::RunNameRefusal::Reason::DescriptionTooLong ||
                               (refusal.WhyRefused() == policy::RunNameRefusal::Reason::Character &&
                                !policy::HoldsRefusedCharacter(member.code, true));
      Refuse(fileName, member.row, description ? kDescriptionColumn : kCodeColumn, refusal.what());
    }
    // Codes are compared upper-case. If row 2 has "a1" and row 3 has "A1", row 3 is refused and
    // the message names row 2.
    const auto [previous, added] = codes.emplace(platform::ToUpper(member.code), member.row);
    if (!added) {
      Refuse(fileName, member.row, kCodeColumn,
             "the code " + member.code + " is that of row " + std::to_string(previous->second) +
                 " too; every member needs a code of its own.");
    }
    for (const auto& [factors, column] : {std::pair{&member.employmentGrowth, kEmploymentGrowthColumn},
                                          std::pair{&member.populationGrowth, kPopulationGrowthColumn}}) {
      // ParseFactors never gives an empty list, so only a wrong length is caught here. With 3
      // periods, 1 or 3 factors pass and 2 is refused.
      if (factors->size() != 1 && static_cast<int>(factors->size()) != periods) {
        Refuse(fileName, member.row, column,
               "give one factor for all periods or one per period (" + std::to_string(periods) + "), not " +
                   std::to_string(factors->size()) + ".");
      }
    }
    // The count is checked before the years themselves, so an overlong list is refused as a whole.
    if (static_cast<int>(member.impedanceYears.size()) > impedance::kMaxImpedanceFiles) {
      Refuse(fileName, member.row, kImpedanceYearsColumn,
             "at most " + std::to_string(impedance::kMaxImpedanceFiles) + " impedance years can be taken in.");
    }
    for (size_t i = 0; i < member.impedanceYears.size(); ++i) {
      const int year = member.impedanceYears[i];
      if (std::find(years.begin(), years.end(), year) == years.end()) {
        Refuse(fileName, member.row, kImpedanceYearsColumn,
               std::to_string(year) + " is not a forecast year (the years: " + YearList(years) + ").");
      }
      // The test is strict, so a repeated year is refused too: 2030, 2030 fails.
      if (i > 0 && year <= member.impedanceYears[i - 1]) {
        Refuse(fileName, member.row, kImpedanceYearsColumn, "the impedance years must rise.");
      }
      std::error_code ec;
      // A path that cannot be checked counts as a missing file.
      if (!std::filesystem::is_regular_file(impedance::UserImpedanceFile(region.appFolder, year), ec)) {
        Refuse(fileName, member.row, kImpedanceYearsColumn,
               "the region has no impedance file DATA\\" + impedance::UserImpedanceFileName(year) + " for " +
                   std::to_string(year) + ".");
      }
    }
    // Only the year of each constraint is checked against the region here.
    for (const ConstraintChoice& choice : member.constraints) {
      if (std::find(years.begin(), years.end(), choice.year) == years.end()) {
        Refuse(fileName, member.row, kConstraintsColumn,
               std::to_string(choice.year) + " is not a forecast year (the years: " + YearList(years) + ").");
      }
    }
  }
}

// An empty list gives 1, and a single factor serves every period. Otherwise the period is clamped
// to the list: with {1.1, 1.2, 1.3}, period 2 gives 1.2, period 0 gives 1.1 and period 5 gives
// 1.3.
double GrowthFactor(const std::vector<double>& factors, int period) {
  if (factors.empty()) return 1.0;
  if (factors.size() == 1) return factors[0];
  return factors[static_cast<size_t>(std::clamp(period, 1, static_cast<int>(factors.size())) - 1)];
}

}  // namespace forecast::sweeps
