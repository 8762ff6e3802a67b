#pragma once

#include <cstddef>
#include <thread>

namespace forecast::models {

// Runs work(begin, end) on the two halves of [0, count), one on a second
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
  std::jthread other([&] { work(middle, count); });
  work(size_t{0}, middle);
}

}  // namespace forecast::models
