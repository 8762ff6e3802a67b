// Today's date, behind an interface so that tests can fix it.
#include "platform/clock.h"

#include <ctime>

namespace forecast::platform {

CalendarDate SystemClock::Today() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace forecast::platform
