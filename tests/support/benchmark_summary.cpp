/*
 * Runs the registered Google Benchmark benchmarks through a console reporter that also keeps their
 * aggregate rows. Afterwards it prints one summary line per requested target and the load average.
 * ReadBenchmarkArguments comes first: it puts default flags ahead of the user's and initializes
 * the library. AsRounds makes each repetition a single iteration with a min statistic, and
 * PrintSummary reads that min beside the median.
 */
#include "benchmark_summary.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

namespace forecast::testing {

namespace {

// Reads the 1, 5 and 15 minute load averages; if /proc/loadavg cannot be read, the three fields
// stay empty.
std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Statistic for ComputeStatistics: the smallest round, or 0 with no rounds.
double Fastest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// Google Benchmark's table, keeping the aggregates for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}

  // Any errored run marks the whole set failed. Aggregates are filed by function name and
  // aggregate name such as "median" or "min", so a later row with the same names replaces an
  // earlier one.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) failed_ = true;
      if (run.run_type == Run::RT_Aggregate) aggregates_[run.run_name.function_name][run.aggregate_name] = run;
    }
  }

  bool Failed() const { return failed_; }

  // Prints nothing for a target whose benchmark has no min or median aggregate, for example one
  // that was not run.
  void PrintSummary(const BenchmarkTarget& target) const {
    const auto found = aggregates_.find(target.benchmark);
    if (found == aggregates_.end()) return;
    const auto fastest = found->second.find("min");
    const auto median = found->second.find("median");
    if (fastest == found->second.end() || median == found->second.end()) return;
    const Run& run = median->second;
    const char* unit = benchmark::GetTimeUnitString(run.time_unit);
    const auto child = run.counters.find(kProcessorCounter);
    // The counter is in seconds, so it is scaled into the table's unit; 0.25 s shows as 250 in
    // milliseconds. Without the counter, this process's processor time is shown.
    const double processor = child != run.counters.end()
                                 ? child->second.value * benchmark::GetTimeUnitMultiplier(run.time_unit)
                                 : run.GetAdjustedCPUTime();
    std::printf("%s: fastest %.3f %s, median %.3f %s, processor time median %.3f %s over %lld rounds",
                target.description.c_str(), fastest->second.GetAdjustedRealTime(), unit, run.GetAdjustedRealTime(),
                unit, processor, unit, static_cast<long long>(run.repetitions));
    if (!target.target.empty()) std::printf(" (target: %s)", target.target.c_str());
    std::printf("\n");
  }

 private:
  std::map<std::string, std::map<std::string, Run>> aggregates_;
  bool failed_ = false;
};

}  // namespace

std::vector<std::string> ReadBenchmarkArguments(int argc, char** argv, int rounds) {
  // Defaults first: the flags given on the command line come later and win.
  // Kept for the program's life: Google Benchmark keeps the program's name.
  static std::vector<std::string> words;
  words = {argc > 0 ? argv[0] : "benchmark", "--benchmark_repetitions=" + std::to_string(rounds),
           "--benchmark_display_aggregates_only=true"};
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  int count = static_cast<int>(pointers.size());
  // Initialize removes the flags it recognizes and lowers count, so the first count pointers are
  // the program's own arguments, its name first.
  benchmark::Initialize(&count, pointers.data());
  return {pointers.begin(), pointers.begin() + count};
}

benchmark::internal::Benchmark* AsRounds(benchmark::internal::Benchmark* benchmark, benchmark::TimeUnit unit) {
  // One iteration per repetition makes each repetition a single timed round, so "min" is the
  // fastest round.
  return benchmark->Iterations(1)->Unit(unit)->ComputeStatistics("min", Fastest);
}

int RunBenchmarks(const std::vector<BenchmarkTarget>& targets) {
  // Google Benchmark's heading gives the load average before.
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The table is flushed before the summary lines are printed after it.
  std::fflush(stdout);
  for (const BenchmarkTarget& target : targets) reporter.PrintSummary(target);
  std::printf("Load average after: %s\n", LoadAverage().c_str());
  // Any errored run makes the exit status 1.
  return reporter.Failed() ? 1 : 0;
}

}  // namespace forecast::testing
