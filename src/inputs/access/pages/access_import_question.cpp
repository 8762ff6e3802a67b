/*
 * Asks whether to convert a region's Access databases and runs the conversion behind a busy
 * notice. OfferAccessImport finds the files, shows the question built by AccessImportQuestion, and
 * on Yes calls ImportAccessRegion, then reports either the failure or where the report was
 * written.
 */
#include "inputs/access/pages/access_import_question.h"

#include "core/pages/busy_notice.h"
#include "inputs/access/access_region_import.h"
#include "platform/qt_message_box.h"

#include <QApplication>

namespace forecast::pages {

std::string AccessImportQuestion(const std::vector<std::filesystem::path>& files) {
  std::string text = "This region was brought over from the Windows suite; these databases are Microsoft Access files:\n\n";
  for (const auto& file : files) text += "  " + file.filename().string() + "\n";
  text += "\nConvert them now? The originals are kept unchanged in VORAN_SYS\\" +
          std::string(inputs::kAccessOriginalsFolder) + ". With No the program ends and nothing is changed.";
  return text;
}

bool OfferAccessImport(const std::filesystem::path& appFolder, QWidget* parent, platform::MessageSink& messages) {
  const auto files = inputs::FindAccessDatabases(appFolder);
  if (files.empty()) return true;
  // A false return, on No or on a failed import, tells the caller to stop; on No nothing has been
  // touched.
  if (!platform::AskYesNo(QString::fromStdString(AccessImportQuestion(files)), "VORAN", parent)) return false;
  // The notice is gone before a failure is shown.
  const bool converted = platform::ShowingFailure(messages, [&] {
    BusyNotice notice("Converting the Access databases ................... Please be patient!!!", parent);
    notice.show();
    // Lets the notice paint before the import holds the thread until it is done.
    QApplication::processEvents();
    inputs::ImportAccessRegion(appFolder);
  });
  if (!converted) return false;
  messages.Show("The Access databases were converted. The report is in VORAN_SYS\\" +
                    std::string(inputs::kAccessImportReportFile) + ".",
                "VORAN");
  return true;
}

}  // namespace forecast::pages
