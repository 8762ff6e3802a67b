#include "runs/forecast_run.h"

#include "inputs/data_file_catalogue.h"
#include "inputs/model_cards.h"
#include "inputs/period_inputs.h"
#include "inputs/region_files.h"
#include "platform/text_file.h"
#include "policy/new_run/whole_run.h"

#include <set>
#include <utility>
#include <vector>

namespace forecast::runs {

namespace files = inputs::files;
using inputs::FilePath;
using inputs::PerPeriodPath;

namespace {

std::filesystem::path InputsRecord(const SessionState& session, int year) {
  return inputs::PeriodInputsRecordPath(session, session.currentRunIndex, year);
}

// Why a period could not be finished.
enum class StepResult { Ok, Retry, Stop, Stopped };

// An allocation program with its outputs, the forecast table and the report,
// under their working and their per-period names.
struct AllocationProgram {
  const char* program;
  inputs::ModelFile forecast;
  inputs::ModelFile report;
  inputs::PerPeriodFile periodForecast;
  inputs::PerPeriodFile periodReport;
};
constexpr AllocationProgram kEmpalProgram{"EMPALT.EXE", files::kEmpForecastBinary, files::kEmpalOut,
                                          files::kPeriodEmpForecastBinary, files::kPeriodEmpalOut};
constexpr AllocationProgram kDramProgram{"DRAMT.EXE", files::kDrmForecastBinary, files::kDramOut,
                                         files::kPeriodDrmForecastBinary, files::kPeriodDramOut};

class PeriodRunner {
 public:
  PeriodRunner(AppServices& app) : app_(app), folder_(app.session.appFolder), run_(app.session.CurrentRunCode()) {}

  StepResult RunPeriod(int period) {
    year_ = app_.session.ForecastYear(app_.session.currentRunIndex, period);
    StepResult step = StepResult::Ok;
    Copies inputs;
    for (const auto& perPeriod : {std::pair{files::kPeriodWorkingImpedance, files::kWorkingImpedance},
                                  std::pair{files::kPeriodResKFactors, files::kResKFactors},
                                  std::pair{files::kPeriodEmpKFactors, files::kEmpKFactors},
                                  std::pair{files::kEmpalCard, files::kEmpalWorkingCard},
                                  std::pair{files::kDramCard, files::kDramWorkingCard}}) {
      inputs.emplace_back(Period(perPeriod.first), FilePath(folder_, perPeriod.second));
    }
    if (!CopyRequired(inputs)) step = StepResult::Stop;
    for (const AllocationProgram& model : {kEmpalProgram, kDramProgram}) {
      if (step == StepResult::Ok) {
        step = RunModel(model.program, platform::WindowStyle::NormalNoFocus, &model.report, {model.forecast, model.report});
      }
      if (step == StepResult::Ok) step = FileOutputs(model);
    }
    if (step == StepResult::Ok) {
      step = RunModel("FCSTCNVT.EXE", platform::WindowStyle::Hidden, nullptr, {files::kEmpForecastText, files::kDrmForecastText});
    }
    if (step == StepResult::Ok) {
      // Each text forecast is filed for the period and for GIS.
      Copies texts;
      for (const auto& [working, perPeriod] : {std::pair{files::kDrmForecastText, files::kPeriodDrmForecastText},
                                               std::pair{files::kEmpForecastText, files::kPeriodEmpForecastText}}) {
        texts.emplace_back(FilePath(folder_, working), Period(perPeriod));
        texts.emplace_back(FilePath(folder_, working), PerPeriodPath(folder_, perPeriod, year_, run_, inputs::ModelFolder::Gis));
      }
      if (!CopyRequired(texts)) step = StepResult::Stop;
    }
    if (step != StepResult::Ok) {
      // Whatever stopped the period, it is not done: its reports go, so that
      // neither this run nor the next visit of the page takes it for finished.
      platform::RemoveFileIfExists(Period(files::kPeriodEmpalOut));
      platform::RemoveFileIfExists(Period(files::kPeriodDramOut));
      return step;
    }
    // The forecast of this period is where the next one starts.
    if (!CopyRequired({{FilePath(folder_, files::kEmpForecastBinary), FilePath(folder_, files::kDrmEmp)},
                       {FilePath(folder_, files::kDrmForecastBinary), FilePath(folder_, files::kDrmDat)}})) {
      return StepResult::Stop;
    }
    // Should the record not be written, the period counts as done as it did before records were kept.
    platform::WriteTextLines(InputsRecord(app_.session, year_),
                             inputs::PeriodInputsRecord(app_.session, app_.session.currentRunIndex, period));
    return StepResult::Ok;
  }

