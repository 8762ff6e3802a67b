// A test hook between the steps of a change that must survive a kill.
#include "platform/kill_point.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>

namespace forecast::platform {

void KillPoint() {
  static const long target = [] {
    const char* value = std::getenv(kKillPointVariable);
    return value ? std::strtol(value, nullptr, 10) : 0L;
  }();
  if (target <= 0) return;
  static std::atomic<long> reached{0};
  if (++reached == target) std::raise(SIGKILL);
}

}  // namespace forecast::platform
