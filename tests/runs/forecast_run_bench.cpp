// Times GO on the forecast page with the real model programs: writes a demo
// region, runs the file check and writes the cards once, then runs the forecast
// of every period round after round; each period's time is a counter beside
// the total, and so is the processor time of this program and the model
// programs together.
//   forecast_run_bench FOLDER [zones] [employment categories] [household categories] [Google Benchmark flags]
#include "session/startup.h"
#include "demo/demo_region.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/process_runner.h"
#include "runs/file_check.h"
#include "runs/forecast_run.h"
#include "support/benchmark_summary.h"
#include "support/program_timing.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace forecast;

// Converts a steady-clock duration to seconds as a double for the counters.
double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Reads the argument at index through atoi, or returns otherwise when there are too few arguments.
// For example, with no index 2 the region gets 499 zones.
int Argument(const std::vector<std::string>& arguments, size_t index, int otherwise) {
  return index < arguments.size() ? std::atoi(arguments[index].c_str()) : otherwise;
}

// Each iteration is one whole forecast of every period.
void RunForecast(benchmark::State& state, AppServices& app) {
  for (auto _ : state) {
    // Processor time is read before and after, so the counter holds only this iteration's share.
    const double processorBefore = forecast::testing::ProcessorSecondsSoFar();
    std::vector<double> perPeriod;
    auto periodStart = std::chrono::steady_clock::now();
    runs::ForecastProgress progress;
    // Each finished period records the time since the previous mark; for period 1, that mark is
    // the iteration's start.
    progress.periodFinished = [&](int) {
      const auto now = std::chrono::steady_clock::now();
      perPeriod.push_back(Seconds(now - periodStart));
      periodStart = now;
    };
    // A failed forecast ends the benchmark with an error instead of timing a partial run.
    if (runs::RunForecast(app, progress) != runs::ForecastOutcome::Completed) {
      state.SkipWithError("the forecast did not complete");
      return;
    }
    state.counters[forecast::testing::kProcessorCounter] = forecast::testing::ProcessorSecondsSoFar() - processorBefore;
    // Counter names run period1_s, period2_s and so on.
    for (size_t period = 0; period < perPeriod.size(); ++period) {
      state.counters["period" + std::to_string(period + 1) + "_s"] = perPeriod[period];
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const auto arguments = forecast::testing::ReadBenchmarkArguments(argc, argv, 5);
  // arguments[0] is the program, so the folder must be at index 1.
  if (arguments.size() < 2) {
    std::fprintf(stderr,
                 "usage: %s FOLDER [zones] [employment categories] [household categories] [Google Benchmark flags]\n",
                 argv[0]);
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(arguments[1]);
  inputs::DemoRegionOptions options;
  options.zones = Argument(arguments, 2, 499);
  options.employmentCategories = Argument(arguments, 3, 8);
  options.householdCategories = Argument(arguments, 4, 8);
  // Six periods are written whatever the arguments say.
  options.periods = 6;

  try {
    inputs::WriteDemoRegion(folder, options);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  SessionState session;
  try {
    RunStartup(session, folder);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  platform::StderrMessages messages;
  platform::QtProcessRunner processes{folder};
  platform::SystemClock clock;
  NoPages pages;
  AppServices app{session, messages, processes, clock, pages};
  // The file check, the cards and the model settings are done once, outside the timed loop. If any
  // of them fails, the program exits with 1.
  if (runs::RunFileCheck(app, {}) != runs::FileCheckOutcome::Done ||
      !platform::ShowingFailure(messages, [&] { runs::WriteAllCards(app); }) || !runs::CopySettingsForModels(session)) {
    return 1;
  }

  // Registered as "go", with the app passed by reference and times reported in seconds of real
  // time.
  forecast::testing::AsRounds(benchmark::RegisterBenchmark("go", RunForecast, std::ref(app)), benchmark::kSecond)->UseRealTime();
  // The period count is read from the session after startup, not taken from the options.
  const std::string what = "GO on P7_8, " + std::to_string(options.zones) + " zones, " +
                           std::to_string(runs::RunPeriodCount(session)) + " periods, " +
                           std::to_string(options.employmentCategories) + " x " +
                           std::to_string(options.householdCategories) + " categories";
  return forecast::testing::RunBenchmarks({{"go", what, "under 2 s"}});
}
