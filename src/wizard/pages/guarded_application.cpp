/*
 * Runs every event delivery of the application through an EventGuard. Deliver catches any
 * exception that escapes a handler and writes it to standard error. It passes the message once to
 * the reporter, if one is set, and returns false, so the event counts as not handled.
 */
#include "wizard/pages/guarded_application.h"

#include <exception>
#include <iostream>

namespace forecast::pages {

bool EventGuard::Deliver(const std::function<bool()>& delivery) {
  try {
    return delivery();
  } catch (const std::exception& e) {
    Report(e.what());
  } catch (...) {
    Report("unknown error");
  }
  return false;
}

void EventGuard::Report(const std::string& what) {
  const std::string text = "An unexpected error stopped this step: " + what;
  std::cerr << "forecast: " << text << '\n';
  // A failure while showing the report is not reported again.
  if (!reporter_ || reporting_) return;
  // Set before the call, so a report raised while the reporter runs is only written to standard
  // error.
  reporting_ = true;
  try {
    reporter_(text);
  } catch (...) {
  }
  reporting_ = false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  return guard_.Deliver([&] { return QApplication::notify(receiver, event); });
}

}  // namespace forecast::pages
