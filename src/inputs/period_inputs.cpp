#include "inputs/period_inputs.h"

#include "inputs/card_lines.h"
#include "inputs/data_file_catalogue.h"
#include "inputs/region_files.h"
#include "platform/text_file.h"

#include <QCryptographicHash>
#include <optional>
#include <vector>

namespace forecast::inputs {

namespace {

constexpr PerPeriodFile kPeriodInputsRecord{ModelFolder::Forecasting, "FCSTIN", ".sum"};

std::string RunCode(const ForecastInputs& session, int run) {
  return run >= 0 && run <= kMaxRuns ? session.runTypeCodes[static_cast<size_t>(run)] : std::string();
}

void AddText(QCryptographicHash& hash, std::string_view text) {
  hash.addData(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

void AddRows(QCryptographicHash& hash, const platform::QueryResult& rows) {
  for (const platform::Row& row : rows.rows) {
    for (const platform::Value& value : row) {
      // Unit separators keep "1","23" apart from "12","3"; an empty cell is not an empty text.
      AddText(hash, value.IsNull() ? std::string("\x1e") : value.ToText());
      AddText(hash, "\x1f");
    }
    AddText(hash, "\n");
  }
}

}  // namespace

std::filesystem::path PeriodInputsRecordPath(const ForecastInputs& session, int run, int year) {
  return PerPeriodPath(session.appFolder, kPeriodInputsRecord, year, RunCode(session, run));
}

std::string PeriodInputsFingerprint(const ForecastInputs& session, int run, int period) {
  const int year = session.ForecastYear(run, period);
  const std::string code = RunCode(session, run);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // The cards as the programs read them, less their title line, which carries the day they were written.
  for (const PerPeriodFile& card : {files::kEmpalCard, files::kDramCard}) {
    const auto lines = platform::ReadTextLines(PerPeriodPath(session.appFolder, card, year, code));
    if (!lines) {
      hash.addData(QByteArrayView("no card\n"));
      continue;
    }
    for (size_t i = 0; i < lines->size(); ++i) {
      if (i == 1) continue;
      hash.addData(QByteArrayView((*lines)[i].data(), static_cast<qsizetype>((*lines)[i].size())));
      hash.addData(QByteArrayView("\n"));
    }
  }
  std::vector<PerPeriodFile> data = {files::kPeriodWorkingImpedance, files::kPeriodEmpKFactors,
                                     files::kPeriodResKFactors};
  // The first period starts from the base period's data; later ones from the period before.
  if (period == 1) data.insert(data.end(), {files::kPeriodDrmDat, files::kPeriodDrmEmp});
  for (const PerPeriodFile& file : data) {
    const std::string sum = platform::FileChecksum(PerPeriodPath(session.appFolder, file, year, code)).value_or("none");
    hash.addData(QByteArrayView(sum.data(), static_cast<qsizetype>(sum.size())));
    hash.addData(QByteArrayView("\n"));
  }
  return hash.result().toHex().toStdString();
}

std::optional<std::string> PeriodTablesFingerprint(const ForecastInputs& session, int run, int period) {
  if (!session.inputDatabase) return std::nullopt;
  platform::Database& db = *session.inputDatabase;
  const int year = session.ForecastYear(run, period);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // A missing table or row is a state of its own, not a reason to fail: the
  // cards cannot be written from it, so the period cannot stand either.
  try {
    AddRows(hash, card::ProjectionRow(db, RunCode(session, run), year));
  } catch (const std::exception&) {
    AddText(hash, "no projection\n");
  }
  try {
    // In stored order, as the cards list them.
    AddRows(hash, db.Query("SELECT * FROM \"const\" WHERE \"year\" = ?", {platform::Value(year)}));
  } catch (const std::exception&) {
    AddText(hash, "no constraints\n");
  }
  return hash.result().toHex().toStdString();
}

std::vector<std::string> PeriodInputsRecord(const ForecastInputs& session, int run, int period) {
  std::vector<std::string> record = {PeriodInputsFingerprint(session, run, period)};
  if (auto tables = PeriodTablesFingerprint(session, run, period)) record.push_back(std::move(*tables));
  return record;
}

bool PeriodInputsChanged(const ForecastInputs& session, int run, int period) {
  // One forecast before the record was kept stands; so do the tables of one
  // forecast before they were recorded.
  const auto recorded = platform::ReadTextLines(PeriodInputsRecordPath(session, run, session.ForecastYear(run, period)));
  if (!recorded) return false;
  if (recorded->empty() || recorded->front() != PeriodInputsFingerprint(session, run, period)) return true;
  if (recorded->size() < 2) return false;
  // With the database closed (after Exit) the tables cannot be read, and are not judged.
  const std::optional<std::string> tables = PeriodTablesFingerprint(session, run, period);
  return tables && (*recorded)[1] != *tables;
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
