// What a finished period was forecast from, and whether the inputs in place still match.
#include "inputs/period_inputs.h"

#include "inputs/card_lines.h"
#include "inputs/data_file_catalogue.h"
#include "inputs/region_files.h"
#include "platform/checksum.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "inputs/constraint_selection.h"
#include "inputs/constraint_table.h"

#include <map>
#include <optional>
#include <vector>

namespace forecast::inputs {

namespace {

constexpr PerPeriodFile kPeriodInputsRecord{ModelFolder::Forecasting, "FCSTIN", ".sum"};
constexpr const char* kBaselineRunCode = "BL";

// The names of the record's lines; the words say what changed. Records of
// older versions hold bare digests and are judged as a whole.
struct InputName {
  const char* key;
  const char* words;  // "%" stands for the year
};
constexpr InputName kEmpalCardInput{"empal-card", "the EMPAL card of %"};
constexpr InputName kDramCardInput{"dram-card", "the DRAM card of %"};
constexpr InputName kImpedanceInput{"impedances", "the travel impedances of %"};
constexpr InputName kEmpKFactorInput{"employment-k-factors", "the employment K-factors of %"};
constexpr InputName kResKFactorInput{"household-k-factors", "the household K-factors of %"};
constexpr InputName kBaseEmploymentInput{"base-employment", "the base-year employment data"};
constexpr InputName kBaseHouseholdInput{"base-households", "the base-year household and land data"};
constexpr InputName kProjectionInput{"projections", "the projections of %"};
constexpr InputName kConstraintInput{"constraints", "the constraints in force in %"};
// Every start that may forecast makes the baseline's table a copy of the region's table Projections.
constexpr InputName kRegionProjectionInput{"region-projections", "the region's projections (table Projections) of %"};
// In the order a reason names them: what the planner changes first, the cards made from it last.
constexpr InputName kAllInputs[] = {kRegionProjectionInput, kProjectionInput,    kConstraintInput,
                                    kImpedanceInput,        kEmpKFactorInput,    kResKFactorInput,
                                    kBaseEmploymentInput,   kBaseHouseholdInput, kEmpalCardInput,
                                    kDramCardInput};

std::string RunCode(const ForecastInputs& session, int run) {
  return run >= 0 && run <= kMaxRuns ? session.runTypeCodes[static_cast<size_t>(run)] : std::string();
}

class Digest {
 public:
  void Add(std::string_view text) { sum_.Add(text); }
  void AddRows(const platform::QueryResult& rows) {
    for (const platform::Row& row : rows.rows) {
      for (const platform::Value& value : row) {
        // Unit separators keep "1","23" apart from "12","3"; an empty cell is not an empty text.
        Add(value.IsNull() ? std::string("\x1e") : value.ToText());
        Add("\x1f");
      }
      Add("\n");
    }
  }
  std::string Text() const { return sum_.Hex(); }