  // The start of the chain: the base period's data under the working names.
  bool StartChain(int firstYear) {
    year_ = firstYear;
    platform::RemoveFileIfExists(FilePath(folder_, files::kEmpForecastBinary));
    platform::RemoveFileIfExists(FilePath(folder_, files::kDrmForecastBinary));
    return CopyRequired({{Period(files::kPeriodDrmDat), FilePath(folder_, files::kDrmDat)},
                         {Period(files::kPeriodDrmEmp), FilePath(folder_, files::kDrmEmp)}});
  }

  int Year() const { return year_; }

 private:

  std::filesystem::path Period(const inputs::PerPeriodFile& file) const { return PerPeriodPath(folder_, file, year_, run_); }

  using Copies = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

  // Files the run cannot go on without, copied side by side; the first
  // missing source, or else the first target that could not be written, is
  // said by name.
  bool CopyRequired(const Copies& copies) {
    for (const auto& [source, target] : copies) {
      if (!platform::IsUsableFile(source)) {
        app_.messages.Show("The forecast of " + std::to_string(year_) + " cannot go on: the file " + source.string() +
                               " is missing or empty.",
                           "VORAN");
        return false;
      }
    }
    const std::vector<bool> copied = platform::CopyFilesReplacing(copies, platform::Durability::WorkingFile);
    for (size_t i = 0; i < copies.size(); ++i) {
      if (copied[i]) continue;
      app_.messages.Show("The forecast of " + std::to_string(year_) + " cannot go on: the file " +
                             copies[i].second.string() + " cannot be written.",
                         "VORAN");
      return false;
    }
    return true;
  }

  // Runs a program on the working files. Its outputs of the period before go
  // first: a program that ends without writing must not leave those in place.
  StepResult RunModel(const char* program, platform::WindowStyle style, const inputs::ModelFile* report,
                      std::initializer_list<inputs::ModelFile> outputs) {
    for (const inputs::ModelFile& output : outputs) platform::RemoveFileIfExists(FilePath(folder_, output));
    const auto working = inputs::FolderPath(folder_, inputs::ModelFolder::Forecasting);
    const platform::ProgramRun run = app_.processes.RunAndWait(working, program, style);
    // The user ends the program: nothing of this period is kept.
    if (app_.navigator.StopRequested()) return StepResult::Stopped;
    if (!run.started) {
      app_.messages.Show(kStartFailedMessage + std::to_string(year_), "Troubleshoot");
      return StepResult::Retry;
    }
    if (report && !platform::IsUsableFile(FilePath(folder_, *report))) {
      app_.messages.Show(WithProgramReason(kProgramFailedMessage, program, run), "VORAN");
      return StepResult::Retry;
    }
    if (report) ShowModelWarnings(FilePath(folder_, *report));
    return StepResult::Ok;
  }

  // A model's warnings (a switch it has no use for, persons per household
  // that had to move) reach the planner once per run each.
  void ShowModelWarnings(const std::filesystem::path& report) {
    const auto lines = platform::ReadTextLines(report);
    if (!lines) return;
    for (const std::string& line : *lines) {
      if (line.rfind(kModelWarningPrefix, 0) != 0) continue;
      const std::string warning = line.substr(std::string(kModelWarningPrefix).size());
      if (shownWarnings_.insert(warning).second) app_.messages.Show("Forecast of " + std::to_string(year_) + ": " + warning, "VORAN");
    }
  }

