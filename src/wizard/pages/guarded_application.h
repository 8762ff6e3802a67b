#pragma once

#include <QApplication>

#include <functional>
#include <string>

namespace forecast::pages {

// Runs one delivery of an event. An exception that a handler lets escape is
// caught there, reported once, and the delivery counts as not handled, so the
// program goes on with the page it shows.
class EventGuard {
 public:
  using Reporter = std::function<void(const std::string&)>;
  void SetReporter(Reporter reporter) { reporter_ = std::move(reporter); }
  bool Deliver(const std::function<bool()>& delivery);

 private:
  void Report(const std::string& what);
  Reporter reporter_;
  bool reporting_ = false;
};

// The application object of the wizard: every event goes through the guard.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  void SetReporter(EventGuard::Reporter reporter) { guard_.SetReporter(std::move(reporter)); }
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  EventGuard guard_;
};

}  // namespace forecast::pages
