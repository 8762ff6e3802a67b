// Times `forecast batch` for scripts/bench_batch.sh: every round forecasts a
// fresh copy of REGION, made untimed in the folder WORK.
//   batch_bench FORECAST REGION WORK DESCRIPTION [Google Benchmark flags]
#include "support/benchmark_summary.h"
#include "support/program_timing.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  const auto arguments = forecast::testing::ReadBenchmarkArguments(argc, argv, 5);
  if (arguments.size() != 5) {
    std::fprintf(stderr, "usage: %s FORECAST REGION WORK DESCRIPTION [Google Benchmark flags]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path region = arguments[2];
  const std::filesystem::path copy = std::filesystem::path(arguments[3]) / "region";
  const auto freshCopy = [&] {
    std::filesystem::remove_all(copy);
    std::filesystem::copy(region, copy, std::filesystem::copy_options::recursive);
  };
  const std::vector<forecast::testing::Command> commands = {{arguments[1], "batch", "--project", copy.string()}};
  forecast::testing::AsRounds(
      benchmark::RegisterBenchmark("batch", forecast::testing::TimePrograms, commands, std::function<void()>(freshCopy)),
      benchmark::kSecond)
      ->UseManualTime();
  return forecast::testing::RunBenchmarks({{"batch", arguments[4], "under 0.25 s"}});
}
