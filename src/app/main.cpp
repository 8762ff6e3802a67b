#include "app/command_line.h"
#include "app/command_line_docs.h"
#include "session/handoff_files.h"
#include "wizard/page_registry.h"
#include "wizard/pages/guarded_application.h"
#include "app/pages/region_question.h"
#include "app/start_region.h"
#include "wizard/pages/end_pages.h"
#include "wizard/pages/wizard_window.h"
#include "session/startup.h"
#include "demo/demo_region.h"
#include "impedance/pages/impedance_pages.h"
#include "inputs/access/access_import_command.h"
#include "app/pages/access_import_question.h"
#include "policy/new_run/pages/new_run_pages.h"
#include "policy/new_run/run_commands.h"
#include "policy/new_run/time_periods.h"
#include "mapping/map_command.h"
#include "mapping/map_commands.h"
#include "mapping/pages/mapit_page.h"
#include "policy/pages/constraint_pages.h"
#include "policy/projections/pages/policy_input_pages.h"
#include "wizard/pages/page_printer.h"
#include "results/pages/report_pdf.h"
#include "results/pages/results_pages.h"
#include "results/report_text.h"
#include "results/review_document.h"
#include "results/review_selection.h"
#include "runs/batch_forecast.h"
#include "runs/region_calibration.h"
#include "runs/pages/run_pages.h"
#include "sweeps/sweep_commands.h"
#include "platform/clock.h"
#include "platform/output_file.h"
#include "platform/process_runner.h"
#include "platform/qt_message_box.h"
#include "platform/region_lock.h"
#include "platform/toolkit_notes.h"

#include <QApplication>
#include <QScreen>

#include <iostream>
#include <optional>

namespace {

// The toolkit ends the process when it finds no display; say instead what works without one.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int OpenWizard(int& argc, char** argv, const forecast::CommandLine& line) {
  if (!HasDisplay()) {
    std::cerr << "forecast: the wizard needs a desktop session, and none was found (DISPLAY is not set); "
                 "forecast batch, report, map and the other subcommands work without one (forecast --help).\n";
    return 1;
  }
  forecast::pages::GuardedApplication application(argc, argv);
  QApplication::setApplicationName("forecast");
  application.setStyleSheet(forecast::pages::ApplicationStyleSheet());

  forecast::platform::QtMessageBox messages;
  application.SetReporter([&messages](const std::string& text) { messages.Show(text, "Error"); });
  std::filesystem::path appFolder;
  bool writeDemoFirst = line.writeDemoFirst;
  if (line.appFolder.empty()) {
    // No region named (as from the menu): one beside the program opens, else the planner is asked.
    forecast::pages::RegionQuestion question;
    const std::optional<forecast::StartRegion> start = forecast::ChooseStartRegion(
        forecast::platform::ExecutableFolder(), forecast::DefaultDemoFolder(), question, messages);
    if (!start) return 0;
    appFolder = start->folder;
    writeDemoFirst = start->writeDemoFirst;
  } else {
    appFolder = std::filesystem::absolute(line.appFolder);
  }

  if (writeDemoFirst && !forecast::HoldsRegion(appFolder)) {
    std::error_code ec;
    std::filesystem::create_directories(appFolder, ec);
    try {
      forecast::inputs::WriteDemoRegion(appFolder, line.demo);
    } catch (const forecast::Failure& failure) {
      messages.Show(std::string("The demo region cannot be written: ") + failure.what(), "VORAN");
      return 1;
    }
  }

  // The wizard holds the region for its whole session: its pages keep the run
  // table and the current run in memory, which another writer would make stale.
  std::optional<forecast::platform::RegionWriteLock> region;
  try {
    region.emplace(appFolder, "the forecast wizard");
  } catch (const forecast::Failure& failure) {
    messages.Show(failure.what(), "VORAN");
    return 1;
  }

  // Printed to a PDF file without a printer, a page never lands on the region's own files.
  forecast::printing::SetRegionOfPrintedFiles(appFolder);

  // A region from the Windows suite is converted first, or not opened at all.
  if (!forecast::pages::OfferAccessImport(appFolder, nullptr, messages)) return 1;

  forecast::SessionState session;
  try {
    forecast::RunStartup(session, appFolder);
  } catch (const forecast::StartupFailure& failure) {
    std::cerr << "forecast: " << failure.what() << '\n';
    messages.Show(std::string("The forecasting unit cannot start.\n\n") + failure.what(), "VORAN");
    return 1;
  }

  forecast::pages::PageFactories factories;
  forecast::pages::RegisterEndPages(factories);
  forecast::pages::RegisterPolicyInputPages(factories);
  forecast::pages::RegisterImpedancePages(factories);
  forecast::pages::RegisterConstraintPages(factories);
  forecast::pages::RegisterRunPages(factories);
  forecast::pages::RegisterResultsPages(factories);
  forecast::pages::RegisterNewRunPages(factories);
  forecast::pages::RegisterMappingPages(factories);

