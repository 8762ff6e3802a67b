// The program started without a subcommand: the wizard's window on a region.
#include "app/all_pages.h"
#include "app/display.h"
#include "app/pages/access_import_question.h"
#include "app/pages/region_question.h"
#include "app/start_region.h"
#include "app/subcommand_handlers.h"
#include "session/handoff_files.h"
#include "session/startup.h"
#include "wizard/page_registry.h"
#include "wizard/pages/guarded_application.h"
#include "wizard/pages/page_printer.h"
#include "wizard/pages/wizard_window.h"
#include "platform/clock.h"
#include "platform/process_runner.h"
#include "platform/qt_message_box.h"
#include "platform/region_lock.h"

#include <QApplication>
#include <QScreen>

#include <optional>

namespace forecast {

int OpenWizard(const WizardOptions& options, Invocation& invocation) {
  if (!HasDisplay()) {
    invocation.err << "forecast: the wizard needs a desktop session, and none was found (DISPLAY is not set); "
                      "forecast batch, report, map and the other subcommands work without one (forecast --help).\n";
    return 1;
  }
  pages::GuardedApplication application(invocation.argc, invocation.argv);
  QApplication::setApplicationName("forecast");
  application.setStyleSheet(pages::ApplicationStyleSheet());

  platform::QtMessageBox messages;
  application.SetReporter([&messages](const std::string& text) { messages.Show(text, "Error"); });
  std::filesystem::path appFolder;
  bool writeDemoFirst = options.writeDemoFirst;
  if (options.appFolder.empty()) {
    // No region named (as from the menu): one beside the program opens, else the planner is asked.
    pages::RegionQuestion question;
    const std::optional<StartRegion> start =
        ChooseStartRegion(platform::ExecutableFolder(), DefaultDemoFolder(), question, messages);
    if (!start) return 0;
    appFolder = start->folder;
    writeDemoFirst = start->writeDemoFirst;
  } else {
    appFolder = std::filesystem::absolute(options.appFolder);
  }

  if (writeDemoFirst && !HoldsRegion(appFolder)) {
    std::error_code ec;
    std::filesystem::create_directories(appFolder, ec);
    try {
      inputs::WriteDemoRegion(appFolder, options.demo);
    } catch (const Failure& failure) {
      messages.Show(std::string("The demo region cannot be written: ") + failure.what(), "VORAN");
      return 1;
    }
  }

  // The wizard holds the region for its whole session: its pages keep the run
  // table and the current run in memory, which another writer would make stale.
  std::optional<platform::RegionWriteLock> region;
  try {
    region.emplace(appFolder, "the forecast wizard");
  } catch (const Failure& failure) {
    messages.Show(failure.what(), "VORAN");
    return 1;
  }

  // Printed to a PDF file without a printer, a page never lands on the region's own files.
  printing::SetRegionOfPrintedFiles(appFolder);

  // A region from the Windows suite is converted first, or not opened at all.
  if (!pages::OfferAccessImport(appFolder, nullptr, messages)) return 1;

  SessionState session;
  try {
    RunStartup(session, appFolder);
  } catch (const StartupFailure& failure) {
    invocation.err << "forecast: " << failure.what() << '\n';
    messages.Show(std::string("The forecasting unit cannot start.\n\n") + failure.what(), "VORAN");
    return 1;
  }

  pages::PageFactories factories;
  RegisterAllPages(factories);

  platform::QtProcessRunner processes(appFolder);
  platform::SystemClock clock;
  pages::WizardWindow window(factories);
  AppServices app{session, messages, processes, clock, window};
  window.SetServices(&app);
  window.ShowForm(StartForm(appFolder));
  // Without a window manager a maximised window keeps its size; fill the screen anyway.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  return QApplication::exec();
}

}  // namespace forecast
