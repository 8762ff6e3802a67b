#pragma once
// Running a loop's two halves in parallel.

#include <cstddef>
#include <exception>
#include <optional>
#include <utility>

namespace forecast::models {

// Runs work(begin, end) on the two halves of [0, count), in parallel where
// OpenMP has a second thread to give. The halves are always the same for the
// same count (schedule(static) over the two of them), whatever the machine or
// the number of threads, and each index belongs to one half: a result
// computed per index, or summed per half, comes out the same every time. A
// failure of either half is thrown here once both are done.
template <typename Work>
void InTwoHalves(size_t count, const Work& work) {
  if (count < 64) {
    work(size_t{0}, count);
    return;
  }
  const size_t middle = count / 2;
  std::exception_ptr failures[2];
#pragma omp parallel for schedule(static) num_threads(2)
  for (int half = 0; half < 2; ++half) {
    try {
      if (half == 0) work(size_t{0}, middle);
      else work(middle, count);
    } catch (...) {
      failures[half] = std::current_exception();
    }
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// Runs work() on this thread while OpenMP brings up the second one beside
// it, and returns its result. Starting that thread (and, on a virtual
// machine, waking the second processor) takes a millisecond or two; begun
// while the inputs are read, it is ready when InTwoHalves first needs it.
// The result is the same as work()'s, run alone.
template <typename Work>
auto WhileSecondThreadStarts(const Work& work) -> decltype(work()) {
  std::optional<decltype(work())> result;
  std::exception_ptr failure;
#pragma omp parallel for schedule(static) num_threads(2)
  for (int thread = 0; thread < 2; ++thread) {
    if (thread != 0) continue;
    try {
      result.emplace(work());
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  return std::move(*result);
}

}  // namespace forecast::models
