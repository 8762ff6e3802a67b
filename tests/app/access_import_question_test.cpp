/*
 * Tests OfferAccessImport, which asks whether to import a region's Access database. Each test
 * builds a fresh demo region, copies an Access sample into its VORAN_SYS folder as
 * BL_FORCST_OUT.mdb, and lets an Answerer click a named button of the question. The tests check
 * that No leaves the file and folder untouched, that Yes converts the file and keeps the original,
 * and that a region without Access files is never asked.
 */
#include "app/pages/access_import_question.h"

#include "access_test_files.h"
#include "wizard/pages/busy_notice.h"
#include "platform/checksum.h"
#include "platform/qt_message_box.h"
#include "platform/database_format.h"
#include "platform/text_file.h"
#include "support/region_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace forecast::pages {
namespace {

std::filesystem::path PutResultSample(const testing::DemoRegionFolder& region) {
  const std::filesystem::path target = region.File("\\VORAN_SYS") / "BL_FORCST_OUT.mdb";
  std::filesystem::copy_file(testing::AccessSample("DateTestDatabase.mdb"), target);
  return target;
}

// Answers the question when it shows, keeping its text; notes busy notices.
class Answerer : public QObject {
 public:
  // Answer is queued at once, so it runs when the next event loop turns: the one the question
  // opens. The Answerer must therefore exist before OfferAccessImport is called.
  explicit Answerer(const char* button) : button_(button) {
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { Answer(); });
  }
  ~Answerer() override { qApp->removeEventFilter(this); }
  std::string question;
  bool busyShown = false;

 protected:
  // Returning false lets every event through, so the filter only watches for the busy notice.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && dynamic_cast<BusyNotice*>(watched) != nullptr) busyShown = true;
    return false;
  }

 private:
  // Tries again every 10 ms until a MessageDialog is the active modal widget. It keeps the label's
  // text before the click closes the dialog.
  void Answer() {
    auto* dialog = dynamic_cast<platform::MessageDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(10, this, [this] { Answer(); });
      return;
    }
    question = dialog->TextLabel()->text().toStdString();
    dialog->findChild<QPushButton*>(button_)->click();
  }
  const char* button_;
};

TEST(AccessImportQuestion, NoEndsWithoutAChange) {
  testing::DemoRegionFolder region;
  const auto file = PutResultSample(region);
  const auto checksum = platform::FileChecksum(file);
  platform::RecordingMessages messages;
  Answerer answer("cmdNo");
  EXPECT_FALSE(OfferAccessImport(region.Path(), nullptr, messages));
  EXPECT_NE(answer.question.find("BL_FORCST_OUT.mdb"), std::string::npos) << answer.question;
  EXPECT_NE(answer.question.find("access-originals"), std::string::npos) << answer.question;
  EXPECT_FALSE(answer.busyShown);
  EXPECT_TRUE(messages.shown.empty());
  // An equal checksum shows the file was not rewritten.
  EXPECT_EQ(platform::FileChecksum(file), checksum);
  EXPECT_FALSE(std::filesystem::exists(region.File("\\VORAN_SYS") / "access-originals"));
}

TEST(AccessImportQuestion, YesImportsWithTheBusyNotice) {
  testing::DemoRegionFolder region;
  const auto file = PutResultSample(region);
  platform::RecordingMessages messages;
  Answerer answer("cmdYes");
  EXPECT_TRUE(OfferAccessImport(region.Path(), nullptr, messages));
  EXPECT_TRUE(answer.busyShown);
  EXPECT_FALSE(platform::IsAccessFile(file));
  EXPECT_TRUE(std::filesystem::exists(region.File("\\VORAN_SYS") / "access-originals" / "BL_FORCST_OUT.mdb"));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("access-import.txt"), std::string::npos);
}

TEST(AccessImportQuestion, ARegionWithoutAccessIsNotAsked) {
  testing::DemoRegionFolder region;
  platform::RecordingMessages messages;
  // No Answerer is made here, so a question, if one were shown, would find nobody to answer it.
  EXPECT_TRUE(OfferAccessImport(region.Path(), nullptr, messages));
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace forecast::pages
