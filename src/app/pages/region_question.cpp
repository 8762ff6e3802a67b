/*
 * Asks the region question in a message box with two answers, in the order RegionQuestionAnswers
 * gives them, and maps the index of the chosen answer to RegionAsker::Answer. ChooseFolder opens a
 * folder dialog that starts in the home folder.
 */
#include "app/pages/region_question.h"

#include "platform/qt_message_box.h"

#include <QDir>
#include <QFileDialog>

namespace forecast::pages {

QString RegionQuestionText(const std::filesystem::path& demoFolder) {
  return "No region was given.\n\nChoose the folder of a region (the folder that holds its VORAN_SYS folder), or "
         "open the demo region in " +
         QString::fromStdString(demoFolder.string()) + " (it is written there first if it is not there yet).";
}

QStringList RegionQuestionAnswers() { return {"Choose Region Folder...", "Open Demo Region"}; }

RegionAsker::Answer RegionQuestion::AskForRegion(const std::filesystem::path& demoFolder) {
  // Index 0 and 1 follow the order of RegionQuestionAnswers. Any other index is Cancel.
  switch (platform::AskForAnswer(RegionQuestionText(demoFolder), "VORAN", RegionQuestionAnswers(), parent_)) {
    case 0:
      return Answer::ChooseFolder;
    case 1:
      return Answer::OpenDemo;
    default:
      return Answer::Cancel;
  }
}

std::filesystem::path RegionQuestion::ChooseFolder() {
  // A cancelled dialog returns an empty string, which gives an empty path.
  return QFileDialog::getExistingDirectory(parent_, "Region folder", QDir::homePath()).toStdString();
}

}  // namespace forecast::pages