  forecast::platform::QtProcessRunner processes(appFolder);
  forecast::platform::SystemClock clock;
  forecast::pages::WizardWindow window(factories);
  forecast::AppServices app{session, messages, processes, clock, window};
  window.SetServices(&app);
  window.ShowForm(forecast::StartForm(appFolder));
  // Without a window manager a maximised window keeps its size; fill the screen anyway.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  return QApplication::exec();
}

// Pictures and PDF pages are drawn offscreen when there is no display.
void DrawOffscreenWithoutDisplay() {
  if (!HasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The region read as the review reads it, so that the map commands leave out
// the runs the review calls not completed. Opened read-only: drawing writes
// nothing into the region's databases.
bool StartForMaps(const forecast::CommandLine& line, forecast::SessionState& session,
                  forecast::platform::MessageSink& messages) {
  if (!forecast::platform::ShowingFailure(messages, [&] {
        forecast::RunStartup(session, std::filesystem::absolute(line.appFolder), {.readOnly = true});
      })) {
    return false;
  }
  for (int run = 1; run <= session.runTypeCount; ++run) forecast::policy::ReadRunForecastYears(session, run);
  return true;
}

int DrawMap(int& argc, char** argv, const forecast::CommandLine& line) {
  DrawOffscreenWithoutDisplay();
  QGuiApplication application(argc, argv);
  // A sweep's bands need no region; its zones may come from the file itself.
  if (!line.map.sweep.empty()) return forecast::mapping::RunSweepMapCommand(line.map, std::cout, std::cerr);
  forecast::platform::StderrMessages messages;
  forecast::SessionState session;
  if (!StartForMaps(line, session, messages)) return 1;
  return forecast::mapping::RunMapCommand(line.map, std::cout, std::cerr, messages,
                                          forecast::pages::ResultsCurrentTestOf(session));
}

int PrintReport(int& argc, char** argv, const forecast::CommandLine& line) {
  // The PDF is drawn as text with the toolkit's painter: no window is needed.
  DrawOffscreenWithoutDisplay();
  // Only the report and its messages belong on the terminal, not the toolkit's notes.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type >= QtCriticalMsg) std::cerr << text.toStdString() << std::endl;
  });
  QGuiApplication application(argc, argv);
  forecast::platform::StderrMessages messages;
  forecast::SessionState session;
  // A report only reads: the region may be read-only or another's.
  if (!forecast::platform::ShowingFailure(messages, [&] {
        forecast::RunStartup(session, std::filesystem::absolute(line.appFolder), {.readOnly = true});
      })) {
    return 1;
  }
  if (!line.pdfFile.empty()) {
    if (!forecast::platform::ShowingFailure(messages, [&] {
          forecast::platform::RequireWritableOutput(std::filesystem::absolute(line.pdfFile), session.appFolder);
        })) {
      return 2;
    }
  }
  // A run or period the region does not have is a bad argument; a run without current results a failure.
  try {
    forecast::results::ChooseReviewByCode(session, line.runCode, line.period);
  } catch (const forecast::results::NoSuchReview& refused) {
    messages.Show(refused.what(), refused.Title());
    return 2;
  } catch (const forecast::Failure& failure) {
    messages.Show(failure.what(), failure.Title());
    return 1;
  }
  forecast::results::CategoryChangePage page1;
  if (!forecast::platform::ShowingFailure(messages, [&] { forecast::results::ComputeCategoryChangePage(session, &page1); })) {
    return 1;
  }
  const auto page2 = forecast::results::ComputeTotalsChangePage(session);
  const auto page3 = forecast::results::ComputeRatiosPage(session);
  for (const std::string& text : forecast::results::ReportText(session, page1, page2, page3)) std::cout << text << '\n';
  std::cout.flush();
  if (!line.pdfFile.empty()) {
    // The same document as the text above, drawn from the same figures.
    const QString file = QString::fromStdString(std::filesystem::absolute(line.pdfFile).string());
    const auto document = forecast::results::BuildReviewDocument(session, page1, page2, page3);
    if (!forecast::pages::WriteReportPdf(document, file, forecast::pages::LocalPaper())) {
      messages.Show("The report cannot be written to " + file.toStdString() + ".", "VORAN");
      return 1;
    }
  }
  return 0;
}

