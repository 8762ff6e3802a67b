// `forecast report` without its toolkit: exit codes, text and the document handed to the PDF writer.
#include "results/report_command.h"

#include "results/forecast_loaders.h"
#include "results/result_database_builder.h"
#include "results_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace forecast::results {
namespace {

// Each test starts from a three-period demo region whose result database has been built and loaded
// with both forecasts, so a report has data to print.
class ReportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::ShowingFailure(messages, [&] { BuildResultDatabase(demo.session, messages); }));
    ASSERT_TRUE(platform::ShowingFailure(messages, [&] { LoadEmploymentForecast(demo.session); }));
    ASSERT_TRUE(platform::ShowingFailure(messages, [&] { LoadHouseholdForecast(demo.session); }));
  }
  // Runs the command; the PDF writer records the document and answers `written`.
  int Report(const ReportRequest& request, bool written = true) {
    // The lambda given as the PDF writer records each document and target path, then returns
    // `written`, so a test can make the write fail.
    return PrintReviewReport(request, out, messages, [&](const ReviewDocument& document, const std::filesystem::path& file) {
      documents.push_back(document);
      files.push_back(file);
      return written;
    });
  }
  testing::ForecastedRegion demo{3};
  platform::RecordingMessages messages;
  std::ostringstream out;
  // Documents and paths handed to the writer, one entry per call.
  std::vector<ReviewDocument> documents;
  std::vector<std::filesystem::path> files;
};

TEST_F(ReportCommandTest, PrintsTheReportAndHandsTheSameDocumentToThePdfWriter) {
  const std::filesystem::path pdf = demo.region.Path().parent_path() / "review.pdf";
  ASSERT_EQ(Report({demo.region.Path(), "BL", 2, pdf}), 0) << (messages.shown.empty() ? "" : messages.shown[0].text);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_NE(out.str().find("Baseline Run: BL"), std::string::npos) << out.str();
  ASSERT_EQ(files.size(), 1u);
  // The writer receives the absolute form of the requested path.
  EXPECT_EQ(files[0], std::filesystem::absolute(pdf));
  EXPECT_EQ(documents[0].pages.size(), 3u);

  // Clears the printed text and the recorded paths before the second run; documents still holds
  // the first document.
  out.str("");
  files.clear();
  // An empty path prints the report but never calls the writer.
  EXPECT_EQ(Report({demo.region.Path(), "BL", 1, {}}), 0);
  EXPECT_FALSE(out.str().empty());
  EXPECT_TRUE(files.empty()) << "no PDF asked for";
}

TEST_F(ReportCommandTest, ABadArgumentIsTwoAndAFailureOne) {
  const std::filesystem::path pdf = demo.region.Path().parent_path() / "review.pdf";
  const struct {
    ReportRequest request;
    bool written;
    int exitCode;
    std::string message;
  } cases[] = {
      {{demo.region.Path(), "XYZ", 1, pdf}, true, 2, "XYZ"},
      {{demo.region.Path(), "BL", 9, pdf}, true, 2, "9"},
      {{demo.region.Path(), "BL", 1, demo.region.Path() / "VORAN_SYS" / "settings.txt"}, true, 2, "settings.txt"},
      {{demo.region.Path() / "missing", "BL", 1, {}}, true, 1, "missing"},
      {{demo.region.Path(), "BL", 1, pdf}, false, 1, "The report cannot be written to " + pdf.string() + "."},
  };
  // An unknown run code, a number of 9 and a PDF path onto the region's settings file are bad
  // arguments and give exit 2. A missing region folder and a writer that returns false are
  // failures and give exit 1. Each case must show exactly one message containing the given text.
  for (const auto& c : cases) {
    messages.shown.clear();
    out.str("");
    EXPECT_EQ(Report(c.request, c.written), c.exitCode) << c.message;
    ASSERT_EQ(messages.shown.size(), 1u) << c.message;
    EXPECT_NE(messages.shown[0].text.find(c.message), std::string::npos) << messages.shown[0].text;
    // Only a report printed in full goes on to its PDF.
    if (c.written) EXPECT_TRUE(out.str().empty()) << c.message;
  }
}

}  // namespace
}  // namespace forecast::results
