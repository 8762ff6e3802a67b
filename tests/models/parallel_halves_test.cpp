#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "models/parallel_halves.h"

namespace forecast::models {
namespace {

// Every index is worked once, in one of two fixed halves.
TEST(ParallelHalvesTest, WorksEveryIndexOnceInTheSameHalves) {
  for (size_t count : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{499}, size_t{4000}}) {
    SCOPED_TRACE(count);
    std::vector<int> times(count, 0);
    std::vector<size_t> firstOfRange(count, 0);
    InTwoHalves(count, [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) {
        ++times[i];
        firstOfRange[i] = begin;
      }
    });
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(times[i], 1);
      EXPECT_EQ(firstOfRange[i], count >= 64 && i >= count / 2 ? count / 2 : 0);
    }
  }
}

// A failure in either half reaches the caller, and the next split runs.
TEST(ParallelHalvesTest, AFailureOfEitherHalfReachesTheCaller) {
  for (size_t failing : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(failing);
    EXPECT_THROW(InTwoHalves(100,
                             [&](size_t begin, size_t) {
                               if ((begin == 0 ? 0 : 1) == failing) throw std::runtime_error("half failed");
                             }),
                 std::runtime_error);
  }
  std::atomic<size_t> done{0};
  InTwoHalves(100, [&](size_t begin, size_t end) { done += end - begin; });
  EXPECT_EQ(done, 100u);
}

// The work done while the second thread starts runs once, on the calling
// thread; its result or its failure reaches the caller, and a split after it runs.
TEST(ParallelHalvesTest, WorkBesideTheSecondThreadsStartRunsOnceOnTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  int runs = 0;
  const std::vector<int> read = WhileSecondThreadStarts([&] {
    ++runs;
    EXPECT_EQ(std::this_thread::get_id(), caller);
    return std::vector<int>{1, 2, 3};
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(read, (std::vector<int>{1, 2, 3}));
  EXPECT_THROW(WhileSecondThreadStarts([]() -> int { throw std::runtime_error("card missing"); }), std::runtime_error);
  std::atomic<size_t> done{0};
  InTwoHalves(100, [&](size_t begin, size_t end) { done += end - begin; });
  EXPECT_EQ(done, 100u);
}

// A split inside a half, or two callers at once, run without waiting on each other.
TEST(ParallelHalvesTest, NestedAndConcurrentSplitsFinish) {
  std::atomic<size_t> done{0};
  InTwoHalves(100, [&](size_t, size_t) { InTwoHalves(100, [&](size_t begin, size_t end) { done += end - begin; }); });
  EXPECT_EQ(done, 200u);

  done = 0;
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&] {
      for (int round = 0; round < 50; ++round) InTwoHalves(200, [&](size_t begin, size_t end) { done += end - begin; });
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(done, 4u * 50u * 200u);
}

}  // namespace
}  // namespace forecast::models