 private:
  platform::Sha256 sum_;
};

// A card as the programs read it, less its title line, which carries the day it was written.
std::string CardDigest(const std::optional<std::vector<std::string>>& lines) {
  Digest digest;
  if (!lines) {
    digest.Add("no card\n");
    return digest.Text();
  }
  for (size_t i = 0; i < lines->size(); ++i) {
    if (i == 1) continue;
    digest.Add((*lines)[i]);
    digest.Add("\n");
  }
  return digest.Text();
}

// The constraint rows the cards take in: for each group, those of the types
// in force under the code its card carries. A missing table or an unreadable
// card is a state of its own, not a reason to fail: no card can stand on it.
std::string ConstraintDigest(platform::Database& db, int year,
                             const std::optional<std::vector<std::string>>& empalCard,
                             const std::optional<std::vector<std::string>>& dramCard) {
  Digest digest;
  for (policy::ConstraintGroup group : policy::kConstraintGroups) {
    const auto& card = group == policy::ConstraintGroup::Employee ? empalCard : dramCard;
    const std::optional<int> code =
        card && !card->empty() ? card::WrittenConstraintCode(card->front(), group) : std::nullopt;
    if (!code) {
      digest.Add("no code\n");
      continue;
    }
    for (int type = 1; type <= policy::kConstraintTypeCount; ++type) {
      if (!policy::CodeIncludesType(*code, type)) continue;
      digest.Add("type " + std::to_string(type) + "\n");
      try {
        digest.AddRows(policy::CardConstraintRows(db, type, group, year));
      } catch (const Failure&) {
        digest.Add("no constraints\n");
      }
    }
  }
  return digest.Text();
}

// The digest of every input of the period, by key.
std::map<std::string, std::string> CurrentInputs(const ForecastInputs& session, int run, int period) {
  const int year = session.ForecastYear(run, period);
  const std::string code = RunCode(session, run);
  std::map<std::string, std::string> inputs;
  const auto empalCard = platform::ReadTextLines(PerPeriodPath(session.appFolder, files::kEmpalCard, year, code));
  const auto dramCard = platform::ReadTextLines(PerPeriodPath(session.appFolder, files::kDramCard, year, code));
  inputs[kEmpalCardInput.key] = CardDigest(empalCard);
  inputs[kDramCardInput.key] = CardDigest(dramCard);
  std::vector<std::pair<InputName, PerPeriodFile>> data = {{kImpedanceInput, files::kPeriodWorkingImpedance},
                                                           {kEmpKFactorInput, files::kPeriodEmpKFactors},
                                                           {kResKFactorInput, files::kPeriodResKFactors}};
  // The first period starts from the base period's data; later ones from the period before.
  if (period == 1) {
    data.insert(data.end(), {{kBaseHouseholdInput, files::kPeriodDrmDat}, {kBaseEmploymentInput, files::kPeriodDrmEmp}});
  }
  for (const auto& [name, file] : data) {
    inputs[name.key] = platform::FileChecksum(PerPeriodPath(session.appFolder, file, year, code)).value_or("none");
  }
  // The database rows the cards are written from count even before the cards are written again.
  if (session.inputDatabase) {
    platform::Database& db = *session.inputDatabase;
    const auto projectionDigest = [&](const std::string& table) {
      Digest projection;
      try {
        projection.AddRows(card::ProjectionTableRow(db, table, year));
      } catch (const Failure&) {
        projection.Add("no projection\n");
      }
      return projection.Text();
    };
    inputs[kProjectionInput.key] = projectionDigest("Projections_" + code);
    if (platform::EqualsNoCase(code, kBaselineRunCode)) inputs[kRegionProjectionInput.key] = projectionDigest("Projections");
    inputs[kConstraintInput.key] = ConstraintDigest(db, year, empalCard, dramCard);
  }
  return inputs;
}

std::string Words(const InputName& name, int year) {
  std::string words = name.words;
  if (const size_t at = words.find('%'); at != std::string::npos) words.replace(at, 1, std::to_string(year));
  return words;
}

}  // namespace

std::filesystem::path PeriodInputsRecordPath(const ForecastInputs& session, int run, int year) {
  return PerPeriodPath(session.appFolder, kPeriodInputsRecord, year, RunCode(session, run));
}

std::vector<std::string> PeriodInputsRecord(const ForecastInputs& session, int run, int period) {
  std::vector<std::string> record;
  for (const auto& [key, digest] : CurrentInputs(session, run, period)) record.push_back(key + " " + digest);
  return record;
}

std::vector<std::string> ChangedPeriodInputs(const ForecastInputs& session, int run, int period) {
  const int year = session.ForecastYear(run, period);
  const auto recorded = platform::ReadTextLines(PeriodInputsRecordPath(session, run, year));
  if (!recorded) return {};
  const std::map<std::string, std::string> now = CurrentInputs(session, run, period);
  std::map<std::string, std::string> then;
  for (const std::string& line : *recorded) {
    const size_t blank = line.find(' ');
    // A record of an older version, of bare digests, cannot say which input changed.
    if (blank == std::string::npos) return {"the inputs of " + std::to_string(year)};
    then[line.substr(0, blank)] = line.substr(blank + 1);
  }
  // A record without a line is no record of anything that stands.
  if (then.empty()) return {"the inputs of " + std::to_string(year)};
  std::vector<std::string> changed;
  for (const InputName& name : kAllInputs) {
    const auto recordedDigest = then.find(name.key);
    const auto currentDigest = now.find(name.key);
    // An input not recorded, or the database rows while the database is closed (after Exit), is not judged.
    if (recordedDigest == then.end() || currentDigest == now.end()) continue;
    if (recordedDigest->second != currentDigest->second) changed.push_back(Words(name, year));
  }
  return changed;
}

bool PeriodInputsChanged(const ForecastInputs& session, int run, int period) {
  return !ChangedPeriodInputs(session, run, period).empty();
}

int FinishedPeriodsOfRun(const ForecastInputs& session, int run) {
  if (run < 1 || run > kMaxRuns) return 0;
  const std::string code = RunCode(session, run);
  int done = 0;
  for (int p = 1; p <= session.PeriodCount(run); ++p) {
    const int year = session.ForecastYear(run, p);
    // An empty report counts as missing, as every file this program checks.
    if (!platform::IsUsableFile(PerPeriodPath(session.appFolder, files::kPeriodEmpalOut, year, code)) ||
        !platform::IsUsableFile(PerPeriodPath(session.appFolder, files::kPeriodDramOut, year, code))) {
      break;
    }
    // A period forecast from other inputs than those now in place (constraints, projections,
    // impedances changed since) is out of date.
    if (PeriodInputsChanged(session, run, p)) break;
    ++done;
  }
  return done;
}

}  // namespace forecast::inputs
