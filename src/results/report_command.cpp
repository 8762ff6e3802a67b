// `forecast report`: the review report as text and PDF.
#include "results/report_command.h"

#include "platform/failure.h"
#include "platform/output_file.h"
#include "results/report_text.h"
#include "results/review_report.h"
#include "session/startup.h"

namespace forecast::results {

int PrintReviewReport(const ReportRequest& request, std::ostream& out, platform::MessageSink& messages,
                      const ReviewPdfWriter& writePdf) {
  SessionState session;
  // A report only reads: the region may be read-only or another's.
  if (!platform::ShowingFailure(messages, [&] {
        RunStartup(session, std::filesystem::absolute(request.appFolder), {.readOnly = true});
      })) {
    return 1;
  }
  const std::filesystem::path pdfFile =
      request.pdfFile.empty() ? std::filesystem::path() : std::filesystem::absolute(request.pdfFile);
  if (!pdfFile.empty()) {
    if (!platform::ShowingFailure(messages, [&] { platform::RequireWritableOutput(pdfFile, session.appFolder); })) {
      return 2;
    }
  }
  // A run or period the region does not have is a bad argument; a run without current results a failure.
  try {
    ChooseReviewByCode(session, request.runCode, request.period);
  } catch (const NoSuchReview& refused) {
    messages.Show(refused.what(), refused.Title());
    return 2;
  } catch (const Failure& failure) {
    messages.Show(failure.what(), failure.Title());
    return 1;
  }
  CategoryChangePage page1;
  if (!platform::ShowingFailure(messages, [&] { ComputeCategoryChangePage(session, &page1); })) return 1;
  const TotalsChangePage page2 = ComputeTotalsChangePage(session);
  const RatiosPage page3 = ComputeRatiosPage(session);
  for (const std::string& text : ReportText(session, page1, page2, page3)) out << text << '\n';
  out.flush();
  if (!pdfFile.empty()) {
    // The same document as the text above, drawn from the same figures.
    if (!writePdf(BuildReviewDocument(session, page1, page2, page3), pdfFile)) {
      messages.Show("The report cannot be written to " + pdfFile.string() + ".", "VORAN");
      return 1;
    }
  }
  return 0;
}

}  // namespace forecast::results
