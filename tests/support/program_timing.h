// Times programs the way the pages start them: a process each, no shell in
// between, their output dropped.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace forecast::testing {

// A program and its arguments.
using Command = std::vector<std::string>;

// The processor time (user and system, in seconds) of this process and of
// the programs it started and waited for.
double ProcessorSecondsSoFar();

// Runs one program to its end and adds its processor time (user and system,
// of all its threads); false when it cannot start or fails.
bool RunProgram(const Command& command, double* processorSeconds);

// Every round runs `commands` one after another; the round's time is their
// wall time, and their processor time goes to the counter the summary shows
// (set UseManualTime on the benchmark). `beforeRound`, when set, runs first
// and is not timed. A program that cannot start or fails stops the benchmark
// with an error.
void TimePrograms(benchmark::State& state, const std::vector<Command>& commands,
                  const std::function<void()>& beforeRound = {});

}  // namespace forecast::testing
