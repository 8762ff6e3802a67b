/*
 * Brings a region's Access databases over before the wizard starts, asking the planner first.
 * OfferAccessImport first finishes an import that was interrupted and reports that through the
 * message sink. It then lists the remaining Access databases with AccessImportQuestion and, on
 * Yes, converts them behind a busy notice. Every step that can fail runs inside ShowingFailure,
 * which shows the failure and makes the offer return false.
 */
#include "app/pages/access_import_question.h"

#include "wizard/pages/busy_notice.h"
#include "inputs/access/access_region_import.h"
#include "platform/qt_message_box.h"

#include <QApplication>

namespace forecast::pages {

std::string AccessImportQuestion(const std::vector<std::filesystem::path>& files) {
  std::string text = "This region was brought over from the Windows suite; these databases are Microsoft Access files:\n\n";
  // Only the file names are listed, not their folders.
  for (const auto& file : files) text += "  " + file.filename().string() + "\n";
  text += "\nConvert them now? The originals are kept unchanged in VORAN_SYS/" +
          std::string(inputs::kAccessOriginalsFolder) + ". With No the program ends and nothing is changed.";
  return text;
}

bool OfferAccessImport(const std::filesystem::path& appFolder, QWidget* parent, platform::MessageSink& messages) {
  // An import a kill stopped was decided already: it is finished without asking.
  std::optional<std::vector<std::string>> finished;
  // A failure while settling an interrupted import is shown and ends the offer before any question
  // is asked.
  if (!platform::ShowingFailure(messages, [&] { finished = inputs::FinishInterruptedAccessImport(appFolder); })) return false;
  if (finished) {
    messages.Show("An import of the Access databases was stopped half-way; it is now settled: " + finished->front() +
                      ". The report is in VORAN_SYS/" + std::string(inputs::kAccessImportReportFile) + ".",
                  "VORAN");
  }
  const auto files = inputs::FindAccessDatabases(appFolder);
  // With no Access database left, the wizard starts without asking.
  if (files.empty()) return true;
  if (!platform::AskYesNo(QString::fromStdString(AccessImportQuestion(files)), "VORAN", parent)) return false;
  // The notice is gone before a failure is shown.
  const bool converted = platform::ShowingFailure(messages, [&] {
    // The notice lives inside the lambda, so it is destroyed even when the import throws, before
    // ShowingFailure shows the message.
    BusyNotice notice("Converting the Access databases ................... Please be patient!!!", parent);
    notice.show();
    // processEvents lets the notice paint before the import keeps the event loop busy.
    QApplication::processEvents();
    inputs::ImportAccessRegion(appFolder);
  });
  if (!converted) return false;
  messages.Show("The Access databases were converted. The report is in VORAN_SYS/" +
                    std::string(inputs::kAccessImportReportFile) + ".",
                "VORAN");
  return true;
}

}  // namespace forecast::pages
