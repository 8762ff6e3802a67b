// `forecast report` run from the command line: the report on the terminal, its PDF drawn offscreen.
#include "app/display.h"
#include "app/subcommand_handlers.h"
#include "platform/messages.h"
#include "results/pages/report_pdf.h"

#include <QGuiApplication>
#include <QString>

#include <iostream>

namespace forecast {

int PrintReport(const results::ReportRequest& request, Invocation& invocation) {
  // The PDF is drawn as text with the toolkit's painter: no window is needed.
  DrawOffscreenWithoutDisplay();
  // Only the report and its messages belong on the terminal, not the toolkit's notes.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type >= QtCriticalMsg) std::cerr << text.toStdString() << std::endl;
  });
  QGuiApplication application(invocation.argc, invocation.argv);
  platform::StderrMessages messages;
  return results::PrintReviewReport(
      request, invocation.out, messages, [](const results::ReviewDocument& document, const std::filesystem::path& file) {
        return pages::WriteReportPdf(document, QString::fromStdString(file.string()), pages::LocalPaper());
      });
}

}  // namespace forecast
