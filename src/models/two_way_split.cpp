#include "models/two_way_split.h"

#include <chrono>

namespace forecast::models {

namespace {

// How long a waiting thread spins before it sleeps.
constexpr auto kSpinFor = std::chrono::milliseconds(5);

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits while stillWaiting(state) holds, spinning first and sleeping once
// the spin time is over; returns the value that ended the wait.
template <typename StillWaiting>
int WaitWhile(std::atomic<int>& state, const StillWaiting& stillWaiting) {
  const auto spinUntil = std::chrono::steady_clock::now() + kSpinFor;
  int value = state.load(std::memory_order_acquire);
  for (unsigned round = 0; stillWaiting(value); ++round) {
    if (round % 64 != 63) {
      Relax();
    } else if (std::chrono::steady_clock::now() > spinUntil) {
      state.wait(value, std::memory_order_acquire);
    } else if (round % 64 == 63) {
      // Every twenty microseconds or so, whatever else would run on this
      // processor goes first: the thread it waits for may be the one.
      std::this_thread::yield();
    }
    value = state.load(std::memory_order_acquire);
  }
  return value;
}

thread_local bool insideRun = false;

}  // namespace

HelperThread::RunMark::RunMark() { insideRun = true; }
HelperThread::RunMark::~RunMark() { insideRun = false; }
bool HelperThread::InsideRun() { return insideRun; }

HelperThread& HelperThread::Instance() {
  static HelperThread helper;
  return helper;
}

HelperThread::HelperThread() : thread_([this] { Serve(); }) {}

HelperThread::~HelperThread() {
  {
    const std::lock_guard<std::mutex> lock(use_);
    state_.store(kStop, std::memory_order_release);
    state_.notify_all();
  }
  thread_.join();
}

void HelperThread::Post(void (*invoke)(const void*), const void* task) {
  invoke_ = invoke;
  task_ = task;
  failure_ = nullptr;
  state_.store(kPosted, std::memory_order_release);
  state_.notify_all();
}

std::exception_ptr HelperThread::WaitUntilDone() {
  WaitWhile(state_, [](int value) { return value != kDone; });
  std::exception_ptr failure = failure_;
  state_.store(kIdle, std::memory_order_relaxed);
  return failure;
}

void HelperThread::Serve() {
  for (;;) {
    const int value = WaitWhile(state_, [](int v) { return v == kIdle || v == kDone; });
    if (value == kStop) return;
    try {
      invoke_(task_);
    } catch (...) {
      failure_ = std::current_exception();
    }
    state_.store(kDone, std::memory_order_release);
    state_.notify_all();
  }
}

}  // namespace forecast::models
