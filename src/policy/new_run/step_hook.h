#pragma once

#include <functional>
#include <string>

namespace forecast::policy {

// Called after each step of a change to the region that must end whole or not
// at all, with the step's name; tests end the process there to show that a
// kill at any point leaves nothing half-made.
using StepHook = std::function<void(const std::string& step)>;

inline void AfterStep(const StepHook& hook, const std::string& step) {
  if (hook) hook(step);
}

}  // namespace forecast::policy