  // Files a program's outputs per period; an empty output, or an empty report
  // filed for this period before, stops the run.
  StepResult FileOutputs(const AllocationProgram& model) {
    const auto output = FilePath(folder_, model.forecast);
    const auto earlier = Period(model.periodReport);
    std::error_code ec;
    if ((std::filesystem::exists(output, ec) && !platform::IsUsableFile(output)) ||
        (std::filesystem::exists(earlier, ec) && !platform::IsUsableFile(earlier))) {
      app_.messages.Show(kForecastProblemMessage, "Troubleshooting");
      return StepResult::Stop;
    }
    return CopyRequired({{output, Period(model.periodForecast)}, {FilePath(folder_, model.report), earlier}})
               ? StepResult::Ok
               : StepResult::Stop;
  }

  AppServices& app_;
  std::filesystem::path folder_;
  std::string run_;
  int year_ = 0;
  std::set<std::string> shownWarnings_;
};

}  // namespace

std::string WithProgramReason(const std::string& message, const std::string& program, const platform::ProgramRun& run) {
  std::string reason = !run.reason.empty() ? run.reason : run.error;
  if (reason.empty() && run.started && run.exitCode != 0) {
    reason = program + " ended with code " + std::to_string(run.exitCode) + ".";
  }
  if (reason.empty()) return message;
  return message + "\n\n" + reason;
}

int RunPeriodCount(const SessionState& session) { return session.PeriodCount(session.currentRunIndex); }

void WriteAllCards(AppServices& app) {
  inputs::CardContext context{app.session, app.messages, app.clock};
  const int run = app.session.currentRunIndex;
  for (int p = 1; p <= app.session.PeriodCount(run); ++p) {
    const int year = app.session.ForecastYear(run, p);
    inputs::WriteEmpalCard(context, year, p);
    inputs::WriteDramCard(context, year, p);
  }
}

bool CopySettingsForModels(const SessionState& session) {
  return platform::CopyFileReplacing(inputs::RegionFile(session.appFolder, inputs::kSettingsFile),
                                     FilePath(session.appFolder, files::kSettingsCopy));
}

int FinishedPeriods(const SessionState& session) { return inputs::FinishedPeriodsOfRun(session, session.currentRunIndex); }

std::string ProcessingText(int year) { return "Processing Forecast Time Period: " + std::to_string(year); }

ForecastOutcome RunForecast(AppServices& app, const ForecastProgress& progress) {
  SessionState& session = app.session;
  if (!platform::ShowingFailure(app.messages, [&] { policy::RequireWholeRun(session, session.currentRunIndex); })) {
    return ForecastOutcome::Failed;
  }
  const int periods = RunPeriodCount(session);
  PeriodRunner runner(app);
  if (periods < 1 || !runner.StartChain(session.ForecastYear(session.currentRunIndex, 1))) return ForecastOutcome::Failed;
  for (int p = 1; p <= periods; ++p) {
    const int year = session.ForecastYear(session.currentRunIndex, p);
    StepResult result = StepResult::Retry;
    for (int attempt = 0; attempt <= kMaxRetries && result == StepResult::Retry; ++attempt) {
      if (progress.periodStarted) progress.periodStarted(p, periods, year);
      result = runner.RunPeriod(p);
    }
    if (result == StepResult::Stopped) return ForecastOutcome::Stopped;
    if (result == StepResult::Retry) app.messages.Show(kForecastProblemMessage, "Troubleshooting");
    if (result != StepResult::Ok) return ForecastOutcome::Failed;
    if (progress.periodFinished) progress.periodFinished(p);
  }
  const auto flag = FilePath(session.appFolder, files::kCalibrationFlag);
  if (platform::IsUsableFile(flag)) platform::RemoveFileIfExists(flag);
  return ForecastOutcome::Completed;
}

}  // namespace forecast::runs
