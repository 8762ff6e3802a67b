/*
 * Catches any exception that escapes a Qt event handler, writes it to standard error and, when a
 * reporter is set, passes the same text to it. notify then returns false, so the event loop goes
 * on.
 */
#include "core/pages/guarded_application.h"

#include <exception>
#include <iostream>

namespace forecast::pages {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    Report(e.what());
  } catch (...) {
    Report("unknown error");
  }
  return false;
}

void GuardedApplication::Report(const std::string& what) {
  const std::string text = "An unexpected error stopped this step: " + what;
  std::cerr << "forecast: " << text << '\n';
  // A failure while showing the report is not reported again.
  if (!reporter_ || reporting_) return;
  reporting_ = true;
  try {
    reporter_(text);
  } catch (...) {
  }
  reporting_ = false;
}

}  // namespace forecast::pages
