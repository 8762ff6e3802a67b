#pragma once

#include <QApplication>

#include <functional>
#include <string>

namespace forecast::pages {

// The application object of the wizard. An exception that a handler lets
// escape is caught before it reaches the event loop, reported, and the
// program goes on with the page it shows.
class GuardedApplication : public QApplication {
 public:
  using Reporter = std::function<void(const std::string&)>;
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  void SetReporter(Reporter reporter) { reporter_ = std::move(reporter); }
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void Report(const std::string& what);
  Reporter reporter_;
  bool reporting_ = false;
};

}  // namespace forecast::pages
