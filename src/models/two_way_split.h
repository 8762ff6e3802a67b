#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>

namespace forecast::models {

// A second thread kept for the models' sweeps over the zone pairs. Starting a
// thread for each sweep costs a tenth of a millisecond and more, and a new
// thread often waits for the idle core to wake; this one waits for work by
// spinning for a few milliseconds (the next sweep usually follows within
// one), then sleeping.
class HelperThread {
 public:
  // The one helper, started on first use.
  static HelperThread& Instance();
  HelperThread(const HelperThread&) = delete;
  HelperThread& operator=(const HelperThread&) = delete;
  ~HelperThread();

  // Runs other() on the helper and own() on the calling thread, and returns
  // when both are done; an exception of either is thrown here (own's first).
  // Called from the helper itself, or while another thread uses it, both
  // run here one after the other.
  template <typename Other, typename Own>
  void Run(const Other& other, const Own& own) {
    if (InsideRun() || std::this_thread::get_id() == thread_.get_id()) {
      other();
      own();
      return;
    }
    std::unique_lock<std::mutex> lock(use_, std::try_to_lock);
    if (!lock.owns_lock()) {
      other();
      own();
      return;
    }
    const RunMark mark;
    Post(&Invoke<Other>, &other);
    std::exception_ptr ownFailure;
    try {
      own();
    } catch (...) {
      ownFailure = std::current_exception();
    }
    const std::exception_ptr otherFailure = WaitUntilDone();
    if (ownFailure) std::rethrow_exception(ownFailure);
    if (otherFailure) std::rethrow_exception(otherFailure);
  }

 private:
  enum State : int { kIdle, kPosted, kDone, kStop };
  // Marks the calling thread as inside Run while it lives.
  struct RunMark {
    RunMark();
    ~RunMark();
  };
  static bool InsideRun();
  HelperThread();
  template <typename Task>
  static void Invoke(const void* task) {
    (*static_cast<const Task*>(task))();
  }
  void Post(void (*invoke)(const void*), const void* task);
  std::exception_ptr WaitUntilDone();
  void Serve();

  std::mutex use_;
  std::atomic<int> state_{kIdle};
  void (*invoke_)(const void*) = nullptr;
  const void* task_ = nullptr;
  std::exception_ptr failure_;
  std::thread thread_;
};

// Runs work(begin, end) on the two halves of [0, count), one on the helper
// thread. The halves are always the same for the same count, whatever the
// machine, and each index belongs to one half: a result computed per index
// comes out the same every time.
template <typename Work>
void InTwoHalves(size_t count, const Work& work) {
  const size_t middle = count / 2;
  if (count < 64) {
    work(size_t{0}, count);
    return;
  }
  HelperThread::Instance().Run([&] { work(middle, count); }, [&] { work(size_t{0}, middle); });
}

}  // namespace forecast::models
