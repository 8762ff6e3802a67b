// The frame of the benchmark programs the scripts run: Google Benchmark times
// the rounds; after its table of aggregates comes one line per benchmark with
// the fastest and median round against the target, and the machine's load
// average after (Google Benchmark's heading gives it before), since other
// work on a shared machine slows the figures.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace forecast::testing {

// The summary line of one registered benchmark.
struct BenchmarkTarget {
  std::string benchmark;    // the name it was registered with
  std::string description;  // what it times, for example "redraw of 10000 zones"
  std::string target;       // for example "under 100 ms"; empty when there is none
};

// The processor time of a round's programs (user and system, in seconds), as a
// counter; the summary shows it in place of this process's own processor time.
inline constexpr const char* kProcessorCounter = "processor_s";

// Hands Google Benchmark its flags (--benchmark_repetitions and the others),
// defaulting to `rounds` repetitions with only the aggregates shown, and
// returns the program's own arguments, its name first.
std::vector<std::string> ReadBenchmarkArguments(int argc, char** argv, int rounds);

// Sets a benchmark up as rounds: one run each, repeated, with the fastest
// round ("min") beside Google Benchmark's mean, median and spread.
benchmark::internal::Benchmark* AsRounds(benchmark::internal::Benchmark* benchmark, benchmark::TimeUnit unit);

// Runs the registered benchmarks and prints their table and the summary;
// returns 1 when a benchmark failed.
int RunBenchmarks(const std::vector<BenchmarkTarget>& targets);

}  // namespace forecast::testing