// The commands that work on a region refuse one that still holds Access databases.
bool RefusesAccessRegion(const forecast::CommandLine& line) {
  using Action = forecast::CommandLine::Action;
  const bool regionCommand = line.action == Action::Batch || line.action == Action::Calibrate || line.action == Action::Report ||
                             line.action == Action::Runs || line.action == Action::NewRun || line.action == Action::DeleteRun ||
                             line.action == Action::MapPrep || line.action == Action::Map ||
                             (line.action == Action::Sweep && line.sweep.step == "plan");
  return regionCommand && forecast::inputs::RefuseAccessRegion(line.appFolder, std::cerr);
}

int Run(int argc, char** argv) {
  forecast::platform::KeepToolkitNotesQuiet();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const forecast::CommandLine line = forecast::ParseCommandLine(arguments);
  if (RefusesAccessRegion(line)) return 1;
  switch (line.action) {
    case forecast::CommandLine::Action::Help:
      std::cout << forecast::HelpText(line.command);
      return 0;
    case forecast::CommandLine::Action::Version:
      std::cout << "forecast " << FORECAST_VERSION << '\n';
      return 0;
    case forecast::CommandLine::Action::Error:
      std::cerr << "forecast: " << line.error << "\n\n" << forecast::HelpText(line.command);
      return 2;
    case forecast::CommandLine::Action::MakeDemo: {
      try {
        forecast::inputs::WriteDemoRegion(line.appFolder, line.demo);
      } catch (const forecast::inputs::DemoFolderNotEmpty& refused) {
        std::cerr << "forecast: " << refused.what() << '\n';
        return 2;
      }
      std::cout << "Demo region written to " << line.appFolder.string() << '\n';
      return 0;
    }
    case forecast::CommandLine::Action::Batch: {
      QCoreApplication application(argc, argv);
      forecast::platform::StderrMessages messages;
      forecast::platform::QtProcessRunner processes(std::filesystem::absolute(line.appFolder));
      return forecast::runs::RunBatchForecast(forecast::BatchRequestOf(line), std::cout, messages, processes);
    }
    case forecast::CommandLine::Action::Calibrate: {
      forecast::platform::StderrMessages messages;
      return forecast::runs::RunCalibrateCommand(line.appFolder, line.restore, std::cout, messages);
    }
    case forecast::CommandLine::Action::Report:
      return PrintReport(argc, argv, line);
    case forecast::CommandLine::Action::Runs:
    case forecast::CommandLine::Action::NewRun: {
      forecast::platform::StderrMessages messages;
      return line.action == forecast::CommandLine::Action::Runs
                 ? forecast::policy::ListRuns(forecast::RunRequestOf(line), std::cout, messages)
                 : forecast::policy::MakeNewRunFromCommandLine(forecast::RunRequestOf(line), std::cout, messages);
    }
    case forecast::CommandLine::Action::DeleteRun: {
      forecast::platform::StderrMessages messages;
      return forecast::policy::DeleteRunFromCommandLine(forecast::RunRequestOf(line), std::cout, messages);
    }
    case forecast::CommandLine::Action::MapPrep: {
      const forecast::platform::RegionWriteLock region(std::filesystem::absolute(line.appFolder), "forecast map-prep");
      forecast::platform::StderrMessages messages;
      forecast::SessionState session;
      if (!StartForMaps(line, session, messages)) return 1;
      return forecast::mapping::RunMapPrepCommand(line.appFolder, line.zoneField, std::cout, std::cerr, messages,
                                                  forecast::pages::ResultsCurrentTestOf(session));
    }
    case forecast::CommandLine::Action::Map:
      return DrawMap(argc, argv, line);
    case forecast::CommandLine::Action::Sweep: {
      // A member's job is a batch forecast, which starts the model programs through Qt.
      QCoreApplication application(argc, argv);
      return forecast::sweeps::RunSweepCommand(line.sweep, line.appFolder, std::cout, std::cerr);
    }
    case forecast::CommandLine::Action::Adjacency:
      return forecast::mapping::RunAdjacencyCommand(line.layerFile, line.zoneField, std::cout, std::cerr);
    case forecast::CommandLine::Action::ImportAccess:
      return line.accessFile.empty()
                 ? forecast::inputs::RunImportAccessRegionCommand(line.appFolder, std::cout, std::cerr)
                 : forecast::inputs::RunImportAccessFileCommand(line.accessFile, line.accessOutput, std::cout, std::cerr);
    case forecast::CommandLine::Action::OpenWizard:
      break;
  }
  return OpenWizard(argc, argv, line);
}

}  // namespace

// Nothing may end the program by accident: whatever escapes is reported.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const forecast::Failure& failure) {
    // The subcommands' one boundary: the failure's own message, as a subcommand's error.
    std::cerr << "forecast: " << failure.what() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "forecast: an unexpected error ended the program: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "forecast: an unexpected error ended the program.\n";
  }
  return 1;
}
