#pragma once

#include "platform/failure.h"

#include <string>
#include <utility>

namespace forecast::testing {

// The message of the failure the work throws; "" when it runs through.
template <class Work>
std::string FailureText(Work&& work) {
  try {
    std::forward<Work>(work)();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

}  // namespace forecast::testing
